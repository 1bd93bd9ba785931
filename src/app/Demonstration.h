#pragma once

#include <QString>
#include <QStringList>

#include <functional>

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

// How the demonstration starts the program on its folder: a second copy of this program
// unless a test puts another in place. Returns the one it replaces.
using ProgramStart = std::function<void(const QStringList& arguments)>;
ProgramStart setProgramStart(ProgramStart start);

} // namespace app
