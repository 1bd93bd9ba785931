#pragma once

// What every benchmark program shares: the application set up as at start-up, message
// boxes answered without waiting, and a fresh application folder with the full
// reference data.

#include "QuietMessages.h"
#include "app/Startup.h"
#include "common/Deployment.h"
#include "session/ApplicationFolder.h"
#include "session/SharedState.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>

// A new application folder inside dir, in use by the shared state. With
// PARVENZA_BENCH_SERVER ("host:port" of a PostgreSQL server whose user PARVENZA_BENCH_USER
// may create databases) its database is a new one on that server, as an office has it.
inline QString freshApplicationFolder(const QTemporaryDir& dir)
{
    const QString folder = dir.path() + QStringLiteral("/app");
    if (const QString server = qEnvironmentVariable("PARVENZA_BENCH_SERVER"); !server.isEmpty()) {
        QDir().mkpath(folder);
        const QString ini = folder + u'/' + QString::fromLatin1(common::kDeploymentFileName);
        QFile::copy(session::deliveredDataFolder() + u'/' + QString::fromLatin1(common::kDeploymentFileName), ini);
        QFile::setPermissions(ini, QFile::permissions(ini) | QFileDevice::WriteOwner);
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("BaseDatos/Motor"), QStringLiteral("postgresql"));
        settings.setValue(QStringLiteral("BaseDatos/Servidor"), server.section(u':', 0, 0));
        settings.setValue(QStringLiteral("BaseDatos/Puerto"), server.section(u':', 1, 1));
        settings.setValue(QStringLiteral("BaseDatos/Base"),
            QStringLiteral("banco_%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QDateTime::currentMSecsSinceEpoch()));
        settings.setValue(QStringLiteral("BaseDatos/Usuario"),
            qEnvironmentVariable("PARVENZA_BENCH_USER", QStringLiteral("parvenza")));
    }
    session::useApplicationFolder(folder);
    const session::FolderPreparation prepared
        = session::prepareApplicationFolder(folder, session::deliveredDataFolder());
    if (prepared.database == session::DatabaseOutcome::Unusable)
        qFatal("the benchmark's database cannot be used: %s", qPrintable(prepared.found.finding));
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
