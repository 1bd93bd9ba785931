#pragma once

#include <QWidget>

class QFrame;
class QPushButton;
class QTextEdit;

namespace app {

// The help text window: one rich-text document that fills it, and a frame below with
// "Imprimir" and "Salir".
class frmAyuda final : public QWidget {
    Q_OBJECT
public:
    explicit frmAyuda(QWidget* parent = nullptr);

    // Shows the RTF document at path; a document that cannot be read shows a line saying so.
    bool loadDocument(const QString& path);

    QTextEdit* text() const { return m_text; }
    void Command1_Click(); // Imprimir
    void Command2_Click(); // Salir

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTextEdit* m_text;
    QFrame* m_buttons;
    QPushButton* m_print;
    QPushButton* m_close;
};

} // namespace app
