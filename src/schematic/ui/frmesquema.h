#pragma once

#include "schematic/Drawing.h"
#include "schematic/Symbols.h"
#include "schematic/UndoCopy.h"

#include <QDialog>
#include <QHash>

class QAction;
class QFrame;
class QToolBar;
class QToolButton;

namespace schematic {

class Connectors;
class DrawingView;

// What a click on the drawing does.
enum class EditMode {
    Nada, // the surface's own tool (and the connectors)
    Elemento, // places element ElementNumber
    Conexion, // ElementNumber 3 places a connection dot, 4 a text
};

// "Diseñador de Esquemas": the drawing editor of an installation's single-line schematic.
// Modal, without a close box (only "Salir"); menus and palettes built from tables; the
// one-step undo; zoom, grid and tool commands; templates; printing; the title block.
// "Guardar" stores the schematic of the open installation (session::shared().
// CurrentInstallationId) and says so with saved().
class frmesquema : public QDialog {
    Q_OBJECT
public:
    explicit frmesquema(QWidget* parent = nullptr);
    ~frmesquema() override;

    Drawing& surface() { return *m_drawing; }
    DrawingView* FlpCAD1() const { return m_view; }
    Connectors& connectors() const { return *m_connectors; }
    FontTable& fonts() { return m_fonts; }

    EditMode editMode() const { return m_editMode; }
    int ElementNumber() const { return m_elementNumber; }
    int UndoLayer() const { return m_undo.layer(); }

    // Loads a drawing file into the surface (the schematic of "Editar", a template). A
    // file that cannot be read throws errors::AppError and leaves the drawing as it was.
    void loadDrawing(const QString& path);

    // The title-block button of the tool palette. Setting it draws and removes nothing.
    bool frameButtonPressed() const;
    void setFrameButtonPressed(bool pressed);
    // Draws the title block on the current window from the open installation and its
    // installer. Failures reach the caller.
    void ActivarRecuadro();
    // Removes the title block and its four texts.
    void QuitarRecuadro();

    // The undo copy and the undo.
    void CopiaPaTras();
    void Deshacer();

    // The menu entries and palette buttons, by objectName.
    QAction* action(const QString& objectName) const;
    QToolButton* elementButton(int number) const; // 1 to 19
    QToolButton* toolButton(int number) const; // 1 to 16
    QFrame* helpPanel() const { return m_helpPanel; }

    // "Guardar": stores the schematic of the open installation; true when stored.
    bool mnuGuardarEsquema_Click();

Q_SIGNALS:
    // The schematic of the installation was stored.
    void saved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildMenus();
    void buildPalettes();
    void buildHelpPanel();
    void trigger(const QString& objectName);
    void setEditMode(EditMode mode, int element);
    void elementClicked(int number);
    void toolClicked(int number);
    void surfaceClicked(double x, double y);
    void applyTool(int tool, const QString& tickedEntry);
    // Unticks the tool entries of the tools the surface no longer has.
    void untickOtherTools();
    void zoomTo(const QString& entry, double f);
    void deleteMarkers();
    void cancelAll();
    void stepFont(int delta);
    void saveTemplate();
    void openTemplate();
    void setGridShown(bool shown);
    // "&Mostrar Rejilla" or "&Ocultar Rejilla", as the grid is.
    void updateGridCaption();
    void setGridSize(const QString& entry, double spacing);
    void salir();
    void trackSelection(int kind, int number);
    void surfaceDoubleClicked();

    Drawing* m_drawing;
    UndoCopy m_undo;
    DrawingView* m_view;
    FontTable m_fonts;
    Connectors* m_connectors = nullptr;
    EditMode m_editMode = EditMode::Nada;
    int m_elementNumber = 0;
    Window m_initialWindow;
    int m_lastSelected = 0;
    QHash<QString, QAction*> m_actions;
    QToolBar* m_elements = nullptr;
    QToolBar* m_tools = nullptr;
    QFrame* m_helpPanel = nullptr;
    bool m_closing = false;
};

} // namespace schematic
