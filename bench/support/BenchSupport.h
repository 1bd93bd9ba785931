#pragma once

// What every benchmark program shares: the application set up as at start-up, message
// boxes answered without waiting, and a fresh application folder with the full
// reference data.

#include "QuietMessages.h"
#include "app/Startup.h"
#include "common/ApplicationFolder.h"
#include "common/SharedState.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

// A new application folder inside dir, in use by the shared state.
inline QString freshApplicationFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.path() + QStringLiteral("/app");
    common::useApplicationFolder(folder);
    common::prepareApplicationFolder(folder, common::deliveredDataFolder());
    return folder;
}

// The main of a benchmark program; atEnd runs before the application object goes.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& atEnd = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    app::setUpApplication(application);
    QuietMessages::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (atEnd)
        atEnd();
    benchmark::Shutdown();
    return 0;
}
