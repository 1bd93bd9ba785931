#pragma once

#include "schematic/Drawing.h"
#include "schematic/Symbols.h"
#include "schematic/WizardModel.h"

#include <QDialog>
#include <QSize>

#include <array>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QStackedLayout;

namespace schematic {

class DrawingView;
class WizardTreeView;
class frmesquema;

// "Asistente para Esquemas Unifilares": the protection tree of a distribution board built
// level by level, previewed, and generated as a single-line schematic into the editor it
// was opened from. Placed at the editor's top-left corner and meant to be shown modal to it.
//
// Every refusal, question and confirmation of the model goes through
// platform::services().messages(). The model lives as long as the window: "Salir" (or the
// close box, or Escape) asks before dropping it, and a complete generation closes the window
// (accepted).
//
// The preview ("Vista Previa") shows the frame "Vista Preliminar" in place of the wizard's
// controls, with a drawing of the window's own (window 0,0 to 200,200, the font table
// registered on it when the window opens).
class frmAsistenteBis : public QDialog {
    Q_OBJECT
public:
    explicit frmAsistenteBis(frmesquema& editor);
    ~frmAsistenteBis() override;

    WizardModel& model() { return m_model; }
    // Shows the model as it is now: the tree and the surge protection's fields.
    void showModel();

    WizardTreeView* treeView() const { return m_tree; }
    // The upper (residual-current device, type 2) and lower (breaker, type 1) buttons of a
    // level's frame.
    QAbstractButton* addButton(int level, int type) const;

    // The commands of the buttons, for levels 1 to 3.
    void addElement(int level, int type);
    void editTexts(int level);
    void changeType(int level);
    void removeElement(int level);
    // The text dialog on an element, modal.
    void openTexts(const ElementPath& path);

    // "Vista Previa", "Generar Esquema" and "Salir".
    void VistaPrevia();
    void GenerarEsquema();
    void Salir();

    // The preview frame: its "Generar" and "Volver".
    void generateFromPreview();
    void Volver();
    bool previewShown() const;
    QGroupBox* previewFrame() const { return m_previewFrame; }
    DrawingView* flpVistaPrevia() const { return m_preview; }
    Drawing& previewSurface() { return *m_previewDrawing; }
    FontTable& previewFonts() { return m_previewFonts; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildLevelFrame(int level, QGroupBox* frame);
    QGroupBox* buildSurgeFrame();
    QGroupBox* buildPreviewFrame();
    void showPreviewFrame();
    void hidePreviewFrame();

    frmesquema& m_editor;
    WizardModel m_model;
    WizardTreeView* m_tree = nullptr;
    std::array<std::array<QAbstractButton*, 2>, 3> m_addButtons{}; // [level - 1][type - 1]
    QCheckBox* m_surgeSymbol = nullptr;
    QLineEdit* m_surgeCurrent = nullptr;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_wizardPage = nullptr;
    QGroupBox* m_previewFrame = nullptr;
    Drawing* m_previewDrawing = nullptr;
    DrawingView* m_preview = nullptr;
    FontTable m_previewFonts;
    QSize m_sizeBeforePreview;
};

} // namespace schematic
