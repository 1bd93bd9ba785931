#include "SchemaUpgrade.h"

#include "Connection.h"
#include "errors/AppError.h"

#include <QDir>

namespace storage {

namespace {

const SchemaUpgradeStep* stepFrom(const std::vector<SchemaUpgradeStep>& steps, int version)
{
    for (const SchemaUpgradeStep& step : steps)
        if (step.from == version)
            return &step;
    return nullptr;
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

const std::vector<SchemaUpgradeStep>& schemaUpgradeSteps()
{
    static const std::vector<SchemaUpgradeStep> steps = {
        // The first builds of this program stamped 1 on a database that already had the
        // schema of 3: only the stamp changes.
        {kFirstBuildsStamp, kFirstBuildsSchema, [](Connection&) {}},
        // A database of the previous major version of the program. Its step is to add what
        // version 3 brought (the tables and columns marked since 3 in Schema.cpp, the
        // removal of Instalaciones.ForzarMemoriaKJ where present, the company row's update
        // bookkeeping and filing address) and the delivered reference tables. Until it is
        // written here, such a database is left at 2.
        {kPreviousMajorSchemaVersion, 3, nullptr},
    };
    return steps;
}

SchemaUpgradeResult upgradeSchema(Connection& connection, const std::vector<SchemaUpgradeStep>& steps)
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
        if (step->to <= step->from || step->to > kSchemaVersion)
            throw errors::AppError(errors::kInternalError,
                QStringLiteral("El paso de actualización del esquema %1 a %2 no es válido.")
                    .arg(step->from)
                    .arg(step->to));
        step->run(connection);
        result.reached = step->to;
    }
    if (result.reached != result.found)
        stamp(connection, result.reached);
    transaction.commit();
    return result;
}

} // namespace storage
