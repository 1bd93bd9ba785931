#pragma once

#include "ScriptedServices.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_support {

// A test in its own application folder, with its own settings and scripted services.
// The shared state points at the folder; the database is built only when asked.
// On the server engine (TestServer.h) the folder's database is one of its own on the server,
// dropped when the test ends; without a server named the test is skipped.
class AppFolderTest : public ::testing::Test {
protected:
    AppFolderTest();
    ~AppFolderTest() override;
    void SetUp() override;

    // Seeds the folder from the delivered data and builds its database. False when the test
    // is for the server engine and no server was named: SetUp skips it, so a constructor
    // stores nothing then.
    bool prepareFolder();
    // The database's name on the server; empty on SQLite.
    const QString& serverDatabaseName() const { return m_serverDatabase; }

    QString folder() const { return m_dir.path() + QStringLiteral("/app"); }
    QString databasePath() const;
    // The error log of the folder as text; empty when there is none.
    QString errorLog() const;
    // Fails unless the log holds a record of that module, operation and step, and no
    // message was shown.
    void expectLogged(const QString& module, const QString& operation, int step);
    ScriptedServices& services() { return *m_services; }
    ScriptedMessages& messages() { return m_services->messages(); }

private:
    QTemporaryDir m_dir;
    QString m_serverDatabase;
    std::unique_ptr<ScriptedServices> m_services;
};

// The delivered application folder of the source tree.
QString sourceDataFolder();

} // namespace testing_support
