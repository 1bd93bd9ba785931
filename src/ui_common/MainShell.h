#pragma once

#include <QString>

class QMdiArea;
class QWidget;

namespace ui_common {

// What the working windows may do to the main window: its caption, the enabled state of
// its menu entries (by objectName) and the workspace where windows open inside it.
class MainShell {
public:
    virtual ~MainShell() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual QString caption() const = 0;
    virtual void setMenuEnabled(const QString& objectName, bool enabled) = 0;
    virtual bool isMenuEnabled(const QString& objectName) const = 0;
    virtual QWidget* frame() = 0;
    virtual QMdiArea* workspace() = 0;
    // A short note in the main window's status bar (what an action has just done).
    virtual void showStatus(const QString& text) = 0;
};

// A working window that can hold edits not yet stored. Before the program ends, or before
// something replaces what the window shows, the main window asks the user about them.
class UnsavedWork {
public:
    virtual ~UnsavedWork() = default;
    virtual bool hasUnsavedWork() const = 0;
    // Stores the edits as the window's own "Aceptar" does; false when nothing was stored
    // (a check refused it, or it failed), the edits then staying on screen.
    virtual bool storeUnsavedWork() = 0;
};

// The main window in use, or nullptr before it exists.
MainShell* mainShell();
void setMainShell(MainShell* shell);

// Menu rules of an installation's life; each does nothing without a main window.
void enableInstallationMenus(); // an installation chosen, or accepted
void disableMenusAfterDeletion(); // Acciones and Imprimir off; Documentación kept
void applyDocumentsMenus(bool needsMemory); // which print entries apply
void setCaption(const QString& caption);
void showStatus(const QString& text);

// Twips (1/1440 inch) to pixels of the widget's screen.
int twipsToPixels(int twips, const QWidget* widget = nullptr);

// Closes a working window: its frame in the workspace, or the window itself.
void closeWorkingWindow(QWidget* window);

// Moves a window so that its centre lies on the main window's centre, 300 twips higher.
// A window inside the workspace is placed in workspace coordinates.
void CenterOnMainWindow(QWidget* window);

} // namespace ui_common
