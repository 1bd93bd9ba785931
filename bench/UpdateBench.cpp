// Applying a reference-table update file of 100,000 new streets to the full reference data,
// and its baseline: the same DELETE and INSERT for every row, prepared once, in one
// transaction on the same file. Each iteration starts with none of the update's streets.

#include "support/BenchSupport.h"
#include "support/RawSql.h"

#include "session/SharedState.h"
#include "storage/Connection.h"
#include "update/UpdateRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>

namespace {

constexpr int kRows = 100000;
// Municipality 48/20: 100 localities (101 to 200) of 1,000 streets each.
constexpr int kProvince = 48, kMunicipality = 20, kFirstLocality = 101, kStreetsPerLocality = 1000;

struct Street {
    int locality;
    int street;
    QString name;
    QString type;
};

Street streetOf(int row)
{
    return {kFirstLocality + row / kStreetsPerLocality, 1 + row % kStreetsPerLocality,
        QStringLiteral("CALLE NÚÑEZ DE BALBOA %1").arg(row + 1),
        row % 3 == 0 ? QStringLiteral("AV") : QStringLiteral("CL")};
}

struct Fixture {
    QTemporaryDir dir;
    QString source; // the update file, written once
    QString target; // where each iteration applies it from (procesar deletes it)

    Fixture()
    {
        const QString folder = freshApplicationFolder(dir);
        source = dir.filePath(QStringLiteral("calles.txt"));
        target = QDir(folder).filePath(QStringLiteral("Temporal/00001.txt"));
        QDir().mkpath(QFileInfo(target).path());
        QByteArray text;
        for (int row = 0; row < kRows; ++row) {
            const Street s = streetOf(row);
            text += QStringLiteral("5/3/2026,Calles,A,%1,%2,%3,%4,%5,%6\r\n")
                        .arg(kProvince)
                        .arg(kMunicipality)
                        .arg(s.locality)
                        .arg(s.street)
                        .arg(s.name, s.type)
                        .toUtf8();
        }
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            qFatal("cannot write the update file");
    }

    // The streets of the update, none of them before an iteration.
    static int updateStreets()
    {
        QSqlQuery q = storage::runQuery(session::shared().connection(),
            QStringLiteral(
                "SELECT count(*) FROM CALLES WHERE IdProvincia = ? AND IdMunicipio = ? AND IdLocalidad >= ?"),
            {kProvince, kMunicipality, kFirstLocality});
        return q.next() ? q.value(0).toInt() : -1;
    }
    static void removeUpdateStreets()
    {
        storage::runQuery(session::shared().connection(),
            QStringLiteral("DELETE FROM CALLES WHERE IdProvincia = ? AND IdMunicipio = ? AND IdLocalidad >= ?"),
            {kProvince, kMunicipality, kFirstLocality});
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// The rows per second of the timed parts, as the benchmark's label.
void labelRowsPerSecond(benchmark::State& state, qint64 nanoseconds)
{
    if (nanoseconds > 0)
        state.SetLabel(QStringLiteral("%1 rows/s")
                           .arg(qRound64(double(state.iterations()) * kRows * 1e9 / double(nanoseconds)))
                           .toStdString());
}

void BM_ApplyCallesUpdate100k(benchmark::State& state)
{
    Fixture& f = fixture();
    storage::Connection& db = session::shared().connection();
    Fixture::removeUpdateStreets();
    qint64 timed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(f.target);
        if (!QFile::copy(f.source, f.target)) {
            state.SkipWithError("cannot copy the update file into place");
            break;
        }
        state.ResumeTiming();

        QElapsedTimer clock;
        clock.start();
        update::UpdateRun run(db);
        const bool applied = run.procesar(f.target);
        timed += clock.nsecsElapsed();

        state.PauseTiming();
        const int added = run.counters()[std::size_t(update::CounterRow::Streets)][std::size_t(update::Operation::Add)];
        const int stored = Fixture::updateStreets();
        Fixture::removeUpdateStreets();
        state.ResumeTiming();
        if (!applied || added != kRows || stored != kRows) {
            state.SkipWithError("the update was not applied whole");
            break;
        }
    }
    labelRowsPerSecond(state, timed);
}
BENCHMARK(BM_ApplyCallesUpdate100k)->Unit(benchmark::kMillisecond)->Iterations(5);

// What applying the file cannot do without: for every row, the DELETE of its key and the
// INSERT of the street, prepared once and bound per row, in one transaction. The rows' values
// are made before the timed loop; no file is read and no savepoint is taken.
void BM_ApplyCallesUpdate100k_RawSql(benchmark::State& state)
{
    fixture();
    QSqlDatabase db = rawsql::database();
    std::vector<QVariantList> keys, rows;
    keys.reserve(kRows);
    rows.reserve(kRows);
    for (int row = 0; row < kRows; ++row) {
        const Street s = streetOf(row);
        const QVariantList key = {qint64(kProvince), qint64(kMunicipality), qint64(s.locality), qint64(s.street)};
        keys.push_back(key);
        rows.push_back(key + QVariantList{s.name, s.type});
    }
    QSqlQuery remove = rawsql::prepared(db,
        QStringLiteral(
            "DELETE FROM CALLES WHERE IdProvincia = ? AND IdMunicipio = ? AND IdLocalidad = ? AND IdCalle = ?"));
    QSqlQuery insert = rawsql::prepared(db,
        QStringLiteral("INSERT INTO CALLES (IdProvincia, IdMunicipio, IdLocalidad, IdCalle, Calle, Tipo) VALUES (?, ?, "
                       "?, ?, ?, ?)"));

    Fixture::removeUpdateStreets();
    qint64 timed = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!db.transaction())
            qFatal("cannot begin: %s", qPrintable(db.lastError().text()));
        for (int row = 0; row < kRows; ++row) {
            rawsql::run(remove, keys[std::size_t(row)]);
            rawsql::run(insert, rows[std::size_t(row)]);
        }
        if (!db.commit())
            qFatal("cannot commit: %s", qPrintable(db.lastError().text()));
        timed += clock.nsecsElapsed();

        state.PauseTiming();
        const int stored = Fixture::updateStreets();
        Fixture::removeUpdateStreets();
        state.ResumeTiming();
        if (stored != kRows) {
            state.SkipWithError("the baseline did not store every street");
            break;
        }
    }
    labelRowsPerSecond(state, timed);
}
BENCHMARK(BM_ApplyCallesUpdate100k_RawSql)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
