// Start to main window shown, on an application folder already in use, and on a first
// start that seeds a new folder and builds its database.

#include "support/BenchSupport.h"

#include "app/mdiBT.h"
#include "session/SharedState.h"

#include <QDir>

namespace {

void showMainWindow(const QString& folder)
{
    app::CommandLine commandLine;
    commandLine.folder = folder;
    auto window = app::Main(commandLine);
    QCoreApplication::processEvents();
    benchmark::DoNotOptimize(window.get());
}

void BM_StartExistingFolder(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/app");
    session::prepareApplicationFolder(folder, session::deliveredDataFolder());
    for (auto _ : state)
        showMainWindow(folder);
}
BENCHMARK(BM_StartExistingFolder)->Unit(benchmark::kMillisecond);

void BM_FirstStartSeedsFolder(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        state.ResumeTiming();
        showMainWindow(dir.path() + QStringLiteral("/app"));
        state.PauseTiming();
        session::shared().connection().close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStartSeedsFolder)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
