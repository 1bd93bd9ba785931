// The installation list window opened and filled with 10,000 installations, beside the
// list query alone on the same file.

#include "support/BenchSupport.h"
#include "support/RawSql.h"

#include "app/mdiBT.h"
#include "common/SharedState.h"
#include "storage/Connection.h"

#include <QDate>
#include <QMdiArea>

namespace {

struct Fixture {
    QTemporaryDir dir;

    Fixture()
    {
        freshApplicationFolder(dir);
        storage::Connection& db = common::shared().connection();
        storage::Transaction t(db);
        for (int i = 0; i < 10000; ++i)
            storage::runQuery(db,
                QStringLiteral("INSERT INTO Instalaciones (NombreTitular, Apellido1, Apellido2, "
                               "Emplazamiento, Portal, Piso, Puerta, LocalidadInstalacion, "
                               "TerritorioInstalacion, Fecha) VALUES (?, 'URIBE', 'ZUBIA', ?, '12', "
                               "'3', 'IZDA', 'VITORIA-GASTEIZ', 'Araba/Álava', ?)"),
                {QStringLiteral("TITULAR %1").arg(i), QStringLiteral("CALLE MAYOR %1").arg(i % 300),
                    QDate(2020, 1, 1).addDays(i % 2000).toString(Qt::ISODate)});
        t.commit();
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ListOf10000Installations(benchmark::State& state)
{
    fixture();
    app::mdiBT window;
    window.resize(1280, 900);
    window.show();
    for (auto _ : state) {
        window.trigger(QStringLiteral("mnuLoc"));
        QCoreApplication::processEvents(); // laid out and painted
        state.PauseTiming();
        window.workspace()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListOf10000Installations)->Unit(benchmark::kMillisecond);

// The list query, every row and every cell read.
void BM_ListOf10000Installations_RawSql(benchmark::State& state)
{
    fixture();
    QSqlQuery list = rawsql::prepared(rawsql::database(),
        QStringLiteral(
            "SELECT idInstalacion, "
            "COALESCE(NombreTitular, '') || ' ' || COALESCE(Apellido1, '') || ' ' || COALESCE(Apellido2, ''), "
            "COALESCE(Emplazamiento, '') || ' ' || COALESCE(Portal, '') || ' ' || COALESCE(Bis, '') || ' ' || "
            "COALESCE(Escalera, '') || ' ' || COALESCE(Piso, '') || ' ' || COALESCE(Puerta, ''), "
            "LocalidadInstalacion, TerritorioInstalacion, Fecha "
            "FROM Instalaciones ORDER BY Fecha DESC, idInstalacion"));
    int rows = 0;
    for (auto _ : state)
        rows = rawsql::readAll(list);
    if (rows != 10000)
        state.SkipWithError("the list did not give 10,000 installations");
}
BENCHMARK(BM_ListOf10000Installations_RawSql)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
