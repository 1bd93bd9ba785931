#include "errors/AppError.h"
#include "platform/Services.h"
#include "records/InstallationStore.h"
#include "session/ApplicationFolder.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "storage/Schema.h"
#include "storage/SchemaUpgrade.h"
#include "support/PreviousVersionDatabase.h"
#include "support/TempAppFolder.h"
#include "update/UpdateRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

namespace {

QByteArray fileHash(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

QString versionSetting()
{
    return platform::services().settings().read(
        QStringLiteral("CorvaliaV3"), QStringLiteral("Registro"), QStringLiteral("Version"));
}

QSet<QString> columnsOf(storage::Connection& db, const QString& table)
{
    QSet<QString> names;
    QSqlQuery q = storage::runQuery(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table});
    while (q.next())
        names << q.value(0).toString().toLower();
    return names;
}

// Every row of a table, in a stable order, as one text.
QString tableText(storage::Connection& db, const QString& table)
{
    QStringList rows;
    QSqlQuery q = storage::runQuery(db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2, 3").arg(table));
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i)
            cells << q.value(i).toString();
        rows << cells.join(u'|');
    }
    return rows.join(u'\n');
}

const char* const kReferenceTables[]
    = {"LOCALIDAD", "MUNICIPIO", "PROVINCIA", "SUMINISTRADORA", "CALLES", "TiposInstalacion", "Usos"};

// A folder whose database is of the previous major version, on a machine where that version
// was installed.
class MigrationTest : public testing_support::AppFolderTest {
protected:
    QString database() const { return QDir(folder()).filePath(QStringLiteral("BD/Corvalia.db")); }
    QString reference() const { return QDir(folder()).filePath(QStringLiteral("BD/CorvaliaV3.db")); }

    void previousVersionFolder(bool marked = true)
    {
        testing_support::buildPreviousVersionDatabase(database());
        if (marked)
            testing_support::markPreviousVersionInstalled();
    }
    session::FolderPreparation start()
    {
        return session::prepareApplicationFolder(folder(), testing_support::sourceDataFolder());
    }
    static int stamp(const QString& path)
    {
        storage::Connection db(path);
        return storage::schemaVersion(db);
    }
};

TEST_F(MigrationTest, APreviousVersionDatabaseIsUpgradedInPlaceAndKeepsItsInstallations)
{
    previousVersionFolder();
    const session::FolderPreparation prepared = start();
    EXPECT_EQ(prepared.database, session::DatabaseOutcome::Kept);
    EXPECT_EQ(stamp(database()), storage::kSchemaVersion);
    EXPECT_EQ(versionSetting(), QStringLiteral("3.0.0"));
    EXPECT_TRUE(messages().shown().empty());

    storage::Connection db(database());
    QSqlQuery company = storage::runQuery(
        db, QStringLiteral("SELECT FechaActualizacion, UltimaActualizacion, DireccionWeb, NumeroEmpresa FROM Empresa"));
    ASSERT_TRUE(company.next());
    EXPECT_EQ(company.value(0).toDate(), QDate(2005, 12, 1));
    EXPECT_EQ(company.value(1).toString(), QStringLiteral("00000"));
    EXPECT_EQ(company.value(2).toString(), QStringLiteral("https://tramitacion.invalid/o35/o35RespTramitadoraServlet"));
    EXPECT_EQ(company.value(3).toString(), QStringLiteral("48/EIBT/0777"));
    EXPECT_EQ(update::firstPendingNumber(db), 1); // the first update then asks for 00001.txt

    // Every table and column of today's schema; the old column gone.
    for (const storage::Table& table : storage::schemaTables()) {
        const QSet<QString> present = columnsOf(db, table.name);
        for (const storage::Column& c : table.columns)
            EXPECT_TRUE(present.contains(c.name.toLower())) << table.name.toStdString() << "." << c.name.toStdString();
    }
    EXPECT_FALSE(columnsOf(db, QStringLiteral("Instalaciones")).contains(QStringLiteral("forzarmemoriakj")));
    // The reference tables are the reference database's.
    storage::Connection ref(reference());
    for (const char* table : kReferenceTables) {
        const QString name = QString::fromLatin1(table);
        EXPECT_EQ(tableText(db, name), tableText(ref, name)) << table;
    }
    // The installations are intact and open.
    QSqlQuery rows = storage::runQuery(db,
        QStringLiteral("SELECT NombreTitular, Emplazamiento, SumNormal, Fecha FROM "
                       "Instalaciones ORDER BY idInstalacion"));
    QStringList seen;
    while (rows.next())
        seen << QStringList{rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
            rows.value(3).toDate().toString(Qt::ISODate)}
                    .join(u'|');
    EXPECT_EQ(seen,
        (QStringList{"MIREN|CALLE ERRIBERA|5750|2005-06-14", "TALLERES|POLIGONO MAGDALENA 7|69000|2005-09-30",
            "COMUNIDAD SAN JUAN 5|CALLE SAN JUAN 5||2005-11-02"}));
    db.close();
    session::useApplicationFolder(folder());
    const std::optional<records::Installation> found = records::loadInstallation(session::shared().connection(), 1);
    ASSERT_TRUE(found.has_value());
    const records::Installation& loaded = *found;
    EXPECT_EQ(loaded.holder.name, QStringLiteral("MIREN"));
    EXPECT_TRUE(loaded.memoryStored);
    EXPECT_EQ(loaded.memory.description, QStringLiteral("Vivienda unifamiliar de grado básico."));
    EXPECT_EQ(loaded.memory.circuits.installations.front()[memory::circuits::col::Drop], QStringLiteral("1,2"));

    // The next start runs nothing more.
    const QByteArray upgraded = fileHash(database());
    start();
    EXPECT_EQ(fileHash(database()), upgraded);
}

TEST_F(MigrationTest, NothingRunsUnlessThisMachinesSettingsAskForIt)
{
    // A fresh folder of this version.
    prepareFolder();
    const QByteArray fresh = fileHash(database());
    start();
    EXPECT_EQ(fileHash(database()), fresh);
    EXPECT_TRUE(versionSetting().isEmpty());

    // A previous version's database on a machine that never had that version.
    previousVersionFolder(false);
    start();
    EXPECT_EQ(stamp(database()), storage::kPreviousMajorSchemaVersion);

    // ... and on one where this version recorded its upgrade already (also under the other
    // spelling of its name).
    testing_support::markPreviousVersionInstalled();
    for (const char* application : {"CorvaliaV3", "Corvaliav3"}) {
        platform::services().settings().write(QString::fromLatin1(application), QStringLiteral("Registro"),
            QStringLiteral("Version"), QStringLiteral("3.0.0"));
        start();
        EXPECT_EQ(stamp(database()), storage::kPreviousMajorSchemaVersion) << application;
        platform::services().settings().write(
            QString::fromLatin1(application), QStringLiteral("Registro"), QStringLiteral("Version"), QString());
    }
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(MigrationTest, AFailingStepLeavesTheFileAsItWasAndIsTriedAgainAtTheNextStart)
{
    previousVersionFolder();
    {
        // A column step 9 adds is there already: that step fails.
        storage::Connection db(database());
        storage::runQuery(db, QStringLiteral("ALTER TABLE Instalaciones ADD COLUMN PortalTit TEXT"));
    }
    const QByteArray before = fileHash(database());
    start();
    EXPECT_EQ(fileHash(database()), before);
    EXPECT_EQ(stamp(database()), storage::kPreviousMajorSchemaVersion);
    EXPECT_TRUE(versionSetting().isEmpty());
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.contains(QStringLiteral("PortalTit")))
        << messages().shown()[0].text.toStdString();
    EXPECT_TRUE(errorLog().contains(QStringLiteral("Procedimiento: ActualizarV3\r\n")));

    // Mended, the next start upgrades it.
    testing_support::buildPreviousVersionDatabase(database());
    messages().clear();
    start();
    EXPECT_EQ(stamp(database()), storage::kSchemaVersion);
    EXPECT_EQ(versionSetting(), QStringLiteral("3.0.0"));
}

TEST_F(MigrationTest, AMissingReferenceDatabaseIsReportedAndChangesNothing)
{
    testing_support::buildPreviousVersionDatabase(database());
    const QByteArray before = fileHash(database());
    storage::Connection db(database());
    storage::SchemaUpgradeContext context;
    context.upgradePreviousMajor = true;
    context.referenceDatabase = QDir(folder()).filePath(QStringLiteral("BD/NoEsta.db"));
    try {
        storage::upgradeSchema(db, context);
        ADD_FAILURE() << "upgraded without its reference database";
    } catch (const errors::AppError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("NoEsta.db"))) << e.description().toStdString();
    }
    EXPECT_EQ(storage::schemaVersion(db), storage::kPreviousMajorSchemaVersion);
    db.close();
    EXPECT_EQ(fileHash(database()), before);
}

} // namespace
