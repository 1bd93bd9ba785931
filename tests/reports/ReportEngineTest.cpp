#include "reports/ReportQuery.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportTemplate.h"

#include "errors/AppError.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/PdfWords.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace reports;

// A word of a printed page as the PDF reader places it, in millimetres.
using Word = testing_support::PdfWord;
using testing_support::pdfWords;

QStringList texts(const std::vector<Word>& words, int page = 0)
{
    QStringList out;
    for (const Word& w : words)
        if (page == 0 || w.page == page)
            out << w.text;
    return out;
}

// The words inside a box (mm) of a page, allowing for the reader's rounding.
QStringList wordsIn(const std::vector<Word>& words, const QRectF& box, int page = 1)
{
    QStringList out;
    for (const Word& w : words)
        if (w.page == page && box.adjusted(-0.3, -0.3, 0.3, 0.3).contains(w.box))
            out << w.text;
    return out;
}

class ReportEngineTest : public testing_support::AppFolderTest {
protected:
    ReportEngineTest() { prepareFolder(); }
    static storage::Connection& db() { return session::shared().connection(); }
    static QSqlQuery sql(const QString& text, const QVariantList& values = {})
    {
        return storage::runQuery(db(), text, values);
    }

    qint32 addInstallation(const QString& holder)
    {
        sql(QStringLiteral("INSERT INTO Instalaciones (NombreTitular, Fecha, SumNormal, Tension230, Tension400, "
                           "Observaciones) VALUES (?, '2026-03-05', '5750', 1, 0, ?)"),
            {holder, QStringLiteral("SIN OBSERVACIONES")});
        QSqlQuery q = sql(QStringLiteral("SELECT max(idInstalacion) FROM Instalaciones"));
        q.next();
        return q.value(0).toInt();
    }

    // Prints the template for the key into a PDF file and gives its path.
    QString print(const QString& text, qint32 key)
    {
        const ReportTemplate report = readTemplate(QStringLiteral("prueba.txt"), text.toUtf8());
        const QString path = m_out.filePath(QStringLiteral("doc%1.pdf").arg(++m_printed));
        {
            QPdfWriter writer(path);
            renderReport(report, db(), key, writer);
        }
        return path;
    }

    QTemporaryDir m_out;
    int m_printed = 0;
};

// The description of the refusal of a template's text; empty when it is read.
QString refusal(const QString& text)
{
    try {
        readTemplate(QStringLiteral("dañada.txt"), text.toUtf8());
    } catch (const errors::AppError& e) {
        EXPECT_EQ(e.number(), errors::kFileError);
        return e.description();
    }
    return {};
}

QueryResult givenRows(const QStringList& columns, const std::vector<QVariantList>& rows)
{
    QueryResult r;
    r.columns = columns;
    r.rows = rows;
    return r;
}

const QString kCertificate = QStringLiteral(R"(# A small certificate
font title "Arial" 14 bold
font body "Arial" 10
query inst SELECT NombreTitular, Fecha, SumNormal, Tension230, Tension400, CAST(SumNormal AS REAL) / 4 AS Cuarto FROM Instalaciones WHERE idInstalacion = :key

page portrait
text 20 20 170 10 "CERTIFICADO DE PRUEBA" font=title align=center
box 15 15 180 260 width=0.5
line 15 35 195 35
text 20 40 40 6 "Titular:" font=body
field 60 40 120 6 inst.NombreTitular font=body
text 20 50 40 6 "Fecha:"
field 60 50 40 6 inst.Fecha date
text 20 60 40 6 "Potencia:"
field 60 60 40 6 inst.SumNormal number=#0.00 align=right
check 20 80 6 6 inst.Tension230
text 28 80 30 6 "230V"
check 60 80 6 6 inst.Tension400
text 68 80 30 6 "400V"
pagenumber 150 280 45 6 align=right
field 110 60 40 6 inst.Cuarto
)");

TEST_F(ReportEngineTest, AnInstallationPrintsItsValuesInPlace)
{
    const qint32 key = addInstallation(QStringLiteral("ANA GARCÍA"));
    const std::vector<Word> words = pdfWords(print(kCertificate, key));
    EXPECT_EQ(wordsIn(words, QRectF(60, 40, 120, 6)), QStringList({QStringLiteral("ANA"), QStringLiteral("GARCÍA")}));
    EXPECT_EQ(wordsIn(words, QRectF(60, 50, 40, 6)), QStringList(QStringLiteral("05/03/2026")));
    EXPECT_EQ(wordsIn(words, QRectF(60, 60, 40, 6)), QStringList(QStringLiteral("5750,00")));
    EXPECT_EQ(wordsIn(words, QRectF(110, 60, 40, 6)), QStringList(QStringLiteral("1437,5")));
    EXPECT_EQ(wordsIn(words, QRectF(20, 80, 6, 6)), QStringList(QStringLiteral("X")));
    EXPECT_EQ(wordsIn(words, QRectF(60, 80, 6, 6)), QStringList());
    EXPECT_EQ(wordsIn(words, QRectF(150, 280, 45, 6)).join(u' '), QStringLiteral("Página 1 de 1"));
    EXPECT_TRUE(texts(words).contains(QStringLiteral("CERTIFICADO")));
}

TEST_F(ReportEngineTest, TheBlankFormHoldsItsLabelsAndNoValues)
{
    addInstallation(QStringLiteral("ANA GARCÍA"));
    const std::vector<Word> words = pdfWords(print(kCertificate, 0));
    EXPECT_EQ(texts(words),
        QStringList(
            {QStringLiteral("CERTIFICADO"), QStringLiteral("DE"), QStringLiteral("PRUEBA"), QStringLiteral("Titular:"),
                QStringLiteral("Fecha:"), QStringLiteral("Potencia:"), QStringLiteral("230V"), QStringLiteral("400V"),
                QStringLiteral("Página"), QStringLiteral("1"), QStringLiteral("de"), QStringLiteral("1")}));
}

// Seven circuits four to a page: the page is printed twice, the band's slots with their
// rows and the page's own fields on both.
TEST_F(ReportEngineTest, ABandContinuesOnAFurtherPage)
{
    const qint32 key = addInstallation(QStringLiteral("LUIS"));
    const qint32 other = addInstallation(QStringLiteral("OTRO"));
    for (int i = 1; i <= 7; ++i)
        sql(QStringLiteral("INSERT INTO CuadroResumen (idInstalacion, Bloque, Pagina, Descripcion, c1) "
                           "VALUES (?, 1, 1, ?, ?)"),
            {key, QStringLiteral("CIRCUITO%1").arg(i), QStringLiteral("%1,5").arg(i)});
    sql(QStringLiteral(
            "INSERT INTO CuadroResumen (idInstalacion, Bloque, Pagina, Descripcion) VALUES (?, 1, 1, 'AJENO')"),
        {other});
    const QString text = QStringLiteral(R"(query inst SELECT NombreTitular FROM Instalaciones WHERE idInstalacion = ?
query circuits SELECT Descripcion, c1 FROM CuadroResumen WHERE idInstalacion = :key ORDER BY idNumero
page landscape
field 10 10 100 8 inst.NombreTitular
band circuits top=30 height=10 rows=4
  box 10 0 150 10
  field 12 1 80 8 circuits.Descripcion
  field 100 1 50 8 circuits.c1 number=0.00
end
pagenumber 200 190 60 8
)");
    const std::vector<Word> words = pdfWords(print(text, key));
    for (int page : {1, 2}) {
        EXPECT_EQ(wordsIn(words, QRectF(10, 10, 100, 8), page), QStringList(QStringLiteral("LUIS")));
        EXPECT_EQ(wordsIn(words, QRectF(200, 190, 60, 8), page).join(u' '), QStringLiteral("Página %1 de 2").arg(page));
    }
    EXPECT_EQ(wordsIn(words, QRectF(12, 31, 80, 8), 1), QStringList(QStringLiteral("CIRCUITO1")));
    EXPECT_EQ(wordsIn(words, QRectF(12, 61, 80, 8), 1), QStringList(QStringLiteral("CIRCUITO4")));
    EXPECT_EQ(wordsIn(words, QRectF(100, 61, 50, 8), 1), QStringList(QStringLiteral("4,50")));
    EXPECT_EQ(wordsIn(words, QRectF(12, 31, 80, 8), 2), QStringList(QStringLiteral("CIRCUITO5")));
    EXPECT_EQ(wordsIn(words, QRectF(12, 51, 80, 8), 2), QStringList(QStringLiteral("CIRCUITO7")));
    EXPECT_EQ(wordsIn(words, QRectF(12, 61, 80, 8), 2), QStringList());
    EXPECT_FALSE(texts(words).contains(QStringLiteral("AJENO")));
    EXPECT_EQ(texts(words, 3), QStringList());

    // The blank form: one page, its empty slots.
    const ReportDocument blank = ReportDocument::fill(readTemplate(QStringLiteral("b"), text.toUtf8()), db(), 0);
    EXPECT_EQ(blank.pageCount(), 1);
    EXPECT_EQ(blank.pageLayout(0).orientation(), QPageLayout::Landscape);
}

// A picture twice as wide as high in a square box: as wide as the box, half as high, in
// its middle.
TEST_F(ReportEngineTest, APictureFitsItsBoxKeepingItsShape)
{
    const qint32 key = addInstallation(QStringLiteral("LUIS"));
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    sql(QStringLiteral("INSERT INTO Memoria (idInstalacion, CircuitoJPG) VALUES (?, ?)"), {key, bytes});
    const QString text = QStringLiteral(R"(query memory SELECT CircuitoJPG FROM Memoria WHERE idInstalacion = ?
page portrait
picture 50 50 100 100 memory.CircuitoJPG
)");
    const QString pdf = print(text, key);
    const QString png = m_out.filePath(QStringLiteral("page"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("127"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      pdf, png}),
        0);
    const QImage page(png + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    const double dotsPerMm = page.width() / 210.0;
    const auto red = [&](double x, double y) {
        const QColor c = page.pixelColor(int(x * dotsPerMm), int(y * dotsPerMm));
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    };
    EXPECT_TRUE(red(51, 100));
    EXPECT_TRUE(red(149, 100));
    EXPECT_TRUE(red(100, 76));
    EXPECT_TRUE(red(100, 124));
    EXPECT_FALSE(red(100, 73));
    EXPECT_FALSE(red(100, 127));
    EXPECT_FALSE(red(48, 100));

    // The blank form shows no picture.
    const QString blank = print(text, 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("127"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                      blank, png}),
        0);
    EXPECT_EQ(QImage(png + QStringLiteral(".png")).pixelColor(int(100 * dotsPerMm), int(100 * dotsPerMm)), Qt::white);
}

// A text longer than its box is made smaller, on one line or broken into several, and
// every word of it stays inside the box.
TEST_F(ReportEngineTest, ALongTextStaysInsideItsBox)
{
    const QString remark = QStringLiteral(
        "INSTALACIÓN DE ENLACE CON CAJA GENERAL DE PROTECCIÓN EN FACHADA Y CONTADOR EN MÓDULO EXTERIOR");
    struct Case {
        const char* fit;
        QRectF box;
        bool severalLines;
    };
    for (const Case& c : {Case{"shrink", QRectF(20, 20, 40, 6), false}, Case{"wrap", QRectF(20, 20, 40, 20), true},
             Case{"wrap", QRectF(20, 20, 30, 4), true}}) {
        SCOPED_TRACE(std::string(c.fit) + " " + std::to_string(c.box.height()));
        const QString text = QStringLiteral("page portrait\ntext %1 %2 %3 %4 \"%5\" fit=%6 align=center\n")
                                 .arg(c.box.x())
                                 .arg(c.box.y())
                                 .arg(c.box.width())
                                 .arg(c.box.height())
                                 .arg(remark, QLatin1String(c.fit));
        const std::vector<Word> words = pdfWords(print(text, 0));
        EXPECT_EQ(wordsIn(words, c.box).join(u' '), remark);
        std::set<int> lines;
        for (const Word& w : words)
            lines.insert(int(w.box.center().y() * 10));
        EXPECT_EQ(lines.size() > 1, c.severalLines);
    }
    // What fits is not made smaller.
    QPdfWriter writer(m_out.filePath(QStringLiteral("size.pdf")));
    QPainter painter(&writer);
    const FontSpec font{QStringLiteral("f"), QStringLiteral("Arial"), 10, false, false};
    EXPECT_EQ(drawFittedText(painter, QRectF(0, 0, 100, 10), QStringLiteral("CORTO"), font, Align::Left, VAlign::Middle,
                  Fit::Shrink, 10),
        10);
    EXPECT_LT(
        drawFittedText(painter, QRectF(0, 0, 10, 10), remark, font, Align::Left, VAlign::Middle, Fit::Shrink, 10), 2);
}

TEST(ReportTemplateReader, RefusesDamagedTemplatesWithTheirLineAndReason)
{
    const QString query = QStringLiteral("query q SELECT NombreTitular FROM Instalaciones WHERE idInstalacion = ?\n");
    struct Case {
        QString text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {QString(), 0, "no tiene ninguna página"},
        {QStringLiteral("# only a comment\n"), 0, "no tiene ninguna página"},
        {QStringLiteral("page portrait\nbox 1 2 3\n"), 2, "necesita cuatro medidas"},
        {QStringLiteral("page portrait\nbox 1 2 x 4\n"), 2, "el ancho no es un número"},
        {QStringLiteral("page portrait\nbox 1 2 -3 4\n"), 2, "fuera de los límites"},
        {QStringLiteral("page portrait\nbox 1 2 nan 4\n"), 2, "no es un número"},
        {QStringLiteral("page sideways\n"), 1, "la orientación «sideways»"},
        {QStringLiteral("box 1 2 3 4\n"), 1, "fuera de una página"},
        {QStringLiteral("page portrait\ncircle 1 2 3 4\n"), 2, "la palabra «circle» no se conoce"},
        {QStringLiteral("page portrait\ntext 1 2 3 4 \"sin cerrar\n"), 2, "no se cierra"},
        {QStringLiteral("page portrait\ntext 1 2 3 4 sin comillas\n"), 2, "entre comillas"},
        {QStringLiteral("page portrait\ntext 1 2 3 4 \"a\\qb\"\n"), 2, "la secuencia «\\q»"},
        {QStringLiteral("page portrait\ntext 1 2 3 4 \"a\" font=big\n"), 2, "la fuente «big» no está declarada"},
        {QStringLiteral("page portrait\ntext 1 2 3 4 \"a\" align=justify\n"), 2, "la alineación «justify»"},
        {QStringLiteral("page portrait\ntext 1 2 3 4 \"a\" fit=grow\n"), 2, "el ajuste «grow»"},
        {QStringLiteral("page portrait\ntext 1 2 3 4 \"a\" date\n"), 2, "la opción «date» no vale aquí"},
        {QStringLiteral("page portrait\nfield 1 2 3 4 q.Nombre\n"), 2, "la consulta «q» no está declarada"},
        {QStringLiteral("data\npage portrait\n"), 1, "«data» necesita un nombre"},
        {QStringLiteral("data d SELECT 1\npage portrait\n"), 1, "«data» necesita un nombre"},
        {QStringLiteral("data \"d\"\npage portrait\n"), 1, "«data» necesita un nombre"},
        {query + QStringLiteral("data q\npage portrait\n"), 2, "la consulta «q» ya está declarada"},
        {query + QStringLiteral("page portrait\nfield 1 2 3 4 NombreTitular\n"), 3, "consulta.columna"},
        {query + QStringLiteral("page portrait\nfield 1 2 3 4 q.NombreTitular number=0,00\n"), 3,
            "el formato de número «0,00»"},
        {query + QStringLiteral("page portrait\nfield 1 2 3 4 q.NombreTitular number=0 date\n"), 3, "se contradice"},
        {query + query, 2, "la consulta «q» ya está declarada"},
        {QStringLiteral("font f \"Arial\" 500\n"), 1, "el tamaño de la fuente está fuera de los límites"},
        {QStringLiteral("font f \"Arial\" 10 heavy\n"), 1, "el estilo de fuente «heavy»"},
        {QStringLiteral("font f Arial 10\n"), 1, "la familia entre comillas"},
        {query + QStringLiteral("page portrait\nband q top=10 height=5 rows=2\nbox 0 0 1 1\n"), 3,
            "la banda no se cierra"},
        {query + QStringLiteral("page portrait\nband q top=10 height=5 rows=2.5\nend\n"), 3, "entero"},
        {query + QStringLiteral("page portrait\nband q top=10 height=5\nend\n"), 3, "«band» necesita"},
        {query + QStringLiteral("page portrait\nband q top=1 height=5 rows=2\nband q top=1 height=5 rows=2\n"), 4,
            "una banda dentro de otra"},
        {query + QStringLiteral("page portrait\nband q top=1 height=5 rows=2\npagenumber 0 0 9 9\nend\n"), 4,
            "número de página no puede ir en una banda"},
        {QStringLiteral("page portrait\nend\n"), 2, "«end» sin banda"},
        {QStringLiteral("page portrait\nbox 1 2 3 4\x01\n"), 2, "carácter de control"},
        {QStringLiteral("page portrait\r\n\r\nbox 1 2 3 4 width=20\r\n"), 3, "el grosor está fuera de los límites"},
        // Queries: read-only, one statement, the key bound.
        {QStringLiteral("query q DELETE FROM Instalaciones WHERE idInstalacion = ?\n"), 1,
            "solo se admiten consultas SELECT"},
        {QStringLiteral("query q UPDATE Instalaciones SET NombreTitular = 'X' WHERE idInstalacion = ?\n"), 1,
            "solo se admiten consultas SELECT"},
        {QStringLiteral("query q SELECTED FROM x WHERE a = ?\n"), 1, "solo se admiten consultas SELECT"},
        {QStringLiteral("query q SELECT 1 WHERE 1 = ?; DROP TABLE Instalaciones\n"), 1, "una sola, sin «;»"},
        {QStringLiteral("query q SELECT * FROM Instalaciones\n"), 1, "no toma la clave"},
        {QStringLiteral("query q SELECT * FROM Instalaciones WHERE idInstalacion = 3\n"), 1, "no toma la clave"},
        {QStringLiteral("query q SELECT * FROM Instalaciones WHERE idInstalacion = :id\n"), 1, "«:id» no se conoce"},
        {QStringLiteral("query q SELECT * FROM Instalaciones WHERE idInstalacion = ?1\n"), 1, "numerados"},
        {QStringLiteral("query q SELECT 'a WHERE idInstalacion = ?\n"), 1, "no se cierran"},
        {QStringLiteral("query q SELECT 1 WHERE 1 = ? -- ; DROP\n"), 1, "comentario «--»"},
        {QStringLiteral("query q\n"), 1, "la consulta está vacía"},
        // What a filled document leaves out.
        {query + QStringLiteral("page portrait\nstrip q.A top=10\n"), 3, "«strip» necesita"},
        {query + QStringLiteral("page portrait\nstrip r top=10 height=5\n"), 3, "la consulta «r» no está declarada"},
        {query + QStringLiteral("page portrait\nstrip q.A|| top=10 height=5\n"), 3, "la condición «q.A||»"},
        {query + QStringLiteral("page portrait\nstrip q top=10 height=0\n"), 3, "height está fuera de los límites"},
        {QStringLiteral("strip q top=10 height=5\n"), 1, "una franja fuera de una página"},
        {query + QStringLiteral("page portrait\nband q top=1 height=5 rows=2\nstrip q top=1 height=5\n"), 4,
            "una franja dentro de una banda"},
        {query + QStringLiteral("page portrait when=z\n"), 2, "la consulta «z» no está declarada"},
        {query + QStringLiteral("page portrait if=q\n"), 2, "la opción «if=q» no vale aquí"},
        {query + QStringLiteral("page portrait\nband q top=1 height=5 rows=2 shrink shrink\n"), 3, "«band» necesita"},
        {query + QStringLiteral("page portrait\nband q top=1 height=5 shrink\nend\n"), 3, "«band» necesita"},
        {QStringLiteral("page portrait\nbox 1 2 3 4 fixed=yes\n"), 2, "la opción «fixed=yes» no vale aquí"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString description = refusal(c.text);
        ASSERT_FALSE(description.isEmpty());
        EXPECT_TRUE(description.startsWith(QStringLiteral("La plantilla de documento «dañada.txt» no es válida: ")))
            << description.toStdString();
        if (c.line > 0)
            EXPECT_TRUE(description.contains(QStringLiteral(": línea %1: ").arg(c.line))) << description.toStdString();
        else
            EXPECT_FALSE(description.contains(QStringLiteral("línea"))) << description.toStdString();
        EXPECT_TRUE(description.contains(QString::fromUtf8(c.reason))) << description.toStdString();
    }
}

// A filled document leaves out what holds no data and moves what follows up; the blank form
// keeps everything in its place.
TEST_F(ReportEngineTest, AFilledDocumentLeavesOutWhatHoldsNoDataAndTheBlankFormKeepsIt)
{
    const QByteArray text = QByteArrayLiteral(
        "query inst SELECT NombreTitular, Observaciones, SumNormal, '0' AS Cero, '  ' AS Blancos FROM Instalaciones "
        "WHERE idInstalacion = :key\n"
        "data rows\n"
        "data none\n"
        "page portrait\n"
        "text 20 20 100 8 \"CABECERA\"\n"
        "text 20 30 100 8 \"SIN DATOS\"\n"
        "strip inst.Cero|inst.Blancos|none top=30 height=10\n"
        "text 20 40 100 8 \"CON DATOS\"\n"
        "strip none|inst.SumNormal top=40 height=10\n"
        "band rows top=50 height=10 rows=4 shrink\n"
        "  field 20 0 100 8 rows.Tramo\n"
        "end\n"
        "text 20 90 100 8 \"DEBAJO\"\n"
        "text 20 280 100 8 \"PIE\" fixed\n"
        "page portrait when=none|inst.Cero\n"
        "text 20 20 100 8 \"VACIA\"\n"
        "page portrait when=rows\n"
        "text 20 20 100 8 \"LLENA\"\n");
    const ReportTemplate report = readTemplate(QStringLiteral("huecos.txt"), text);
    // The writer keeps every new word.
    const QString written = writeTemplate(report);
    EXPECT_EQ(writeTemplate(readTemplate(QStringLiteral("huecos.txt"), written.toUtf8())), written);
    for (const char* line : {"strip inst.Cero|inst.Blancos|none top=30 height=10", "page portrait when=none|inst.Cero",
             "band rows top=50 height=10 rows=4 shrink"})
        EXPECT_TRUE(written.split(u'\n').contains(QString::fromLatin1(line))) << line;
    EXPECT_TRUE(written.contains(QStringLiteral("\"PIE\" align=left valign=middle fit=shrink fixed")));

    const QStringList columns{QStringLiteral("Tramo")};
    const TemplateData data{
        {QStringLiteral("rows"), givenRows(columns, {{QStringLiteral("UNO")}, {QStringLiteral("DOS")}})},
        {QStringLiteral("none"), givenRows(columns, {})}};
    const qint32 key = addInstallation(QStringLiteral("GARCIA"));
    const auto printed = [&](qint32 k) {
        const QString path = m_out.filePath(QStringLiteral("huecos%1.pdf").arg(k));
        QPdfWriter writer(path);
        ReportDocument::fill(report, db(), k, {}, data).print(writer);
        return path;
    };

    // Filled: the strip of a 0, blanks and no rows is left out and what follows moves up
    // 10 mm; the band prints its two rows and what follows it moves up by its two empty
    // slots; the footer stays; the page without data is not printed.
    EXPECT_EQ(ReportDocument::fill(report, db(), key, {}, data).pageCount(), 2);
    std::vector<Word> words = pdfWords(printed(key));
    EXPECT_EQ(texts(words, 1), (QStringList{"CABECERA", "CON", "DATOS", "UNO", "DOS", "DEBAJO", "PIE"}));
    EXPECT_EQ(wordsIn(words, QRectF(20, 30, 100, 8)).join(u' '), QStringLiteral("CON DATOS"));
    EXPECT_EQ(wordsIn(words, QRectF(20, 40, 100, 8)).join(u' '), QStringLiteral("UNO"));
    EXPECT_EQ(wordsIn(words, QRectF(20, 50, 100, 8)).join(u' '), QStringLiteral("DOS"));
    EXPECT_EQ(wordsIn(words, QRectF(20, 60, 100, 8)).join(u' '), QStringLiteral("DEBAJO"));
    EXPECT_EQ(wordsIn(words, QRectF(20, 280, 100, 8)).join(u' '), QStringLiteral("PIE"));
    EXPECT_EQ(texts(words, 2), QStringList{"LLENA"});

    // Blank: every part in its place, the band's empty slots drawn, every page printed.
    EXPECT_EQ(ReportDocument::fill(report, db(), 0, {}, data).pageCount(), 3);
    words = pdfWords(printed(0));
    EXPECT_EQ(wordsIn(words, QRectF(20, 30, 100, 8)).join(u' '), QStringLiteral("SIN DATOS"));
    EXPECT_EQ(wordsIn(words, QRectF(20, 40, 100, 8)).join(u' '), QStringLiteral("CON DATOS"));
    EXPECT_EQ(wordsIn(words, QRectF(20, 90, 100, 8)).join(u' '), QStringLiteral("DEBAJO"));
    EXPECT_EQ(texts(words, 2), QStringList{"VACIA"});

    // A condition naming a column its query lacks is refused with its line.
    const ReportTemplate wrong = readTemplate(QStringLiteral("huecos.txt"),
        QByteArrayLiteral("query inst SELECT NombreTitular FROM Instalaciones WHERE idInstalacion = :key\n"
                          "page portrait\nstrip inst.Falta top=1 height=2\n"));
    try {
        ReportDocument::fill(wrong, db(), key);
        ADD_FAILURE() << "a missing column was not refused";
    } catch (const errors::AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("línea 3: la consulta «inst» no tiene la columna «Falta»")))
            << e.description().toStdString();
    }
}

TEST(ReportTemplateReader, QuotedPartsOfAQueryAreNotParameters)
{
    EXPECT_EQ(checkQuery(QStringLiteral("SELECT ':x;' AS \"a?\" FROM t WHERE k = :key AND [b;] = ?")), QString());
    const PreparedQuery prepared
        = prepareQuery(QStringLiteral("SELECT ':key' FROM t WHERE k = :key OR j = ? OR :keys"));
    EXPECT_EQ(prepared.sql, QStringLiteral("SELECT ':key' FROM t WHERE k = ? OR j = ? OR :keys"));
    EXPECT_EQ(prepared.parameters, 2);
}

TEST(ReportTemplateReader, WritesWhatItReadsAndReadsItBackAlike)
{
    const ReportTemplate first = readTemplate(QStringLiteral("c"), kCertificate.toUtf8());
    ASSERT_EQ(first.pages.size(), 1u);
    EXPECT_EQ(first.pages[0].items.size(), 15u);
    const Item& potencia = first.pages[0].items[8];
    EXPECT_EQ(potencia.kind, ItemKind::Field);
    EXPECT_EQ(potencia.format, ValueFormat::Number);
    EXPECT_EQ(potencia.pattern, QStringLiteral("#0.00"));
    EXPECT_EQ(potencia.align, Align::Right);
    EXPECT_EQ(potencia.line, 15);
    const QString written = writeTemplate(first);
    EXPECT_EQ(writeTemplate(readTemplate(QStringLiteral("c"), written.toUtf8())), written);

    ReportTemplate odd = first;
    odd.pages[0].items[0].text = QStringLiteral("comillas \" barra \\ salto\nfin\ttab");
    odd.pages[0].items[1].x = 0.1 + 0.2;
    const ReportTemplate back = readTemplate(QStringLiteral("c"), writeTemplate(odd).toUtf8());
    EXPECT_EQ(back.pages[0].items[0].text, odd.pages[0].items[0].text);
    EXPECT_EQ(back.pages[0].items[1].x, 0.1 + 0.2);
}

TEST_F(ReportEngineTest, AColumnItsQueryDoesNotGiveIsRefusedWhenItRuns)
{
    const QString text = QStringLiteral("query inst SELECT NombreTitular FROM Instalaciones WHERE idInstalacion = ?\n"
                                        "page portrait\n"
                                        "field 1 1 50 5 inst.NombreTitular\n"
                                        "field 1 10 50 5 inst.Apodo\n");
    const ReportTemplate report = readTemplate(QStringLiteral("cert.txt"), text.toUtf8());
    try {
        ReportDocument::fill(report, db(), 0);
        FAIL() << "filled";
    } catch (const errors::AppError& e) {
        EXPECT_EQ(e.description(),
            QStringLiteral("La plantilla de documento «cert.txt» no es válida: línea 4: la consulta «inst» no tiene la "
                           "columna «Apodo»."));
    }
    const ReportTemplate unknownTable = readTemplate(
        QStringLiteral("cert.txt"), "query inst SELECT x FROM NoSuchTable WHERE idInstalacion = ?\npage portrait\n");
    try {
        ReportDocument::fill(unknownTable, db(), 0);
        FAIL() << "filled";
    } catch (const errors::AppError& e) {
        EXPECT_TRUE(e.description().startsWith(QStringLiteral(
            "La plantilla de documento «cert.txt» no es válida: línea 1: la consulta «inst» no se puede ejecutar: ")))
            << e.description().toStdString();
    }
}

// A model made in code gets the same guard as a text: nothing but a SELECT is run.
TEST_F(ReportEngineTest, AQueryThatIsNotASelectIsNeverRun)
{
    const qint32 key = addInstallation(QStringLiteral("ANA"));
    ReportTemplate report = readTemplate(QStringLiteral("m"), "page portrait\n");
    report.queries.push_back(
        {QStringLiteral("q"), QStringLiteral("DELETE FROM Instalaciones WHERE idInstalacion = ?"), 7});
    EXPECT_THROW(ReportDocument::fill(report, db(), key), errors::AppError);
    QSqlQuery q = sql(QStringLiteral("SELECT count(*) FROM Instalaciones WHERE idInstalacion = ?"), {key});
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 1);
}

// Values the caller gives the literal texts: a name it gives, one it does not, and texts
// that only look like a variable.
TEST(ReportValues, VariablesOfTheLiteralTexts)
{
    const TemplateVariables variables{{QStringLiteral("departamento"), QStringLiteral("Departamento de Industria")},
        {QStringLiteral("n"), QStringLiteral("${n}")}};
    const struct {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"${departamento}", "Departamento de Industria"},
        {"Ante el ${departamento}.", "Ante el Departamento de Industria."},
        {"${desconocida}|", "|"},
        {"${n}${n}", "${n}${n}"}, // a value is not expanded again
        {"$ {departamento} ${} $departamento {departamento", "$ {departamento} ${} $departamento {departamento"},
        {"Precio: 5 $", "Precio: 5 $"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandVariables(QString::fromUtf8(c.text), variables), QString::fromUtf8(c.expanded)) << c.text;
}

TEST_F(ReportEngineTest, ALiteralTextPrintsTheCallersVariables)
{
    const ReportTemplate report = readTemplate(QStringLiteral("cabecera.txt"),
        QByteArrayLiteral("page portrait\ntext 20 20 170 10 \"${departamento}\"\ntext 20 40 170 10 \"${otra} fin\"\n"));
    const QString path = m_out.filePath(QStringLiteral("variables.pdf"));
    {
        QPdfWriter writer(path);
        renderReport(
            report, db(), 0, writer, {{QStringLiteral("departamento"), QStringLiteral("SAILA / DEPARTAMENTO")}});
    }
    const std::vector<Word> words = pdfWords(path);
    EXPECT_EQ(wordsIn(words, QRectF(20, 20, 170, 10)).join(u' '), QStringLiteral("SAILA / DEPARTAMENTO"));
    EXPECT_EQ(wordsIn(words, QRectF(20, 40, 170, 10)).join(u' '), QStringLiteral("fin"));
}

TEST(ReportValues, YesNoValuesOfTheDatabase)
{
    for (const QVariant& yes : {QVariant(1), QVariant(-1), QVariant(true), QVariant(QStringLiteral("Sí")),
             QVariant(QStringLiteral("true")), QVariant(QStringLiteral("1"))})
        EXPECT_TRUE(isYes(yes)) << yes.toString().toStdString();
    for (const QVariant& no : {QVariant(), QVariant(0), QVariant(false), QVariant(QStringLiteral("")),
             QVariant(QStringLiteral("No")), QVariant(QStringLiteral("0"))})
        EXPECT_FALSE(isYes(no)) << no.toString().toStdString();
}

} // namespace

namespace {

// Rows the program gives a template's `data` declaration.

} // namespace

TEST_F(ReportEngineTest, DataTheProgramGivesFillsFieldsAndBandsLikeAQuery)
{
    const QByteArray text = QByteArrayLiteral("data calc\n"
                                              "page portrait\n"
                                              "band calc top=20 height=10 rows=2\n"
                                              "  field 20 0 100 8 calc.Tramo\n"
                                              "  field 130 0 40 8 calc.Valor number=#0.00\n"
                                              "end\n");
    const ReportTemplate report = readTemplate(QStringLiteral("anexo.txt"), text);
    EXPECT_EQ(writeTemplate(readTemplate(QStringLiteral("anexo.txt"), writeTemplate(report).toUtf8())),
        writeTemplate(report));
    EXPECT_TRUE(writeTemplate(report).split(u'\n').contains(QStringLiteral("data calc")));
    const TemplateData data{{QStringLiteral("calc"),
        givenRows({QStringLiteral("Tramo"), QStringLiteral("Valor")},
            {{QStringLiteral("Acometida"), 1.5}, {QStringLiteral("Circuito 1"), 2.25},
                {QStringLiteral("Circuito 2"), 3}})}};
    const qint32 key = addInstallation(QStringLiteral("GARCIA"));

    const ReportDocument filled = ReportDocument::fill(report, db(), key, {}, data);
    EXPECT_EQ(filled.pageCount(), 2); // three rows, two a page
    const QString path = m_out.filePath(QStringLiteral("anexo.pdf"));
    {
        QPdfWriter writer(path);
        filled.print(writer);
    }
    const std::vector<Word> words = pdfWords(path);
    EXPECT_EQ(wordsIn(words, QRectF(20, 30, 100, 8)).join(u' '), QStringLiteral("Circuito 1"));
    EXPECT_EQ(wordsIn(words, QRectF(130, 30, 40, 8)).join(u' '), QStringLiteral("2,25"));
    EXPECT_EQ(wordsIn(words, QRectF(20, 20, 100, 8), 2).join(u' '), QStringLiteral("Circuito 2"));

    // The blank form takes the columns and none of the rows.
    EXPECT_EQ(ReportDocument::fill(report, db(), 0, {}, data).pageCount(), 1);
    EXPECT_TRUE(ReportDocument::fill(report, db(), 0, {}, data).result(QStringLiteral("calc")).rows.empty());
}

TEST_F(ReportEngineTest, DataTheProgramDoesNotGiveOrAColumnItLacksIsRefusedWithItsLine)
{
    const ReportTemplate report = readTemplate(QStringLiteral("anexo.txt"),
        QByteArrayLiteral("# annex\ndata calc\npage portrait\nfield 20 20 100 8 calc.Tramo\n"));
    const struct {
        TemplateData data;
        const char* reason;
    } cases[] = {
        {{}, "línea 2: el programa no da los datos «calc»"},
        {{{QStringLiteral("otra"), givenRows({QStringLiteral("Tramo")}, {})}}, "línea 2: el programa no da los datos"},
        {{{QStringLiteral("calc"), givenRows({QStringLiteral("Valor")}, {{1}})}},
            "línea 4: la consulta «calc» no tiene la columna «Tramo»"},
    };
    for (const auto& c : cases) {
        try {
            ReportDocument::fill(report, db(), 0, {}, c.data);
            ADD_FAILURE() << c.reason;
        } catch (const errors::AppError& e) {
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.reason))) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("«anexo.txt»"))) << e.description().toStdString();
        }
    }
}
