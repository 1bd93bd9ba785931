#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMainWindow;

// "Demo del Parvenza": this program on a demonstration folder of its own.
namespace app {

// The demonstration: a folder of its own beside the user's ("<folder>-demostracion"), made
// fresh each time from sample installations (a single dwelling, a twenty-dwelling building
// with its memory, circuits and schematic, and a shop), on which a second copy of the program
// is started. The user's folder is never touched. prepareDemonstration returns the folder,
// empty when it could not be made (the failure is logged).
QString demonstrationFolder();
QString prepareDemonstration();
void mnuAyuBol_Click();

// The demonstration shows it is one, so that nobody types real work into it: its folder
// carries a mark (kDemonstrationMark) that prepareDemonstration writes and no user's folder
// has; the main window on such a folder has "DEMOSTRACIÓN" before its caption and a band
// across its top that says what the demonstration is.
inline constexpr char kDemonstrationMark[] = "DEMOSTRACION.txt";
extern const char* const kDemonstrationBand;
bool isDemonstrationFolder(const QString& folder);
bool runningDemonstration(); // on the folder in use
// The caption as the main window shows it: marked in the demonstration.
QString shownCaption(const QString& caption, bool demonstration);
// Adds the demonstration's band to the main window (named "lblDemostracion").
void markDemonstration(QMainWindow& window);

// How the demonstration starts the program on its folder: a second copy of this program
// unless a test puts another in place. Returns the one it replaces.
using ProgramStart = std::function<void(const QStringList& arguments)>;
ProgramStart setProgramStart(ProgramStart start);

} // namespace app
