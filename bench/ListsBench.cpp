// Refilling the installation window's address lists: the municipalities of the province
// with the most of them, and the streets of a locality with 5,000 streets.

#include "support/BenchSupport.h"

#include "records/ui/frmInstalaciones.h"
#include "session/SharedState.h"
#include "storage/Connection.h"

#include <QLineEdit>

#include <memory>

namespace {

struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<records::frmInstalaciones> window;
    int largestProvince = 0;

    Fixture()
    {
        freshApplicationFolder(dir);
        storage::Connection& db = session::shared().connection();
        {
            storage::Transaction t(db);
            for (int i = 1; i <= 5000; ++i)
                storage::runQuery(db,
                    QStringLiteral("INSERT INTO CALLES (IdProvincia, IdMunicipio, IdLocalidad, IdCalle, "
                                   "Calle, Tipo) VALUES (48, 20, 1, ?, ?, 'CL')"),
                    {i, QStringLiteral("CALLE NÚMERO %1").arg(i)});
            t.commit();
        }
        auto q = storage::runQuery(db,
            QStringLiteral("SELECT CODPROVINC FROM MUNICIPIO GROUP BY CODPROVINC "
                           "ORDER BY count(*) DESC LIMIT 1"));
        q.next();
        largestProvince = q.value(0).toInt();
        window = std::make_unique<records::frmInstalaciones>();
        window->Form_Load();
        window->setAllCascades(true);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_RefillMunicipalitiesOfLargestProvince(benchmark::State& state)
{
    Fixture& f = fixture();
    const int index = f.window->cmbTerrit->indexOfKey(f.largestProvince);
    for (auto _ : state) {
        f.window->cmbTerrit->choose(index);
        benchmark::DoNotOptimize(f.window->cmbMunicipio->count());
    }
    state.counters["entries"] = f.window->cmbMunicipio->count();
}
BENCHMARK(BM_RefillMunicipalitiesOfLargestProvince)->Unit(benchmark::kMillisecond);

void BM_RefillStreetsOfALocality(benchmark::State& state)
{
    Fixture& f = fixture();
    auto* w = f.window.get();
    w->cmbTerrit->choose(w->cmbTerrit->indexOfKey(48));
    w->cmbMunicipio->choose(w->cmbMunicipio->indexOfKey(20));
    const int locality = w->cmbLocal->indexOfKey(1);
    for (auto _ : state) {
        w->cmbLocal->choose(locality);
        benchmark::DoNotOptimize(w->cmbCalles1->count());
    }
    state.counters["entries"] = w->cmbCalles1->count();
}
BENCHMARK(BM_RefillStreetsOfALocality)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, [] { fixture().window.reset(); });
}
