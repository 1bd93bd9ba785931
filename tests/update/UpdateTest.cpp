#include "platform/desktop/Desktop.h"
#include "session/SharedState.h"
#include "storage/Catalog.h"
#include "storage/Connection.h"
#include "support/LoopbackServer.h"
#include "support/TempAppFolder.h"
#include "ui_common/MainShell.h"
#include "update/UpdateRun.h"
#include "update/ui/frmAviso.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using testing_support::httpResponse;
using testing_support::LoopbackServer;
using update::CounterRow;
using update::Operation;

QString deliveredSet()
{
    return QStringLiteral(PARVENZA_UPDATE_FILES);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class UpdateTest : public testing_support::AppFolderTest {
protected:
    UpdateTest() { prepareFolder(); }

    static storage::Connection& db() { return session::shared().connection(); }
    static QSqlQuery sql(const QString& text, const QVariantList& values = {})
    {
        return storage::runQuery(db(), text, values);
    }
    static QVariant value(const QString& text, const QVariantList& values = {})
    {
        QSqlQuery q = sql(text, values);
        return q.next() ? q.value(0) : QVariant();
    }
    static int count(const QString& text, const QVariantList& values = {}) { return value(text, values).toInt(); }

    QString temporal() const { return QDir(folder()).filePath(QStringLiteral("Temporal")); }
    // An update file with these lines in the Temporal folder.
    QString pending(const QString& name, const QStringList& lines) const
    {
        QDir().mkpath(temporal());
        const QString path = QDir(temporal()).filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        return path;
    }
    // The delivered update set served at /tablas/ from the first file on.
    void serveDeliveredSet(LoopbackServer& server, int from = 1)
    {
        for (const QString& name : QDir(deliveredSet()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            if (name.left(5).toInt() >= from)
                server.answer("/tablas/" + name.toLatin1(),
                    httpResponse(200, "OK", fileBytes(QDir(deliveredSet()).filePath(name))));
    }
    static int counter(const update::Counters& c, CounterRow row, Operation op)
    {
        return c[std::size_t(row)][std::size_t(op)];
    }
};

TEST_F(UpdateTest, DownloadStartsAfterTheLastAppliedFileAndSaysWhenNothingIsNew)
{
    sql(QStringLiteral("UPDATE Empresa SET UltimaActualizacion = '41'"));
    EXPECT_EQ(update::firstPendingNumber(db()), 42);
    sql(QStringLiteral("UPDATE Empresa SET UltimaActualizacion = NULL"));
    EXPECT_EQ(update::firstPendingNumber(db()), 1);
    // The start number is an ordinary integer: 32767 + 1 is just the next file.
    sql(QStringLiteral("UPDATE Empresa SET UltimaActualizacion = '32767'"));
    EXPECT_EQ(update::firstPendingNumber(db()), 32768);

    sql(QStringLiteral("UPDATE Empresa SET UltimaActualizacion = '41'"));
    LoopbackServer server;
    platform::HttpDownloader downloader(5000);
    update::frmAviso window;
    EXPECT_FALSE(window.download(downloader, server.url(QStringLiteral("/tablas/"))));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].startsWith("GET /tablas/00042.txt "));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Información actualizada"));
    EXPECT_EQ(messages().shown()[0].text,
        QStringLiteral("Su sistema está actualizado con los ficheros de la Web. No hace falta que se descargue nada."));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(QDir(temporal()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT UltimaActualizacion FROM Empresa")).toString(), QStringLiteral("41"));
}

TEST_F(UpdateTest, ThreeFilesCountedTheFourthEndsTheDownloadAndTheWindowWaits)
{
    LoopbackServer server;
    serveDeliveredSet(server);
    platform::HttpDownloader downloader(5000);
    QList<int> counts;
    EXPECT_EQ(update::downloadUpdates(downloader, server.url(QStringLiteral("/tablas/")), temporal(), 1,
                  [&](const QString& name, int n) {
                      if (!name.isEmpty())
                          counts << n;
                  }),
        3);
    EXPECT_EQ(counts, (QList<int>{1, 2, 3}));
    EXPECT_EQ(server.requests().size(), 4); // 00004.txt was asked for and is not there
    EXPECT_EQ(QDir(temporal()).entryList({"*.txt"}, QDir::Files, QDir::Name),
        (QStringList{"00001.txt", "00002.txt", "00003.txt"}));

    for (const QString& name : QDir(temporal()).entryList(QDir::Files))
        QFile::remove(QDir(temporal()).filePath(name));
    update::frmAviso window;
    EXPECT_FALSE(window.OKButton->isEnabled());
    EXPECT_EQ(window.height(), ui_common::twipsToPixels(3100, &window));
    ASSERT_TRUE(window.download(downloader, server.url(QStringLiteral("/tablas/"))));
    EXPECT_EQ(window.filesDownloaded(), 3);
    EXPECT_TRUE(window.OKButton->isEnabled());
    EXPECT_EQ(window.OKButton->text(), QStringLiteral("&Aceptar"));
    EXPECT_EQ(window.lblFichero->text(), QStringLiteral("Actualizando fichero:"));
    EXPECT_TRUE(window.txtFichero->text().isEmpty());
    EXPECT_FALSE(window.lblDescargados->isVisible());
    EXPECT_FALSE(window.Timer1->isActive());
    EXPECT_EQ(window.lblExplicacion->text(),
        QStringLiteral("A continuación se actualizarán los datos descargados de la "
                       "Web. Pulse el botón 'Aceptar' para continuar con el proceso"));
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(UpdateTest, TheDeliveredSetIsAppliedCountedAndBookedAndItsFilesDeleted)
{
    LoopbackServer server;
    serveDeliveredSet(server);
    platform::HttpDownloader downloader(5000);
    update::frmAviso window;
    ASSERT_TRUE(window.download(downloader, server.url(QStringLiteral("/tablas/"))));
    window.OKButton_Click();

    const update::Counters& c = window.counters();
    EXPECT_EQ(counter(c, CounterRow::Streets, Operation::Add), 26);
    EXPECT_EQ(counter(c, CounterRow::Streets, Operation::Change), 1);
    EXPECT_EQ(counter(c, CounterRow::Streets, Operation::Delete), 1);
    EXPECT_EQ(counter(c, CounterRow::SupplyCompanies, Operation::Change), 1);
    EXPECT_EQ(counter(c, CounterRow::InstallationTypes, Operation::Add), 1);
    EXPECT_EQ(window.msfEstad->item(int(CounterRow::Streets), 1)->text(), QStringLiteral("26"));
    EXPECT_EQ(window.msfEstad->item(int(CounterRow::Streets), 0)->text(), QStringLiteral("Calles"));
    EXPECT_EQ(window.msfEstad->horizontalHeaderItem(3)->text(), QStringLiteral("Cambios"));

    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CALLES WHERE IdProvincia = 48 AND IdMunicipio = 44")), 25);
    EXPECT_EQ(value(QStringLiteral("SELECT Calle FROM CALLES WHERE IdProvincia = 48 AND IdMunicipio = 44 AND "
                                   "IdLocalidad = 1 AND IdCalle = 2"))
                  .toString(),
        QStringLiteral("CALLE TORRENE KALEA"));
    EXPECT_EQ(value(QStringLiteral("SELECT C8_SOCNOMBRE FROM SUMINISTRADORA WHERE C8_CODSUMPROV_CODSUMNUM = 'R1-302'"))
                  .toString(),
        QStringLiteral("ARAMAIOKO ARGINDAR BANATZAILEA S.A."));
    EXPECT_EQ(value(QStringLiteral("SELECT DESCRIPCION FROM Usos WHERE LETRAGRUPO = 'a' AND CODIGOTIPO = 1 AND "
                                   "CODIGOUSO = '9'"))
                  .toString(),
        QStringLiteral("Taller de reparación de vehículos"));
    EXPECT_EQ(value(QStringLiteral("SELECT UltimaActualizacion FROM Empresa")).toString(), QStringLiteral("00003"));
    EXPECT_EQ(value(QStringLiteral("SELECT FechaActualizacion FROM Empresa")).toDate(), QDate(2026, 12, 3));
    EXPECT_TRUE(QDir(temporal()).entryList(QDir::Files).isEmpty());

    EXPECT_EQ(window.OKButton->text(), QStringLiteral("&Salir"));
    EXPECT_TRUE(window.OKButton->isEnabled());
    EXPECT_EQ(window.ProgressBar1->value(), 100);
    EXPECT_EQ(window.height(), ui_common::twipsToPixels(5100, &window));
    EXPECT_EQ(window.lblExplicacion->text(), QStringLiteral("Se ha actualizado la información correctamente"));
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_TRUE(errorLog().isEmpty()) << errorLog().toStdString();
    window.OKButton_Click(); // "&Salir"
    EXPECT_FALSE(window.isVisible());
}

TEST_F(UpdateTest, TheRulesOfTheLines)
{
    sql(QStringLiteral("UPDATE Empresa SET FechaActualizacion = '2026-03-05'"));
    sql(QStringLiteral(
        "INSERT INTO SUMINISTRADORA (C8_CODSUMPROV_CODSUMNUM, C8_SOCNOMBRE) VALUES ('R1-900', 'VIEJA')"));
    const int types = count(QStringLiteral("SELECT count(*) FROM TiposInstalacion"));
    update::UpdateRun run(db());
    ASSERT_TRUE(run.procesar(pending(QStringLiteral("00001.txt"),
        {
            "4/3/2026,Calles,A,48,44,1,900,ANTERIOR A LA ULTIMA,CL", // before FechaActualizacion: skipped
            "5/3/2026,Calles,A,48,44,1,901,EL MISMO DIA,CL",
            "5/3/2026,Calles,A,48,44,1,902,CALLE UNO, DOS,CL", // the comma shifts the later fields
            "6/3/2026,Tipos,A,a,1,99,Industrias en general (nueva),0,20,1,,1,1,0,1",
            "6/3/2026,Suministradora,A,R1-900,NUEVA",
            ",,,sin tabla", // no table: not applied
            "6/3/2026,Categorias,B,1", // not in the table: reported, not counted
            "ayer,Calles,A,48,44,1,903,SIN FECHA,CL", // not a date: reported
            "7/3/2026,Calles,A,48,44,1,904,LA ULTIMA,CL",
        })));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CALLES WHERE IdCalle = 900")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CALLES WHERE IdCalle IN (901, 904)")), 2);
    QSqlQuery shifted = sql(QStringLiteral("SELECT Calle, Tipo FROM CALLES WHERE IdCalle = 902"));
    ASSERT_TRUE(shifted.next());
    EXPECT_EQ(shifted.value(0).toString(), QStringLiteral("CALLE UNO"));
    EXPECT_EQ(shifted.value(1).toString(), QStringLiteral(" DOS"));
    // "Tipos" over an existing type: one row, replaced, counted once.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM TiposInstalacion")), types);
    EXPECT_EQ(value(QStringLiteral("SELECT DESCRIPCION FROM TiposInstalacion WHERE LETRAGRUPO = 'a' AND CODIGOTIPO = "
                                   "'1'"))
                  .toString(),
        QStringLiteral("Industrias en general (nueva)"));
    EXPECT_EQ(value(QStringLiteral("SELECT typeof(NumeroTipo) FROM TiposInstalacion WHERE LETRAGRUPO = 'a' AND "
                                   "CODIGOTIPO = '1'"))
                  .toString(),
        QStringLiteral("integer"));
    // "Suministradora" keeps the old row.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM SUMINISTRADORA WHERE C8_CODSUMPROV_CODSUMNUM = 'R1-900'")), 2);

    const update::Counters& c = run.counters();
    EXPECT_EQ(counter(c, CounterRow::Streets, Operation::Add), 3);
    EXPECT_EQ(counter(c, CounterRow::InstallationTypes, Operation::Add), 1);
    EXPECT_EQ(counter(c, CounterRow::InstallationTypes, Operation::Delete), 0);
    EXPECT_EQ(counter(c, CounterRow::SupplyCompanies, Operation::Add), 1);
    EXPECT_EQ(run.UpdateDate, QDate(2026, 3, 7));
    // The two failing lines were each reported and shown.
    ASSERT_EQ(messages().shown().size(), 2u);
    EXPECT_TRUE(messages().shown()[0].text.contains(QStringLiteral("Categorias")))
        << messages().shown()[0].text.toStdString();
    EXPECT_TRUE(messages().shown()[1].text.contains(QStringLiteral("ayer")))
        << messages().shown()[1].text.toStdString();
    EXPECT_EQ(errorLog().count(QStringLiteral("Procedimiento: Actualizar\r\n")), 2);
}

TEST_F(UpdateTest, AFileThatFailsWholeIsUndoneAndStaysWithTheFollowingOnes)
{
    LoopbackServer server;
    const QString good = QStringLiteral("1/12/2026,Calles,A,48,44,1,1,CALLE BUENA,CL");
    QStringList sixteen = QString::fromLatin1("1/12/2026,Calles,A,48,44,1,2,X,CL,a,b,c,d,e,f,g").split(u',');
    ASSERT_EQ(sixteen.size(), 16);
    pending(QStringLiteral("00001.txt"), {good});
    pending(QStringLiteral("00002.txt"), {"2/12/2026,Calles,A,48,44,1,3,ANTES DEL FALLO,CL", sixteen.join(u',')});
    pending(QStringLiteral("00003.txt"), {"3/12/2026,Calles,A,48,44,1,4,DESPUES,CL"});
    update::UpdateRun run(db());
    EXPECT_EQ(run.applyFolder(temporal()), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CALLES WHERE IdMunicipio = 44")), 1); // only file 1
    EXPECT_EQ(QDir(temporal()).entryList({"*.txt"}, QDir::Files, QDir::Name), (QStringList{"00002.txt", "00003.txt"}));
    EXPECT_EQ(value(QStringLiteral("SELECT UltimaActualizacion FROM Empresa")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(value(QStringLiteral("SELECT FechaActualizacion FROM Empresa")).toDate(), QDate(2026, 12, 1));
    EXPECT_EQ(counter(run.counters(), CounterRow::Streets, Operation::Add), 1);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.contains(QStringLiteral("más de 15 campos")))
        << messages().shown()[0].text.toStdString();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Procedimiento: procesar\r\n")));

    // Applied in full once the file is mended.
    pending(QStringLiteral("00002.txt"), {"2/12/2026,Calles,A,48,44,1,3,ANTES DEL FALLO,CL"});
    update::UpdateRun again(db());
    EXPECT_EQ(again.applyFolder(temporal()), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CALLES WHERE IdMunicipio = 44")), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT UltimaActualizacion FROM Empresa")).toString(), QStringLiteral("00003"));

    // The window says when not every file could be applied.
    pending(QStringLiteral("00004.txt"), {sixteen.join(u',')});
    update::frmAviso window;
    server.answer("/tablas/00004.txt", httpResponse(200, "OK", sixteen.join(u',').toUtf8()));
    messages().clear();
    platform::HttpDownloader downloader(5000);
    ASSERT_TRUE(window.download(downloader, server.url(QStringLiteral("/tablas/"))));
    window.OKButton_Click();
    EXPECT_TRUE(
        window.lblExplicacion->text().startsWith(QStringLiteral("No se ha podido aplicar el fichero 00004.txt")))
        << window.lblExplicacion->text().toStdString();
}

TEST_F(UpdateTest, AServerThatStopsInTheMiddleOfAFileEndsTheDownloadWithoutAHalfFile)
{
    LoopbackServer server;
    serveDeliveredSet(server);
    // 00002.txt promises more than it sends and hangs up.
    server.answer(
        "/tablas/00002.txt", "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n2/12/2026,Calles");
    platform::HttpDownloader downloader(5000);
    EXPECT_EQ(update::downloadUpdates(downloader, server.url(QStringLiteral("/tablas/")), temporal(), 1, {}), 1);
    EXPECT_EQ(QDir(temporal()).entryList(QDir::Files | QDir::Hidden), QStringList{"00001.txt"});
}

TEST_F(UpdateTest, TheWindowHasNoCloseBoxAndEscapeDoesNotEndIt)
{
    update::frmAviso window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Actualización Web"));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    window.show();
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.msfEstad->columnCount(), 4);
    EXPECT_EQ(window.msfEstad->rowCount(), 6);
    EXPECT_EQ(window.msfEstad->columnWidth(0), ui_common::twipsToPixels(2500, &window));
    QStringList rows;
    for (int r = 0; r < 6; ++r)
        rows << window.msfEstad->item(r, 0)->text();
    EXPECT_EQ(rows,
        (QStringList{"Provincias", "Municipios", "Localidades", "Suministradoras", "Tipos Instalación", "Calles"}));
    EXPECT_EQ(window.msfEstad->item(0, 1)->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The bar moves by 5 every 200 ms and starts again at 100.
    window.ProgressBar1->setValue(95);
    window.Timer1->start();
    QTest::qWait(300);
    EXPECT_EQ(window.ProgressBar1->value(), 0);
}

TEST_F(UpdateTest, WithoutAConnectionTheMenuSaysSo)
{
    services().connection().online = false;
    update::mnuActualizacion_Click(nullptr);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].title, QStringLiteral("Sin Conexión Internet"));
    EXPECT_EQ(messages().shown()[0].text,
        QStringLiteral("Debe establecer la conexión con Internet antes de hacer la Actualización de datos."));
    ASSERT_EQ(services().connection().asked.size(), 1);
    EXPECT_EQ(services().connection().asked[0].host(), QStringLiteral("actualizaciones.invalid"));
}

} // namespace

namespace {

// Two workstations on one database, each with the files it downloaded in a folder of its own.
TEST_F(UpdateTest, TwoWorkstationsApplyAFileOnceAndOneAtATime)
{
    const QStringList street = {QStringLiteral("1/12/2026,Calles,A,48,44,1,1,CALLE COMPARTIDA,CL")};
    pending(QStringLiteral("00001.txt"), street);
    const QString otherTemporal = QDir(folder()).filePath(QStringLiteral("OtroPuesto"));
    QDir().mkpath(otherTemporal);
    QFile::copy(QDir(temporal()).filePath(QStringLiteral("00001.txt")), QDir(otherTemporal).filePath("00001.txt"));
    storage::Connection other(db().location());
    other.setBusyTimeoutMs(200);

    // While this workstation applies a file, the other one cannot: its file stays for later.
    {
        storage::Transaction applying(db());
        storage::lockUntilCommit(db(), storage::Lock::ReferenceUpdate);
        update::UpdateRun blocked(other);
        EXPECT_EQ(blocked.applyFolder(otherTemporal), 0);
        EXPECT_TRUE(QFile::exists(QDir(otherTemporal).filePath("00001.txt")));
    }
    messages().clear();

    update::UpdateRun here(db());
    EXPECT_EQ(here.applyFolder(temporal()), 1);
    EXPECT_EQ(counter(here.counters(), CounterRow::Streets, Operation::Add), 1);

    // The other one's copy of the same file is not applied again, and goes.
    update::UpdateRun there(other);
    EXPECT_EQ(there.applyFolder(otherTemporal), 1);
    EXPECT_EQ(counter(there.counters(), CounterRow::Streets, Operation::Add), 0);
    EXPECT_TRUE(QDir(otherTemporal).entryList({"*.txt"}, QDir::Files).isEmpty());
    EXPECT_EQ(value(QStringLiteral("SELECT UltimaActualizacion FROM Empresa")).toString(), QStringLiteral("00001"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CALLES WHERE IdMunicipio = 44")), 1);
    EXPECT_TRUE(messages().shown().empty());
}

} // namespace
