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

    // Shows the RTF document at path, with the busy pointer while it is read; the window then
    // lays it out a part at a time, answering in between. A document that cannot be read,
    // or larger than kLargestDocument, shows a line saying so instead.
    bool loadDocument(const QString& path);

    // 20 MB: far above any help document, and still read in a fraction of a second.
    static constexpr qint64 kLargestDocument = 20LL * 1024 * 1024;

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
