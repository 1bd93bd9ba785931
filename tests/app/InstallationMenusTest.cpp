#include "app/mdiBT.h"
#include "records/InstallationLifecycle.h"
#include "records/ui/frmInstalaciones.h"
#include "schematic/DrawingExport.h"
#include "schematic/SchematicStore.h"
#include "schematic/ui/SchematicTab.h"
#include "session/SharedState.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testing_support::AppFolderTest;

namespace {

class InstallationMenusTest : public AppFolderTest {
protected:
    InstallationMenusTest() { prepareFolder(); }

    static storage::Connection& db() { return session::shared().connection(); }

    static qint32 insert(const QString& holder, const QString& site, const QString& date)
    {
        auto q = storage::conectar(db(),
            "INSERT INTO Instalaciones (NombreTitular, Apellido1, Apellido2, Emplazamiento, "
            "Portal, Bis, Escalera, Piso, Puerta, LocalidadInstalacion, TerritorioInstalacion, "
            "Fecha) VALUES (?, 'URIBE', NULL, ?, '12', NULL, 'A', '3', 'IZ', 'BILBAO', "
            "'Bizkaia', ?)",
            {holder, site, date.isEmpty() ? QVariant() : QVariant(date)});
        return q.lastInsertId().toInt();
    }
    static int count(const char* table, qint32 key)
    {
        auto q = storage::conectar(db(),
            QStringLiteral("SELECT count(*) FROM %1 WHERE idInstalacion = ?").arg(QString::fromLatin1(table)), {key});
        q.next();
        return q.value(0).toInt();
    }
    // One installation with a row in every table and a schematic.
    qint32 complete()
    {
        const qint32 key = insert("ANA", "CALLE MAYOR", "2026-03-01");
        storage::conectar(db(), "INSERT INTO Memoria (idInstalacion, MemoPor, CircuitoJPG) VALUES (?, 'NU', ?)",
            {key, QByteArray("BM\x01\x02", 4)});
        for (int line = 1; line <= 3; ++line)
            storage::conectar(
                db(), "INSERT INTO pisos (idInstalacion, Idfila, Celda1) VALUES (?, ?, 'P')", {key, line});
        storage::conectar(db(), "INSERT INTO Cargas (idinstalacion, C1, Total) VALUES (?, 'ALUMBRADO', '3450')", {key});
        for (int block = 1; block <= 4; ++block)
            storage::conectar(db(),
                "INSERT INTO CuadroResumen (idInstalacion, Bloque, Pagina, Descripcion) "
                "VALUES (?, ?, 1, 'C')",
                {key, block});
        QDir().mkpath(folder() + "/Circuitos");
        for (const char* ext : {".cad", ".bmp", ".gif"}) {
            QFile f(records::schematicFile(folder(), key, QString::fromLatin1(ext)));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("dibujo");
        }
        return key;
    }
    bool enabled(const char* name) const { return m_window.isMenuEnabled(QString::fromLatin1(name)); }

    app::mdiBT m_window;
};

TEST_F(InstallationMenusTest, TheListShowsEveryInstallationNewestFirst)
{
    const qint32 older = insert("ANA", "CALLE MAYOR", "2025-12-01");
    const qint32 tieA = insert("BEÑAT", "PLAZA", "2026-03-01");
    const qint32 tieB = insert("CARMEN", "PASEO", "2026-03-01");
    const qint32 undated = insert("DANI", "RONDA", "");

    m_window.trigger("mnuLoc");
    records::frmLista* list = m_window.listWindow();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Listado de Instalaciones");
    const auto* model = list->model();
    ASSERT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->rowAt(0)->key, tieA); // equal dates keep the order they were stored in
    EXPECT_EQ(model->rowAt(1)->key, tieB);
    EXPECT_EQ(model->rowAt(2)->key, older);
    EXPECT_EQ(model->rowAt(3)->key, undated);
    const QStringList cells = {model->data(model->index(0, 1), Qt::DisplayRole).toString(),
        model->data(model->index(0, 2), Qt::DisplayRole).toString(),
        model->data(model->index(0, 3), Qt::DisplayRole).toString(),
        model->data(model->index(0, 4), Qt::DisplayRole).toString(),
        model->data(model->index(0, 5), Qt::DisplayRole).toString()};
    EXPECT_EQ(cells, (QStringList{"BEÑAT URIBE ", "PLAZA 12  A 3 IZ", "BILBAO", "Bizkaia", "01/03/2026"}));
    EXPECT_EQ(model->data(model->index(3, 5), Qt::DisplayRole).toString(), "");
    EXPECT_TRUE(list->grid()->isColumnHidden(0));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Emplazamiento de la Instalación");
    EXPECT_EQ(model->data(model->index(0, 5), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
}

TEST_F(InstallationMenusTest, SelectingARowMakesItTheCurrentInstallation)
{
    const qint32 key = insert("ANA", "CALLE MAYOR", "2026-01-01");
    m_window.trigger("mnuLoc");
    records::frmLista* list = m_window.listWindow();
    list->cmdModificar_Click();
    EXPECT_EQ(session::shared().CurrentInstallationId, key);
    EXPECT_EQ(m_window.caption(), "Zerariredevuz OV v3.1.0 - CALLE MAYOR 12 A 3 IZ");
    for (const char* menu : {"mnuacciones", "mnuImprimir", "mnudoc"})
        EXPECT_TRUE(enabled(menu)) << menu;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_window.listWindow(), nullptr); // closed
}

TEST_F(InstallationMenusTest, ADoubleClickOnARowSelectsIt)
{
    insert("ANA", "CALLE MAYOR", "2026-01-01");
    const qint32 second = insert("BEÑAT", "PLAZA", "2025-01-01");
    m_window.resize(1200, 800);
    m_window.show();
    m_window.trigger("mnuLoc");
    records::frmLista* list = m_window.listWindow();
    QTableView* grid = list->grid();
    const QPoint cell = grid->visualRect(list->model()->index(1, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(session::shared().CurrentInstallationId, second);
    EXPECT_EQ(m_window.caption(), "Zerariredevuz OV v3.1.0 - PLAZA 12 A 3 IZ");
}

TEST_F(InstallationMenusTest, AnEmptyListHasOneEmptyRowAndSelectingItChangesNothing)
{
    session::shared().CurrentInstallationId = 0;
    m_window.trigger("mnuLoc");
    records::frmLista* list = m_window.listWindow();
    EXPECT_EQ(list->model()->rowCount(), 1);
    EXPECT_EQ(list->model()->data(list->model()->index(0, 1), Qt::DisplayRole).toString(), "");
    list->cmdModificar_Click();
    EXPECT_EQ(session::shared().CurrentInstallationId, 0);
    EXPECT_FALSE(enabled("mnuacciones"));
    EXPECT_EQ(m_window.caption(), "Zerariredevuz OV v.3.1.0");
    EXPECT_NE(m_window.listWindow(), nullptr);
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(InstallationMenusTest, CopyCopiesEveryRowAndTheDrawingUnderANewKey)
{
    const qint32 key = complete();
    session::shared().CurrentInstallationId = key;
    services().messages().answerNext(platform::Answer::Yes);
    m_window.trigger("mnucopiar");

    const qint32 copy = session::shared().CurrentInstallationId;
    ASSERT_NE(copy, key);
    ASSERT_NE(copy, 0);
    auto site = storage::conectar(
        db(), "SELECT Emplazamiento, NombreTitular FROM Instalaciones WHERE idInstalacion = ?", {copy});
    ASSERT_TRUE(site.next());
    EXPECT_EQ(site.value(0).toString(), "Copia de CALLE MAYOR");
    EXPECT_EQ(site.value(1).toString(), "ANA");
    EXPECT_EQ(m_window.caption(), "Zerariredevuz OV - Copia de CALLE MAYOR 12 A 3 IZ");
    EXPECT_EQ(count("Memoria", copy), 1);
    EXPECT_EQ(count("pisos", copy), 3);
    EXPECT_EQ(count("Cargas", copy), 1);
    EXPECT_EQ(count("CuadroResumen", copy), 4);
    EXPECT_EQ(count("pisos", key), 3); // the original keeps its own
    auto picture = storage::conectar(db(), "SELECT CircuitoJPG FROM Memoria WHERE idInstalacion = ?", {copy});
    ASSERT_TRUE(picture.next());
    EXPECT_EQ(picture.value(0).toByteArray(), QByteArray("BM\x01\x02", 4));
    EXPECT_TRUE(QFile::exists(records::schematicFile(folder(), copy, ".cad")));

    ASSERT_EQ(messages().shown().size(), 2u);
    EXPECT_EQ(messages().shown()[0].title, "Confirmar acción");
    EXPECT_EQ(messages().shown()[1].text, "Se ha efectuado la copia de los datos correctamente.");
    EXPECT_EQ(messages().shown()[1].title, "Acción realizada");
    EXPECT_EQ(messages().shown()[1].icon, platform::Icon::Information);
}

TEST_F(InstallationMenusTest, ACopyThatFailsHalfwayLeavesNoHalfCopiedInstallation)
{
    const qint32 key = complete();
    storage::conectar(db(), "CREATE TRIGGER falla BEFORE INSERT ON Cargas BEGIN SELECT RAISE(ABORT, 'sin sitio'); END");
    session::shared().CurrentInstallationId = key;
    services().messages().answerNext(platform::Answer::Yes);
    m_window.trigger("mnucopiar");

    EXPECT_EQ(session::shared().CurrentInstallationId, key);
    auto q = storage::conectar(db(), "SELECT count(*) FROM Instalaciones");
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 1);
    auto memories = storage::conectar(db(), "SELECT count(*) FROM Memoria");
    memories.next();
    EXPECT_EQ(memories.value(0).toInt(), 1);
    QFile log(folder() + "/ErrorBT");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("Procedimiento: mnucopiar_Click"));
}

TEST_F(InstallationMenusTest, DeleteRemovesEveryRowAndTheSchematicFiles)
{
    const qint32 key = complete();
    ui_common::enableInstallationMenus();
    session::shared().CurrentInstallationId = key;
    services().messages().answerNext(platform::Answer::Yes);
    m_window.trigger("mnuEliminar");

    for (const char* table : {"Instalaciones", "Memoria", "pisos", "Cargas", "CuadroResumen"})
        EXPECT_EQ(count(table, key), 0) << table;
    for (const char* ext : {".cad", ".bmp", ".gif"})
        EXPECT_FALSE(QFile::exists(records::schematicFile(folder(), key, QString::fromLatin1(ext)))) << ext;
    EXPECT_EQ(session::shared().CurrentInstallationId, 0);
    EXPECT_EQ(m_window.caption(), "Zerariredevuz OV");
    EXPECT_FALSE(enabled("mnuacciones"));
    EXPECT_FALSE(enabled("mnuImprimir"));
    EXPECT_TRUE(enabled("mnudoc"));
    ASSERT_EQ(messages().shown().size(), 2u);
    const auto& question = messages().shown()[0];
    EXPECT_EQ(question.text, "¿Está seguro de eliminar permantemente la información de la Instalación seleccionada?");
    EXPECT_EQ(question.icon, platform::Icon::Critical);
    EXPECT_EQ(question.defaultAnswer, platform::Answer::No);
    EXPECT_EQ(messages().shown()[1].text, "Se ha borrado toda la información de la Instalación seleccionada.");
}

TEST_F(InstallationMenusTest, AnsweringNoToCopyOrDeleteChangesNothing)
{
    const qint32 key = complete();
    ui_common::enableInstallationMenus();
    session::shared().CurrentInstallationId = key;
    m_window.trigger("mnuEliminar"); // Enter: the default No
    services().messages().answerNext(platform::Answer::No);
    m_window.trigger("mnucopiar");
    EXPECT_EQ(count("Instalaciones", key), 1);
    EXPECT_EQ(count("pisos", key), 3);
    auto q = storage::conectar(db(), "SELECT count(*) FROM Instalaciones");
    q.next();
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_TRUE(QFile::exists(records::schematicFile(folder(), key, ".cad")));
    EXPECT_EQ(session::shared().CurrentInstallationId, key);
    EXPECT_TRUE(enabled("mnuacciones"));
}

TEST_F(InstallationMenusTest, NewOpensAnEmptyWindowAndModifyLoadsTheCurrentOne)
{
    const qint32 key = insert("ANA", "CALLE MAYOR", "2026-01-01");
    session::shared().CurrentInstallationId = key;
    m_window.trigger("mnuNueva");
    records::frmInstalaciones* window = m_window.installationWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(session::shared().CurrentInstallationId, 0);
    EXPECT_EQ(m_window.caption(), "Zerariredevuz OV");
    EXPECT_FALSE(session::shared().RecordChanged);
    EXPECT_TRUE(window->swCargado && window->swCargado2 && window->swCargado3 && window->swCargado4
        && window->swCargado5 && window->swCargado6);
    EXPECT_FALSE(window->memoryTabsShown());
    EXPECT_EQ(window->fieldText(1), "");

    session::shared().CurrentInstallationId = key;
    m_window.trigger("mnuModificar");
    EXPECT_EQ(m_window.installationWindow(), window); // the same window
    EXPECT_EQ(window->fieldText(1), "ANA");
    EXPECT_EQ(window->fieldText(12), "CALLE MAYOR");
    EXPECT_EQ(window->lblIdInstal(), QString::number(key));
    EXPECT_FALSE(session::shared().LoadingRecord);
    EXPECT_TRUE(session::shared().RecordChanged); // an installation just opened counts as changed
}

// New keeps the fields of the installation shown, to store them as a new one; its schematic
// stays with the installation it belongs to.
TEST_F(InstallationMenusTest, NewOnAnOpenWindowLeavesTheSchematicBehind)
{
    const qint32 key = insert("ANA", "CALLE MAYOR", "2026-01-01");
    schematic::Drawing drawing;
    drawing.AddLine(10, 10, 190, 190);
    schematic::ExportBitmap(drawing, folder() + "/picture.bmp");
    storage::conectar(db(), "INSERT INTO Memoria (idInstalacion, CircuitoJPG) VALUES (?, ?)",
        {key, schematic::Foto::PutImageInField(folder() + "/picture.bmp")});
    session::shared().CurrentInstallationId = key;
    m_window.trigger("mnuModificar");
    records::frmInstalaciones* window = m_window.installationWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->schematicTab()->installationKey(), key);
    ASSERT_FALSE(window->schematicTab()->picture().isNull());

    m_window.trigger("mnuNueva");
    ASSERT_EQ(m_window.installationWindow(), window);
    EXPECT_EQ(window->fieldText(1), "ANA");
    EXPECT_EQ(window->schematicTab()->installationKey(), 0);
    EXPECT_TRUE(window->schematicTab()->picture().isNull());
    EXPECT_TRUE(window->schematicTab()->cmdCrear->isEnabled());
    EXPECT_FALSE(window->schematicTab()->cmdEditar->isEnabled());
}

} // namespace
