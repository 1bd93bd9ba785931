#include "app/Startup.h"
#include "app/mdiBT.h"
#include "common/SharedState.h"
#include "errors/AppError.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testing_support::AppFolderTest;

namespace {

TEST(CommandLine, ReadsTheFolderHelpAndVersionOptions)
{
    auto a = app::parseCommandLine({"parvenza", "--carpeta", "/tmp/x"});
    EXPECT_EQ(a.folder, "/tmp/x");
    EXPECT_TRUE(a.error.isEmpty());
    EXPECT_EQ(app::parseCommandLine({"parvenza", "--carpeta=/tmp/y"}).folder, "/tmp/y");
    EXPECT_TRUE(app::parseCommandLine({"parvenza", "--help"}).help);
    EXPECT_TRUE(app::parseCommandLine({"parvenza", "--version"}).version);
    EXPECT_FALSE(app::parseCommandLine({"parvenza", "--carpeta"}).error.isEmpty());
    EXPECT_FALSE(app::parseCommandLine({"parvenza", "--otra"}).error.isEmpty());
}

class StartupTest : public AppFolderTest { };

TEST_F(StartupTest, MainSeedsTheFolderAndShowsTheMainWindow)
{
    app::CommandLine commandLine;
    commandLine.folder = folder();
    common::shared().CurrentInstallationId = 7;

    const auto window = app::Main(commandLine);

    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Zerariredevuz OV v.3.1.0");
    EXPECT_EQ(common::shared().DataFolder, QDir::cleanPath(folder()) + "/BD");
    EXPECT_EQ(common::shared().CurrentInstallationId, 0);
    EXPECT_FALSE(common::shared().RecordChanged);
    EXPECT_FALSE(common::shared().LoadingRecord);
    EXPECT_TRUE(QFileInfo::exists(folder() + "/BD/Corvalia.db"));
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(StartupTest, ACorruptDatabaseStillStartsAndTheFirstQueryReportsIt)
{
    prepareFolder();
    {
        QFile db(folder() + "/BD/Corvalia.db");
        ASSERT_TRUE(db.open(QIODevice::WriteOnly | QIODevice::Truncate));
        db.write(QByteArray(8192, '\x5a'));
    }
    app::CommandLine commandLine;
    commandLine.folder = folder();
    const auto window = app::Main(commandLine);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(messages().shown().empty());

    EXPECT_THROW(storage::conectar(common::shared().connection(), "SELECT * FROM Instalaciones"), errors::AppError);
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_TRUE(messages().shown()[0].text.contains("file is not a database"));
}

TEST_F(StartupTest, ADatabaseOfANewerVersionIsReportedAndNothingIsShown)
{
    prepareFolder();
    storage::conectar(common::shared().connection(), "PRAGMA user_version = 4");
    common::shared().connection().close();
    app::CommandLine commandLine;
    commandLine.folder = folder();

    const auto window = app::Main(commandLine);

    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(messages().shown().size(), 1u);
    const auto& m = messages().shown()[0];
    EXPECT_TRUE(m.text.contains("es de una versión más reciente del programa")) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains("Procedimiento: Main\r\nLinea: 20\r\n")) << m.text.toStdString();
}

TEST_F(StartupTest, AFolderThatCannotBeMadeIsReportedAndNothingIsShown)
{
    // A file where the application folder should be.
    const QString blocked = folder() + "/bloqueada";
    {
        QFile f(blocked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    app::CommandLine commandLine;
    commandLine.folder = blocked + "/app";

    const auto window = app::Main(commandLine);

    EXPECT_EQ(window, nullptr);
    ASSERT_EQ(messages().shown().size(), 1u);
    const auto& m = messages().shown()[0];
    EXPECT_EQ(m.title, "Aviso");
    EXPECT_TRUE(m.text.contains("Formulario: Module1\r\nProcedimiento: Main\r\nLinea: 20\r\n"));
}

} // namespace
