#include "SchemaUpgrade.h"

#include "Connection.h"
#include "errors/AppError.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

namespace storage {

namespace {

const SchemaUpgradeStep* stepFrom(const std::vector<SchemaUpgradeStep>& steps, int version)
{
    for (const SchemaUpgradeStep& step : steps)
        if (step.from == version)
            return &step;
    return nullptr;
}

// The reference database, attached by the step from the previous major version, let go
// once the transaction has ended.
void detachReference(Connection& connection)
{
    QSqlQuery attached = runQuery(connection, QStringLiteral("PRAGMA database_list"));
    bool found = false;
    while (attached.next())
        found |= attached.value(1).toString() == QLatin1String("referencia");
    attached.finish();
    if (found)
        runQuery(connection, QStringLiteral("DETACH DATABASE referencia"));
}

void stamp(Connection& connection, int version)
{
    // A pragma takes no bound values; the version is a number of our own.
    runQuery(connection, QStringLiteral("PRAGMA user_version = %1").arg(version));
}

} // namespace

int schemaVersion(Connection& connection)
{
    QSqlQuery q = runQuery(connection, QStringLiteral("PRAGMA user_version"));
    return q.next() ? q.value(0).toInt() : 0;
}

void upgradeFromPreviousMajor(Connection& connection, const SchemaUpgradeContext& context)
{
    const auto type = [](const char* table, const char* column) {
        const Table* t = findTable(QString::fromLatin1(table));
        for (const Column& c : t->columns)
            if (c.name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return sqlType(c.type);
        throw errors::AppError(errors::kInternalError,
            QStringLiteral("La columna %1.%2 no está en el esquema.").arg(QLatin1String(table), QLatin1String(column)));
    };
    const auto addColumns = [&](const char* table, std::initializer_list<const char*> columns) {
        for (const char* column : columns)
            runQuery(connection,
                QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3")
                    .arg(QLatin1String(table), QLatin1String(column), type(table, column)));
    };
    // The company's update bookkeeping and filing address: the first update file is then
    // 00001.txt and lines from 1 December 2005 on are applied.
    addColumns("Empresa", {"FechaActualizacion", "UltimaActualizacion", "DireccionWeb"});
    runQuery(connection, QStringLiteral("UPDATE Empresa SET FechaActualizacion = '2005-12-01'"));
    runQuery(connection, QStringLiteral("UPDATE Empresa SET UltimaActualizacion = '00000'"));
    runQuery(connection, QStringLiteral("UPDATE Empresa SET DireccionWeb = ?"), {context.filingAddress});
    addColumns("Empleados", {"Nif"});
    // A column of some version-2 databases, no longer used.
    // (Each read is ended before the schema changes: an open read locks its table.)
    const auto exists = [&](const QString& sql, const QVariantList& values) {
        QSqlQuery q = runQuery(connection, sql, values);
        const bool found = q.next();
        q.finish();
        return found;
    };
    if (exists(QStringLiteral("SELECT 1 FROM pragma_table_info('Instalaciones') WHERE lower(name) = ?"),
            {QStringLiteral("forzarmemoriakj")}))
        runQuery(connection, QStringLiteral("ALTER TABLE Instalaciones DROP COLUMN ForzarMemoriaKJ"));
    addColumns("Instalaciones",
        {"PortalTit", "CODPROVTIT", "CODPROVINS", "CODMUNITIT", "CODLOCALTIT", "CODMUNIINS", "CODLOCALINS",
            "CODSUMINISTRADORA", "CodigoUso", "IdCalle1", "IdCalle2"});
    addColumns("Memoria",
        {"OtraMemoPor", "OtraPtaTierra", "OtroPuntoConexion", "OtroTipoLGA", "OtroTipoAcom", "Recuadro",
            "CircuitoGIF"});

    // The reference tables, from the reference database.
    if (!QFileInfo(context.referenceDatabase).isFile())
        throw errors::AppError(errors::kFileError,
            QStringLiteral("No se encuentra la base de datos de referencia \"%1\", con la que se actualizan las "
                           "tablas de datos de la versión anterior.")
                .arg(QDir::toNativeSeparators(context.referenceDatabase)));
    runQuery(connection, QStringLiteral("ATTACH DATABASE ? AS referencia"), {context.referenceDatabase});
    for (const char* name :
        {"LOCALIDAD", "MUNICIPIO", "PROVINCIA", "SUMINISTRADORA", "CALLES", "TiposInstalacion", "Usos"}) {
        const Table* table = findTable(QString::fromLatin1(name));
        if (!exists(QStringLiteral("SELECT 1 FROM referencia.sqlite_master WHERE type = 'table' AND name = ?"),
                {table->name}))
            continue; // a table the reference database lacks is not copied
        runQuery(connection, QStringLiteral("DROP TABLE IF EXISTS main.\"%1\"").arg(table->name));
        runQuery(connection, createTableSql(*table, kSchemaVersion));
        int n = 0;
        for (const QString& index : table->indexes)
            runQuery(connection,
                QStringLiteral("CREATE INDEX \"ix_%1_%2\" ON \"%1\" (%3)").arg(table->name).arg(++n).arg(index));
        runQuery(
            connection, QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM referencia.\"%1\"").arg(table->name));
    }
}

const std::vector<SchemaUpgradeStep>& schemaUpgradeSteps()
{
    static const std::vector<SchemaUpgradeStep> steps = {
        // The first builds of this program stamped 1 on a database that already had the
        // schema of 3: only the stamp changes.
        {kFirstBuildsStamp, kFirstBuildsSchema, [](Connection&, const SchemaUpgradeContext&) {}},
        // A database of the previous major version of the program.
        {kPreviousMajorSchemaVersion, 3, upgradeFromPreviousMajor},
    };
    return steps;
}

namespace {

// The steps and the stamp, in one transaction: a failure rolls everything back.
SchemaUpgradeResult upgradeInTransaction(
    Connection& connection, const SchemaUpgradeContext& context, const std::vector<SchemaUpgradeStep>& steps)
{
    Transaction transaction(connection);
    SchemaUpgradeResult result;
    result.found = schemaVersion(connection);
    if (result.found > kSchemaVersion)
        throw errors::AppError(errors::kDatabaseError,
            QStringLiteral("La base de datos \"%1\" es de una versión más reciente del programa (versión de "
                           "esquema %2; este programa trabaja con la %3). Instale una versión del programa "
                           "que la admita.")
                .arg(QDir::toNativeSeparators(connection.filePath()))
                .arg(result.found)
                .arg(kSchemaVersion));

    result.reached = result.found;
    while (result.reached < kSchemaVersion) {
        const SchemaUpgradeStep* step = stepFrom(steps, result.reached);
        if (!step || !step->run)
            break;
        if (step->from == kPreviousMajorSchemaVersion && !context.upgradePreviousMajor)
            break;
        if (step->to <= step->from || step->to > kSchemaVersion)
            throw errors::AppError(errors::kInternalError,
                QStringLiteral("El paso de actualización del esquema %1 a %2 no es válido.")
                    .arg(step->from)
                    .arg(step->to));
        step->run(connection, context);
        result.reached = step->to;
    }
    if (result.reached != result.found)
        stamp(connection, result.reached);
    transaction.commit();
    return result;
}

} // namespace

SchemaUpgradeResult upgradeSchema(
    Connection& connection, const SchemaUpgradeContext& context, const std::vector<SchemaUpgradeStep>& steps)
{
    SchemaUpgradeResult result;
    try {
        result = upgradeInTransaction(connection, context, steps);
    } catch (...) {
        detachReference(connection);
        throw;
    }
    detachReference(connection);
    return result;
}

} // namespace storage
