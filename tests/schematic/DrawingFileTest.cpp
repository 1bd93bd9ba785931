/*
 * Checks the text format in which drawings are saved: what is written, what is read back, and what
 * is refused. Drawings are built in memory, written with SaveDrawing or drawingFileBytes and read
 * with LoadDrawing or readDrawingFile, then compared as contents and as bytes. RichDrawing
 * supplies a drawing full of special values, while kValid supplies a small correct file that the
 * error cases damage one at a time. The failure tests ask for more than an exception: a failed
 * load must leave the drawing as it was, and a failed save must leave the old file as it was.
 */
#include "schematic/DrawingFile.h"

#include "errors/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace schematic;

// googletest makes a new fixture for each test, so each one has its own empty folder, which is
// deleted with the fixture.
class DrawingFileTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Opening with WriteOnly empties an existing file, so a test may write one name again and
    // again without remains of the longer text before it. The file is closed when the function
    // returns.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // A file that cannot be opened gives the same empty array as an empty file, so a
        // comparison with known bytes fails in both cases.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

// Every kind of shape and every attribute a file holds, with values that are not the
// defaults: a symbol (a group holding a group with its frame), connectors glued to it, a
// number left unused by a deletion, texts that need escapes, and a hidden copy layer that
// differs from the drawing.
struct RichDrawing {
    Drawing d;
    int arial4 = 0, timesBold = 0;
    int outer = 0, inner = 0, frame = 0, blade = 0, circle = 0, gone = 0, polyline = 0, polygon = 0, text = 0,
        marker = 0, dot = 0, connector = 0, undo = 0, afterCopy = 0;

    RichDrawing()
    {
        // The handles come back as 1, 2 and so on in order of registration. The text below uses
        // the second font, so a reader that mixed up handles would be noticed.
        arial4 = d.AddFont(QStringLiteral("Arial, 4, N"));
        timesBold = d.AddFont(QStringLiteral("Times New Roman, 2.5, BI"));
        d.SetWindow(-10.5, 0, 300, 180.25);
        d.SetGrid(2.5, qRgb(200, 200, 200));
        d.SetGridVisible(true);
        d.SetGridMode(1);

        // Both groups get their numbers before their members do, and the inner one is put into the
        // outer one only after it has been filled. A member's number can thus be higher than its
        // group's, and the reader has to accept a reference to a shape that comes later in the
        // file.
        outer = d.AddShape(kGroup);
        inner = d.AddShape(kGroup);
        frame = d.AddShape(kRectangle);
        d.SetPoint(frame, 0, 0, 0);
        d.SetPoint(frame, 1, 5, 15);
        d.SetLineColour(frame, qRgb(255, 255, 255));
        // Of the points 0 to 8 this leaves 3 and 5 enabled. The connector below is glued to 3.
        for (int k : {0, 1, 2, 4, 6, 7, 8})
            d.DisableConnectionPoint(frame, k);
        d.AddToGroup(inner, frame);
        blade = d.AddLine(2.5, 10, 0, 5.5);
        d.AddToGroup(inner, blade);
        d.AddToGroup(outer, inner);
        circle = d.AddEllipse(2.5, 7.5, 2.5, 2.5);
        d.AddToGroup(outer, circle);
        d.SetShapeName(outer, QStringLiteral("MagnetoV"));
        // A quote, a backslash, a line end, a carriage return and a control character: each would
        // break the file's one line per shape or its quoted texts if it were written as it is.
        d.SetShapeName(inner, QStringLiteral("\"citado\" \\ barra\ny otra línea\r\x01"));

        // Its number must stay free after loading: the shapes after it may not move down by one,
        // or each reference by number would point at the wrong shape.
        gone = d.AddLine(0, 0, 1, 1);
        d.DeleteShape(gone);

        polyline = d.AddShape(kPolyline);
        d.SetPoint(polyline, 0, 0, 0);
        // Neither value has a short exact decimal form: 0.1 + 0.2 is 0.30000000000000004 as a
        // double, so a writer that rounds to fewer digits gives back another number.
        d.SetPoint(polyline, 1, 0.1 + 0.2, 1.0 / 3.0);
        d.SetPoint(polyline, 2, -1e-300, 1e300);
        d.SetLineStyle(polyline, kDashed);
        polygon = d.AddShape(kPolygon);
        d.SetPoint(polygon, 0, 10, 10);
        d.SetPoint(polygon, 1, 20, 10);
        d.SetPoint(polygon, 2, 15, 18.75);
        // Half transparent, so the file has to keep the alpha as well as the three colours.
        d.SetFillColour(polygon, qRgba(10, 20, 30, 128));

        text = d.AddShape(kText);
        d.SetPoint(text, 0, 50, 60);
        // The emoji needs two UTF-16 units, and the 0xD800 at the end is half of such a pair on
        // its own. That half has no valid UTF-8 form, so the text comes back whole only if the
        // writer escapes it.
        d.SetShapeText(text, QStringLiteral("Línea general\tde alimentación «LGA» ñ € 😀 ") + QChar(0xD800));
        d.SetTextFont(text, timesBold);
        d.SetTextAnchor(text, kAnchorStart);
        d.Rotate(text, 90, 50, 60);

        marker = d.AddShape(kEndMarker);
        d.SetPoint(marker, 0, 7, 8);
        dot = d.AddDot(30, 40, 1.5);
        connector = d.AddLine(0, 0, 1, 1);
        // The arguments are the connector, which of its ends, the shape and that shape's
        // connection point. One end holds on to a shape inside two groups, the other to a loose
        // dot.
        d.GlueEnd(connector, 0, frame, 3);
        d.GlueEnd(connector, 1, dot, 0);

        undo = d.AddLayer(QStringLiteral("Deshacer"));
        d.CopyLayer(kDrawingLayer, undo);
        d.SetLayerFlags(undo, 0);
        // Added after the copy, so it exists in the drawing layer only. It also has the highest
        // number, which the test of the next number builds on.
        afterCopy = d.AddLine(1, 2, 3, 4);
    }
};

TEST_F(DrawingFileTest, ASavedDrawingLoadsBackExactly)
{
    RichDrawing rich;
    const DrawingContent& saved = rich.d.content();
    // Both checks are about the test's own data: if the layers were equal, a file with the same
    // layer written twice would pass.
    ASSERT_EQ(saved.layers.size(), 2u);
    ASSERT_FALSE(saved.layers.at(kDrawingLayer) == saved.layers.at(rich.undo));
    SaveDrawing(rich.d, path(QStringLiteral("00000042.cad")));

    Drawing loaded;
    LoadDrawing(loaded, path(QStringLiteral("00000042.cad")));
    EXPECT_TRUE(loaded.content() == saved);
    // Points compare within a tolerance; the file's text of them does not.
    EXPECT_EQ(drawingFileBytes(loaded.content()), read(QStringLiteral("00000042.cad")));
    // Exact comparisons on purpose, with no tolerance: the double read must be the one that was
    // saved.
    EXPECT_EQ(loaded.PointX(rich.polyline, 1), 0.1 + 0.2);
    EXPECT_EQ(loaded.PointY(rich.polyline, 2), 1e300);
    EXPECT_EQ(loaded.ShapeText(rich.text), rich.d.ShapeText(rich.text));
    EXPECT_EQ(loaded.ShapeName(rich.inner), rich.d.ShapeName(rich.inner));
    EXPECT_EQ(loaded.GroupMembers(rich.outer), QList<int>({rich.inner, rich.circle}));
    // The gap left by the deletion is still a gap, not an empty shape.
    EXPECT_FALSE(loaded.exists(rich.gone));
    // The numbers go on where they were.
    EXPECT_EQ(loaded.AddShape(kLine), rich.afterCopy + 1);
}

TEST_F(DrawingFileTest, GluedEndsFollowTheirShapesAfterLoading)
{
    RichDrawing rich;
    SaveDrawing(rich.d, path(QStringLiteral("a.cad")));
    Drawing loaded;
    LoadDrawing(loaded, path(QStringLiteral("a.cad")));

    // Glue is more than the end's coordinates: only if the link itself was loaded does the
    // connector follow. The dot goes from (30, 40) to (40, 45), and the connector's end 1 with it.
    loaded.MoveBy(rich.dot, 10, 5);
    EXPECT_EQ(loaded.PointX(rich.connector, 1), 40);
    EXPECT_EQ(loaded.PointY(rich.connector, 1), 45);
    // The frame's point 3 is the middle of its top side, inside two groups.
    loaded.MoveBy(rich.outer, 1, 2);
    // The frame's corners are (0, 0) and (5, 15), so the middle of its top side is (2.5, 0).
    // Moving the outermost group by (1, 2) takes it to (3.5, 2), and the glued end has to follow
    // through both groups.
    EXPECT_EQ(loaded.PointX(rich.connector, 0), 3.5);
    EXPECT_EQ(loaded.PointY(rich.connector, 0), 2);
}

TEST_F(DrawingFileTest, TheFileIsTheDocumentedText)
{
    Drawing d;
    const int font = d.AddFont(QStringLiteral("Arial, 4, N"));
    const int group = d.AddShape(kGroup);
    const int frame = d.AddShape(kRectangle);
    d.SetPoint(frame, 0, 10, 20);
    d.SetPoint(frame, 1, 15, 35);
    d.SetLineColour(frame, qRgb(255, 255, 255));
    // Seven points are switched off, and they appear in the expected text as a count followed by
    // the list: desactivados 7 0 1 2 4 6 7 8.
    for (int k : {0, 1, 2, 4, 6, 7, 8})
        d.DisableConnectionPoint(frame, k);
    d.AddToGroup(group, frame);
    d.SetShapeName(group, QStringLiteral("MagnetoV"));
    const int label = d.AddShape(kText);
    d.SetPoint(label, 0, 12.5, 40.25);
    d.SetShapeText(label, QStringLiteral("Cuadro \"general\"\n2ª línea"));
    d.SetTextFont(label, font);
    const int wire = d.AddLine(0, 0, 0, 0);
    // Point 5 is the middle of the bottom side: x = (10 + 15) / 2 = 12.5 and y = 35. The end moves
    // there at once, which is why figura 4 begins at 12.5 35 and not at 0 0.
    d.GlueEnd(wire, 0, frame, 5);
    d.SetPoint(wire, 1, 12.5, 60);

    // Fixes the format byte by byte, since files already saved must stay readable. A shape's line
    // holds its number, its kind and then named data; lists start with their count, as in puntos 2
    // for two pairs of coordinates. The last number of the capa line is the next free shape
    // number, 5 after four shapes. Data still at their defaults are left out: the wire's line
    // names no colour.
    const QByteArray expected = "parvenza-dibujo 1\n"
                                "ventana 0 0 200 200\n"
                                "rejilla 5 ff0000ff 0 0\n"
                                "fuente 1 \"Arial\" 4 \"N\"\n"
                                "capa 1 \"Dibujo\" 15 5\n"
                                "figura 1 18 nombre \"MagnetoV\" miembros 1 2\n"
                                "figura 2 1 puntos 2 10 20 15 35 linea ffffffff grupo 1 desactivados 7 0 1 2 4 6 7 8\n"
                                "figura 3 11 puntos 1 12.5 40.25 texto \"Cuadro \\\"general\\\"\\n2ª línea\" fuente 1\n"
                                "figura 4 3 puntos 2 12.5 35 12.5 60 enlace0 2 5\n"
                                "fin\n";
    // Compared as std::string so that a failure prints the lines as text.
    EXPECT_EQ(drawingFileBytes(d.content()).toStdString(), expected.toStdString());
}

TEST_F(DrawingFileTest, TheReaderTakesWhatAnEditorMayMakeOfTheFile)
{
    // CR LF line ends, runs of spaces and tabs, capital hexadecimal digits, a shape's data in
    // another order, numbers and escapes the writer does not use, a last line without its
    // line end.
    const QByteArray edited = "parvenza-dibujo 1\r\n"
                              "ventana  0 0\t200 200\r\n"
                              "rejilla 5 FF0000FF 0 0\r\n"
                              "capa 1 \"Dibujo\" 15 3\r\n"
                              "figura 1 1 puntos 2 1e1 0 -0 .5\r\n"
                              "figura 2 3 enlace0 1 4 puntos 2 1 2 3 4.0 nombre \"\\u{41}\\u{1F600}\"  \r\n"
                              "fin";
    // The same drawing in the writer's own form: 1e1 becomes 10, .5 becomes 0.5, 4.0 becomes 4,
    // and the escapes become the characters A and 😀. The sign of -0 is kept. The glued end stays
    // at (1, 2) as the file gives it, because reading does not move it to its connection point.
    const QByteArray written = "parvenza-dibujo 1\n"
                               "ventana 0 0 200 200\n"
                               "rejilla 5 ff0000ff 0 0\n"
                               "capa 1 \"Dibujo\" 15 3\n"
                               "figura 1 1 puntos 2 10 0 -0 0.5\n"
                               "figura 2 3 puntos 2 1 2 3 4 nombre \"A😀\" enlace0 1 4\n"
                               "fin\n";
    const DrawingContent content = readDrawingFile(edited, QStringLiteral("x.cad"));
    EXPECT_EQ(drawingFileBytes(content).toStdString(), written.toStdString());
    // Both texts must give the same content, so the rewriting has lost nothing.
    EXPECT_TRUE(readDrawingFile(written, QStringLiteral("x.cad")) == content);
}

TEST_F(DrawingFileTest, TheDrawingsFontsKeepTheirHandlesAndTheFilesFollow)
{
    // In this file Arial 4 is handle 1 and Times is handle 2. In the editor below handle 1 is
    // already Arial 1, so taking over the file's numbers unchanged would show the wrong fonts.
    Drawing source;
    const int arial4 = source.AddFont(QStringLiteral("Arial, 4, N"));
    const int times = source.AddFont(QStringLiteral("Times New Roman, 3, B"));
    const int first = source.AddShape(kText);
    source.SetTextFont(first, arial4);
    const int second = source.AddShape(kText);
    source.SetTextFont(second, times);
    const int plain = source.AddShape(kText); // the default font, handle 0
    SaveDrawing(source, path(QStringLiteral("fonts.cad")));

    // The editor registered its table before loading: Arial 1 to 4, so Arial 4 is handle 4.
    Drawing editor;
    for (int size = 1; size <= 4; ++size)
        EXPECT_EQ(editor.AddFont(QStringLiteral("Arial, %1, N").arg(size)), size);
    // A copy, because loading changes the table that content() refers to.
    const std::vector<FontSpec> table = editor.content().fonts;
    LoadDrawing(editor, path(QStringLiteral("fonts.cad")));

    const std::vector<FontSpec>& fonts = editor.content().fonts;
    // Arial 4 is already in the table and is found there; only Times is new. Four fonts and one
    // more make five.
    ASSERT_EQ(fonts.size(), 5u);
    EXPECT_TRUE(std::equal(table.begin(), table.end(), fonts.begin()));
    // Handles count from 1 and the table from 0, so the font with handle 5 is at index 4. Handle 0
    // is the default font and has no entry.
    EXPECT_EQ(fonts[4], (FontSpec{QStringLiteral("Times New Roman"), 3, QStringLiteral("B")}));
    // The file's handles are translated, 1 to 4 and 2 to 5, while 0 stays 0.
    EXPECT_EQ(editor.TextFont(first), 4);
    EXPECT_EQ(editor.TextFont(second), 5);
    EXPECT_EQ(editor.TextFont(plain), 0);
    // Loading the same file again adds nothing.
    LoadDrawing(editor, path(QStringLiteral("fonts.cad")));
    EXPECT_EQ(editor.content().fonts.size(), 5u);
    EXPECT_EQ(editor.TextFont(second), 5);
}

// A small valid file that the damaged cases below change.
const QByteArray kValid = "parvenza-dibujo 1\n"
                          "ventana 0 0 200 200\n"
                          "rejilla 5 ff0000ff 0 0\n"
                          "fuente 1 \"Arial\" 4 \"N\"\n"
                          "capa 1 \"Dibujo\" 15 5\n"
                          "figura 1 18 miembros 2 2 3\n"
                          "figura 2 1 puntos 2 0 0 5 15 grupo 1\n"
                          "figura 3 3 puntos 2 0 0 1 1 grupo 1\n"
                          "figura 4 11 puntos 1 3 4 texto \"x\" fuente 1\n"
                          "fin\n";

QByteArray changed(const char* from, const char* to, QByteArray bytes = kValid)
{
    // Without this check a misspelt search text would leave the file undamaged, and the case would
    // fail later for a reason hard to see.
    EXPECT_TRUE(bytes.contains(from)) << from;
    // Replaces every occurrence, so the search text must be specific enough. For example, "fuente
    // 1" with a line end matches the reference in figura 4 but not the font's own line. The array
    // is a copy, so kValid stays whole, and passing the result of one call to another makes two
    // changes.
    return bytes.replace(from, to);
}

TEST_F(DrawingFileTest, ADamagedFileIsRefusedAndTheDrawingStaysAsItWas)
{
    // The undamaged file must load, so that each refusal below is due to the one change made to
    // it.
    ASSERT_NO_THROW(readDrawingFile(kValid, QStringLiteral("valid.cad")));
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* reason; // part of the description after the file's name
        bool write = true;
    };
    // Ends inside the line of figura 3, just after its kind, with neither a line end nor the
    // closing fin.
    const QByteArray cut = kValid.left(kValid.indexOf("puntos 2 0 0 1"));
    const Case cases[] = {
        {"not a drawing", QByteArray("BM6\x00\x00\x00", 6), "\" no es un dibujo de esquema."},
        {"empty", "", "\" está vacío"},
        {"another magic word", changed("parvenza-dibujo 1", "parvenza-dibujos 1"), "\" no es un dibujo de esquema."},
        {"a newer version", changed("parvenza-dibujo 1\nventana", "parvenza-dibujo 2\nlienzo"),
            "\" es de una versión posterior del programa (formato 2) y esta no lo puede abrir."},
        {"no version", changed("parvenza-dibujo 1", "parvenza-dibujo"), "(línea 1: la versión del formato"},
        {"cut in the middle of a line", cut, "\" está incompleto: le falta su final."},
        {"no end line", changed("fin\n", ""), "\" está incompleto: le falta su final."},
        {"a line after the end", kValid + "figura 5 3\n", "(línea 11: hay más líneas tras el final"},
        {"a word for a number", changed("5 15 grupo", "5 x15 grupo"),
            "(línea 7: «x15» no es un número (la y del punto 1))"},
        {"NaN", changed("5 15 grupo", "5 nan grupo"), "(línea 7: el número «nan» no es finito"},
        {"an infinite window", changed("ventana 0 0 200 200", "ventana 0 0 inf 200"), "(línea 2: el número «inf»"},
        {"a number beyond a double", changed("0 0 1 1", "0 0 1e999 1"), "(línea 8: el número «1e999» está fuera"},
        {"an unknown kind", changed("figura 3 3", "figura 3 7"), "(línea 8: el tipo de figura 7 no existe)"},
        {"an unknown line", changed("fin\n", "flecha 1 2\nfin\n"), "(línea 10: «flecha» no es una línea"},
        {"an unknown datum", changed("grupo 1\nfigura 3", "grupo 1 grosor 2\nfigura 3"),
            "(línea 7: «grosor» no es un dato de figura)"},
        {"a datum twice", changed("texto \"x\"", "texto \"x\" texto \"y\""),
            "(línea 9: el dato «texto» está repetido)"},
        {"a member that does not exist", changed("miembros 2 2 3", "miembros 3 2 3 9"),
            "(línea 6: el miembro 9 del grupo 1 no existe)"},
        {"a member whose owner is another",
            changed("figura 3 3 puntos 2 0 0 1 1 grupo 1", "figura 3 3 puntos 2 0 0 1 1"),
            "(línea 8: la figura 3 es miembro del grupo 1 pero no dice estar en él)"},
        {"a group cycle",
            changed("figura 4 11 puntos 1 3 4 texto \"x\" fuente 1", "figura 4 18 miembros 1 1 grupo 1",
                changed("miembros 2 2 3", "miembros 3 2 3 4 grupo 4")),
            "(línea 6: el grupo 1 está dentro de sí mismo a través de sus miembros)"},
        {"a shape in two groups", changed("figura 4 11 puntos 1 3 4 texto \"x\" fuente 1", "figura 4 18 miembros 1 3"),
            "(línea 9: la figura 3 está en dos grupos, el 1 y el 4)"},
        {"a font that does not exist", changed("fuente 1\n", "fuente 2\n"), "(línea 9: la fuente 2 no existe)"},
        {"a font handle out of order", changed("fuente 1 \"Arial\"", "fuente 2 \"Arial\""),
            "(línea 4: la fuente 2 está fuera de su orden"},
        {"too many points for the kind", changed("puntos 2 0 0 5 15", "puntos 3 0 0 5 15 6 6"),
            "(línea 7: una figura de tipo 1 no puede tener 3 puntos)"},
        {"fewer points than counted", changed("puntos 2 0 0 5 15 grupo 1", "puntos 3 0 0 5 15 grupo 1"),
            "(línea 7: «grupo» no es un número (la x del punto 2))"},
        {"a shape number twice", changed("figura 3 3", "figura 2 3"), "(línea 8: la figura 2 está repetida)"},
        {"shapes out of order", changed("figura 4 11", "figura 1 11"),
            "(línea 9: la figura 1 está fuera de su orden, tras la 3)"},
        {"a shape beyond its layer's next number", changed("figura 4 11", "figura 5 11"),
            "(línea 9: la figura 5 pasa del siguiente número de su capa, 5)"},
        {"a glue to a shape that does not exist",
            changed("figura 3 3 puntos 2 0 0 1 1", "figura 3 3 puntos 2 0 0 1 1 enlace1 7 3"),
            "(línea 8: el extremo 1 de la figura 3 está enlazado a la figura 7, que no existe)"},
        {"a glue to a point that does not exist", changed("1 1 grupo 1", "1 1 grupo 1 enlace0 2 9"),
            "(línea 8: el punto de conexión del enlace no puede ser 9)"},
        {"no drawing layer", changed("capa 1 ", "capa 2 "), "\" está dañado: no tiene la capa del dibujo (la capa 1)."},
        {"more shape numbers than a layer may have", changed("15 5\n", "15 1000002\n"),
            "(línea 5: el siguiente número de figura de la capa no puede ser 1000002)"},
        {"an unclosed text", changed("texto \"x\"", "texto \"x"), "(línea 9: el texto no tiene comillas de cierre)"},
        {"a raw control character", changed("texto \"x\"", "texto \"x\ty\""),
            "(línea 9: el texto tiene un carácter de control"},
        {"a bad escape", changed("texto \"x\"", "texto \"\\q\""),
            "(línea 9: el texto tiene la secuencia \\q, que no existe)"},
        {"text that is not UTF-8", changed("texto \"x\"", "texto \"\xC3\x28\""),
            "(línea 9: el texto no es texto UTF-8 válido)"},
        {"an empty line", changed("fin\n", "\nfin\n"), "(línea 10: la línea está vacía)"},
        {"a bad font style", changed("4 \"N\"", "4 \"X\""), "(línea 4: el estilo \"X\" de la fuente 1 no existe"},
        {"a missing file", {}, "\" no existe.", false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Given a font, a window, a shape and a selection that differ from a new drawing's and
        // from the file's, so that even a partial load would show.
        Drawing d;
        d.AddFont(QStringLiteral("Arial, 11, N"));
        d.SetWindow(1, 2, 3, 4);
        const int line = d.AddLine(1, 1, 2, 2);
        d.SelectShape(line, false);
        // A copy taken before the load, since content() itself would show any change.
        const DrawingContent before = d.content();
        const QString name = QStringLiteral("dañado.cad");
        if (c.write)
            write(name, c.bytes);
        else
            QFile::remove(path(name));
        try {
            LoadDrawing(d, path(name));
            ADD_FAILURE() << "loaded";
        } catch (const errors::AppError& e) {
            // A missing file counts as a bad drawing file too, and not as a general file error.
            EXPECT_EQ(e.number(), kBadDrawingFile);
            // Begins with the opening quote and stops before the closing one, since some of the
            // reasons in the table begin with that one.
            const QString named = QStringLiteral("\"%1").arg(QDir::toNativeSeparators(path(name)));
            EXPECT_TRUE(e.description().contains(named)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.reason))) << e.description().toStdString();
        }
        EXPECT_TRUE(d.content() == before);
        // The selection is checked on its own, as the comparison of contents need not cover it.
        EXPECT_EQ(d.Selection(), QList<int>{line});
    }
}

TEST_F(DrawingFileTest, AFailedSaveThrowsAFileErrorAndLeavesNoFile)
{
    RichDrawing rich;
    const QString target = path(QStringLiteral("no-such-folder/00000007.cad"));
    try {
        SaveDrawing(rich.d, target);
        ADD_FAILURE() << "saved";
    } catch (const errors::AppError& e) {
        // The system could not write the file, so this is the file error, unlike the refused
        // contents in the next test.
        EXPECT_EQ(e.number(), errors::kFileError);
        EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(target))) << e.description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(target));
    // Lists folders as well as files: the save must neither create the folder that is absent nor
    // leave a temporary file in the one above it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(DrawingFileTest, AContentTheFileCannotHoldIsRefusedBeforeTheOldFileIsTouched)
{
    RichDrawing rich;
    const QString file = path(QStringLiteral("kept.cad"));
    SaveDrawing(rich.d, file);
    // The bytes of a good save, which must still be on the disk after each refused one.
    const QByteArray kept = read(QStringLiteral("kept.cad"));

    struct Case {
        const char* what;
        void (*spoil)(DrawingContent&, const RichDrawing&);
        const char* reason;
    };
    // Each function spoils one thing in the content directly. The third removes the dot from the
    // copy layer alone, where the connector's end 1 is glued to it; the same dot is still in the
    // drawing layer. Its reason therefore names layer 2, which shows that hidden layers are
    // checked as well.
    const Case cases[] = {
        {"a group cycle",
            [](DrawingContent& c, const RichDrawing& r) {
                // The shapes are indexed by their own numbers, so a shape's number finds it
                // without a search.
                auto& shapes = c.layers[kDrawingLayer].shapes;
                // Both directions of the link are set, owner and member, so that nothing but the
                // cycle is wrong: outer already holds inner, and now inner holds outer.
                shapes[size_t(r.outer)]->owner = r.inner;
                shapes[size_t(r.inner)]->members.append(r.outer);
            },
            "está dentro de sí mismo"},
        {"a point that is not a number",
            [](DrawingContent& c, const RichDrawing& r) {
                c.layers[kDrawingLayer].shapes[size_t(r.polygon)]->points[1].setX(
                    std::numeric_limits<double>::quiet_NaN());
            },
            "no es finito"},
        {"a glue to a deleted shape",
            [](DrawingContent& c, const RichDrawing& r) { c.layers[r.undo].shapes[size_t(r.dot)].reset(); },
            "en la capa 2, el extremo 1 de la figura"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawingContent content = rich.d.content();
        c.spoil(content, rich);
        Drawing spoilt;
        // replaceContent takes the spoilt content without complaint. It stands outside the try
        // block, so only the save may throw the error that is expected.
        spoilt.replaceContent(content);
        try {
            SaveDrawing(spoilt, file);
            ADD_FAILURE() << "saved";
        } catch (const errors::AppError& e) {
            // The error for a wrong call, not the file error: the content is at fault and the disk
            // is not.
            EXPECT_EQ(e.number(), kBadDrawingCall);
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.reason))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QDir::toNativeSeparators(file))) << e.description().toStdString();
        }
        // Opening the target for writing before checking the content would already have emptied
        // it, and this comparison would fail.
        EXPECT_EQ(read(QStringLiteral("kept.cad")), kept);
    }
    // The drawing's calls never make such a content.
    EXPECT_THROW(rich.d.SetPoint(rich.polygon, 1, std::nan(""), 0), errors::AppError);
    // Moving a group moves its members' points, so an infinite distance has to be refused for a
    // group as well as for a single point.
    EXPECT_THROW(rich.d.MoveBy(rich.outer, INFINITY, 0), errors::AppError);
}

} // namespace
