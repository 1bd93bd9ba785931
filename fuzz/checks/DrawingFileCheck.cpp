// The schematic's ".cad" reader over damaged or hostile files: any bytes are refused with
// the reader's own error or read; what is read writes without complaint, reads back as the
// same content, and writes again as the same bytes; and the drawing model takes it and works
// on it without harm (boxes, groups, connection points, moves with glued ends).
#include "FuzzCheck.h"

#include "errors/AppError.h"
#include "schematic/DrawingFile.h"

#include <QDir>

namespace fuzzing {

namespace {

using namespace schematic;

const QString kName = QStringLiteral("Circuitos/00000042.cad");

QString shown(const QByteArray& bytes)
{
    return visible(QString::fromUtf8(bytes.left(2000)));
}

DrawingContent readOrFail(const QByteArray& bytes, const char* what)
{
    try {
        return readDrawingFile(bytes, kName);
    } catch (const errors::AppError& e) {
        fail(__FILE__, __LINE__, what, e.description() + QStringLiteral("\n  file ") + shown(bytes));
    }
}

QByteArray writeOrFail(const DrawingContent& content, const QByteArray& input)
{
    try {
        return drawingFileBytes(content);
    } catch (const errors::AppError& e) {
        fail(__FILE__, __LINE__, "what was read writes",
            e.description() + QStringLiteral("\n  read from ") + shown(input));
    }
}

} // namespace

void checkDrawingFile(QByteArrayView input)
{
    const QByteArray bytes = input.toByteArray();
    DrawingContent content;
    try {
        content = readDrawingFile(bytes, kName);
    } catch (const errors::AppError& e) {
        FUZZ_EXPECT(e.number() == kBadDrawingFile, e.description());
        FUZZ_EXPECT(e.description().contains(u'"' + QDir::toNativeSeparators(kName) + u'"'), e.description());
        return;
    }

    const QByteArray written = writeOrFail(content, bytes);
    const DrawingContent again = readOrFail(written, "what was written reads back");
    FUZZ_EXPECT(again == content,
        QStringLiteral("read from ") + shown(bytes) + QStringLiteral("\n  written ") + shown(written));
    // Points compare within a tolerance; their text does not.
    const QByteArray rewritten = writeOrFail(again, written);
    FUZZ_EXPECT(rewritten == written,
        QStringLiteral("written ") + shown(written) + QStringLiteral("\n  then ") + shown(rewritten));

    // The model on what was read, its texts standing as end markers on their points: a
    // text's box is measured with fonts the system loads as characters need them, and the
    // font library keeps memory the leak check would take for lost.
    DrawingContent model = content;
    for (auto& [number, layer] : model.layers) {
        for (auto& shape : layer.shapes) {
            if (shape && shape->kind == kText)
                shape->kind = kEndMarker;
        }
    }
    Drawing drawing;
    drawing.replaceContent(model);
    for (int n : drawing.shapeNumbers()) {
        (void)drawing.box(n);
        (void)drawing.connectionPoint(n, 4);
        const int top = drawing.outermost(n);
        FUZZ_EXPECT(drawing.OwnerGroup(top) < 0, QStringLiteral("shape %1 in ").arg(n) + shown(bytes));
    }
    for (int n : drawing.shapeNumbers(true))
        drawing.MoveBy(n, 1, -1);
}

} // namespace fuzzing
