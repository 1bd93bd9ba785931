#pragma once

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QByteArray;
class QLabel;
class QPushButton;

namespace schematic {

class frmesquema;

// The "Esquema" tab of the installation window: the stored picture of the installation's
// schematic and the buttons that create, edit and remove it. The window tells the tab which
// installation it shows; the tab stores the schematic itself (through the editor's
// "Guardar" and its own "Eliminar") and says so with changed().
//
// Button rule: while the installation has no stored picture only "Crear" is enabled;
// otherwise "Crear" is disabled and "Editar" and "Eliminar" are enabled.
class SchematicTab final : public QWidget {
    Q_OBJECT
public:
    explicit SchematicTab(QWidget* parent = nullptr);
    ~SchematicTab() override;

    // Shows the schematic of a stored installation: its picture, when it has one, and the
    // button rule. A picture that cannot be read is said so ("ERROR: ...") and left out.
    // Key 0 is an installation not stored yet, as after clear(). Throws errors::AppError
    // when the database cannot be read; the tab is then cleared.
    void showInstallation(qint32 key);
    // No installation: no picture, only "Crear" enabled.
    void clear();

    qint32 installationKey() const { return m_key; }
    // Asked before the editor opens: the schematic is stored with the installation, so the
    // window that holds it makes sure the installation is stored; false keeps it closed.
    void setBeforeEditing(std::function<bool()> ready) { m_beforeEditing = std::move(ready); }
    // The picture shown at its own size; null when none.
    const QImage& picture() const { return m_picture; }

    // The buttons.
    void cmdCrear_Click();
    void cmdEditar_Click();
    void cmdEliminar_Click();

    QLabel* picCircuito;
    QPushButton* cmdCrear;
    QPushButton* cmdEditar;
    QPushButton* cmdEliminar;

Q_SIGNALS:
    // The installation's stored schematic changed (stored by the editor, or removed). It
    // is already stored: nothing waits for the window's own save.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyButtonRule(bool hasSchematic);
    void showPicture(const std::optional<QByteArray>& bytes);
    void fitPicture();
    // Opens the editor modal on the tab's installation; every "Guardar" of it refreshes
    // the tab.
    void openEditor(frmesquema& editor);

    bool readyToEdit();

    qint32 m_key = 0;
    QImage m_picture;
    std::function<bool()> m_beforeEditing;
};

} // namespace schematic
