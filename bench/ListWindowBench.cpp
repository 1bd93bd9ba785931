// The installation list window opened and filled with 10,000 installations, beside the
// list query alone on the same file; then a filter typed into it and its columns sorted.

#include "support/BenchSupport.h"
#include "support/RawSql.h"

#include "app/mdiBT.h"
#include "records/InstallationListing.h"
#include "session/SharedState.h"
#include "storage/Connection.h"

#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>

namespace {

struct Fixture {
    QTemporaryDir dir;

    Fixture()
    {
        freshApplicationFolder(dir);
        storage::Connection& db = session::shared().connection();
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

// Folding the rows for the filter, as the window does when it is filled.
void BM_ListOf10000Installations_FoldedForTheFilter(benchmark::State& state)
{
    fixture();
    const std::vector<records::InstallationListRow> rows = records::listInstallations(session::shared().connection());
    for (auto _ : state) {
        records::InstallationListing listing;
        listing.setRows(rows);
        benchmark::DoNotOptimize(listing.shownCount());
    }
}
BENCHMARK(BM_ListOf10000Installations_FoldedForTheFilter)->Unit(benchmark::kMillisecond);

// A holder's surname and a street typed one key at a time into the open list, each key
// shown, and the box emptied again.
void BM_TypingAFilterIn10000Installations(benchmark::State& state)
{
    fixture();
    app::mdiBT window;
    window.resize(1280, 900);
    window.show();
    window.trigger(QStringLiteral("mnuLoc"));
    QCoreApplication::processEvents();
    QLineEdit* box = window.listWindow()->filterBox();
    const QString typed = QStringLiteral("zubía mayor 12");
    for (auto _ : state) {
        for (qsizetype n = 1; n <= typed.size(); ++n) {
            box->setText(typed.left(n));
            QCoreApplication::processEvents();
        }
        box->clear();
        QCoreApplication::processEvents();
    }
    if (window.listWindow()->model()->rowCount() != 10000)
        state.SkipWithError("the emptied box did not show every installation");
    // Seconds per key, shown with an SI prefix ("3.4m" is 3.4 ms).
    state.counters["per_key"] = benchmark::Counter(
        double(typed.size() + 1), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TypingAFilterIn10000Installations)->Unit(benchmark::kMillisecond);

// A heading clicked twice (ascending, descending) for the holder, the site and the date.
void BM_SortingTheListOf10000Installations(benchmark::State& state)
{
    fixture();
    app::mdiBT window;
    window.resize(1280, 900);
    window.show();
    window.trigger(QStringLiteral("mnuLoc"));
    QCoreApplication::processEvents();
    QTableView* grid = window.listWindow()->grid();
    for (auto _ : state) {
        for (const int column : {records::kListHolder, records::kListSite, records::kListDate}) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                grid->sortByColumn(column, order);
                QCoreApplication::processEvents();
            }
        }
    }
    state.counters["per_sort"]
        = benchmark::Counter(6.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SortingTheListOf10000Installations)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
