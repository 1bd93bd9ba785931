#include "frmAyuda.h"

#include "RtfReader.h"
#include "errors/Guarded.h"
#include "platform/Services.h"
#include "ui_common/BusyPointer.h"
#include "ui_common/MainShell.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace app {

frmAyuda::frmAyuda(QWidget* parent)
    : QWidget(parent), m_text(new QTextEdit(this)), m_buttons(new QFrame(this)),
      m_print(new QPushButton(QStringLiteral("Impri&mir"), m_buttons)),
      m_close(new QPushButton(QStringLiteral("Sa&lir"), m_buttons))
{
    setObjectName(QStringLiteral("frmAyuda"));
    m_text->setObjectName(QStringLiteral("rtfAyuda"));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_buttons->setObjectName(QStringLiteral("Frame1"));
    m_print->setObjectName(QStringLiteral("Command1"));
    m_close->setObjectName(QStringLiteral("Command2"));

    auto* row = new QHBoxLayout(m_buttons);
    row->addStretch();
    row->addWidget(m_print);
    row->addWidget(m_close);
    row->addStretch();

    connect(m_print, &QPushButton::clicked, this, &frmAyuda::Command1_Click);
    connect(m_close, &QPushButton::clicked, this, &frmAyuda::Command2_Click);
    resize(800, 600);
}

bool frmAyuda::loadDocument(const QString& path)
{
    const QFileInfo file(path);
    if (file.size() > kLargestDocument) {
        m_text->setPlainText(QStringLiteral("El documento de ayuda \"%1\" es demasiado grande para mostrarlo: "
                                            "ocupa más de %2 MB.")
                                 .arg(file.fileName())
                                 .arg(kLargestDocument / (1024 * 1024)));
        return false;
    }
    const ui_common::BusyPointer busy;
    // Read apart from the window: a document the window shows is laid out as it is built,
    // all of it at once, while a document given to it whole is laid out a part at a time,
    // the window answering in between.
    auto* document = new QTextDocument(m_text);
    document->setDefaultFont(m_text->document()->defaultFont());
    if (readRtfFile(path, *document)) {
        // The first document belongs to the text area, which deletes it; a document read
        // before is deleted here.
        QTextDocument* previous = m_text->document();
        const bool readBefore = previous->parent() == m_text;
        m_text->setDocument(document);
        if (readBefore)
            delete previous;
        m_text->moveCursor(QTextCursor::Start);
        return true;
    }
    delete document;
    m_text->setPlainText(QStringLiteral("No se puede mostrar el documento de ayuda \"%1\".").arg(file.fileName()));
    return false;
}

void frmAyuda::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The text fills the window but for a margin of 120 twips on the right and 950 twips
    // at the bottom, where the button frame sits.
    const int w = event->size().width();
    const int h = event->size().height();
    const int right = ui_common::twipsToPixels(120, this);
    const int bottom = ui_common::twipsToPixels(950, this);
    m_text->setGeometry(0, 0, std::max(0, w - right), std::max(0, h - bottom));
    m_buttons->setGeometry(0, std::max(0, h - bottom), w, bottom);
}

void frmAyuda::Command1_Click()
{
    std::shared_ptr<QPrinter> printer;
    const bool ready = errors::guarded(
        {QStringLiteral("frmAyuda"), QStringLiteral("Command1_Click"), errors::Show::Yes}, [&](errors::Step& step) {
            step = 10;
            platform::PrintRequest request;
            request.allowPageSelection = false;
            request.allowSelection = m_text->textCursor().hasSelection();
            printer = platform::services().printers().choose(request);
        });
    if (!ready || !printer)
        return;
    // Errors while printing are not reported.
    const QTextCursor cursor = m_text->textCursor();
    if (cursor.hasSelection()) {
        QTextDocument selection;
        selection.setDefaultFont(m_text->document()->defaultFont());
        QTextCursor(&selection).insertFragment(cursor.selection());
        selection.print(printer.get());
    } else {
        m_text->document()->print(printer.get());
    }
}

void frmAyuda::Command2_Click()
{
    ui_common::closeWorkingWindow(this);
}

} // namespace app
