#include "errors/ErrorReport.h"
#include "support/QtPrint.h"
#include "support/ScriptedServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using errors::AppError;
using errors::ReportError;

namespace {

const QDateTime kWhen(QDate(2026, 3, 7), QTime(9, 5, 4));

QByteArray expectedRecord(const QString& module, const QString& operation, int line, int number,
    const QString& description, const QString& comment)
{
    const QString stars(70, u'*');
    return (stars
        + "\r\n"
          "Se ha producido el siguiente error: \r\n"
          "\r\n"
          "Formulario: "
        + module
        + "\r\n"
          "Procedimiento: "
        + operation
        + "\r\n"
          "Linea: "
        + QString::number(line)
        + "\r\n"
          "Número: "
        + QString::number(number)
        + "\r\n"
          "Descripción: "
        + description
        + "\r\n"
          "Día: 07/03/2026\r\n"
          "Hora: 09:05:04\r\n"
          "Comentario: "
        + comment + "\r\n" + stars + "\r\n")
        .toUtf8();
}

const QByteArray kHeading
    = QStringLiteral("Errores producidos en en el Programa de Instalaciones eléctricas de Baja Tensión\r\n").toUtf8();

class ErrorLogTest : public ::testing::Test {
protected:
    ErrorLogTest() : m_services(m_dir.path() + "/settings")
    {
        errors::setLogFolder(m_dir.path());
        errors::setClock([] { return kWhen; });
    }
    ~ErrorLogTest() override
    {
        errors::setClock({});
        errors::setLogFolder({});
    }

    QByteArray log() const
    {
        QFile f(errors::logFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    testing_support::ScriptedServices m_services;
};

TEST_F(ErrorLogTest, FirstReportStartsTheLogWithItsHeading)
{
    ReportError(AppError(3021, "No hay ningún registro actual."), "...", "frmInstalaciones", "Cargar", 30, false);

    EXPECT_EQ(errors::logFilePath(), QDir(m_dir.path()).filePath("ErrorBT"));
    EXPECT_EQ(log(),
        kHeading + expectedRecord("frmInstalaciones", "Cargar", 30, 3021, "No hay ningún registro actual.", "...")
            + "\r\n");
    EXPECT_TRUE(m_services.messages().shown().empty());
}

TEST_F(ErrorLogTest, TwoReportsAreSeparatedByOneEmptyLine)
{
    ReportError(AppError(5, "uno"), "...", "mdiBT", "mnuNueva_Click", 10, false);
    ReportError(AppError(6, "dos"), "comentario", "Module1", "conectar", 0, false);

    EXPECT_EQ(log(),
        kHeading + expectedRecord("mdiBT", "mnuNueva_Click", 10, 5, "uno", "...") + "\r\n"
            + expectedRecord("Module1", "conectar", 0, 6, "dos", "comentario") + "\r\n");
}

TEST_F(ErrorLogTest, ALogLargerThanTheLimitStartsAnew)
{
    {
        QFile f(errors::logFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2'000'001, 'x'));
    }
    ReportError(AppError(7, "nuevo"), "...", "Module1", "Main", 20, false);

    EXPECT_EQ(log(), kHeading + expectedRecord("Module1", "Main", 20, 7, "nuevo", "...") + "\r\n");
    EXPECT_FALSE(QFileInfo::exists(errors::newLogFilePath()));
}

TEST_F(ErrorLogTest, ALogOfExactlyTheLimitIsAppendedTo)
{
    {
        QFile f(errors::logFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2'000'000, 'x'));
    }
    ReportError(AppError(7, "más"), "...", "Module1", "Main", 20, false);

    const QByteArray text = log();
    EXPECT_EQ(text.size(), 2'000'000 + expectedRecord("Module1", "Main", 20, 7, "más", "...").size() + 2);
    EXPECT_TRUE(text.endsWith(QByteArray(expectedRecord("Module1", "Main", 20, 7, "más", "...") + "\r\n")));
}

TEST_F(ErrorLogTest, TheShownReportIsTitledAvisoWithoutIconAndCarriesTheHeadingOnANewLog)
{
    ReportError(AppError(1, "primero"), "...", "Module1", "Main", 0, true);
    ReportError(AppError(2, "segundo"), "...", "Module1", "Main", 10, true);

    const auto& shown = m_services.messages().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Aviso");
    EXPECT_EQ(shown[0].icon, platform::Icon::None);
    EXPECT_EQ(shown[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(shown[0].text.toUtf8(), kHeading + expectedRecord("Module1", "Main", 0, 1, "primero", "..."));
    EXPECT_EQ(shown[1].text.toUtf8(), expectedRecord("Module1", "Main", 10, 2, "segundo", "..."));
}

TEST_F(ErrorLogTest, AnUnwritableLogNeitherFailsNorHidesTheMessageAndSaysTheRecordIsLost)
{
    // A folder where the log should be: the file cannot be opened for writing.
    QDir(m_dir.path()).mkdir("ErrorBT");

    ReportError(AppError(9, "sin log"), "...", "Module1", "Main", 10, true);

    ASSERT_EQ(m_services.messages().shown().size(), 1u);
    // The record, an empty line and the reason the system gives.
    const QByteArray shown = m_services.messages().shown()[0].text.toUtf8();
    const QByteArray lost = expectedRecord("Module1", "Main", 10, 9, "sin log", "...")
        + "\r\nNo se ha podido anotar este error en el registro ErrorBT: ";
    EXPECT_TRUE(shown.startsWith(lost)) << shown.toStdString();
    EXPECT_GT(shown.size(), lost.size() + 2);
    EXPECT_TRUE(shown.endsWith("\r\n"));
    EXPECT_TRUE(QFileInfo(errors::logFilePath()).isDir());
}

// A full disk: writes to /dev/full fail with "No space left on device". The log path, or
// the new log written beside it, is made a link to it.
class FullDiskTest : public ErrorLogTest {
protected:
    void SetUp() override
    {
        if (!QFileInfo::exists("/dev/full"))
            GTEST_SKIP() << "no /dev/full on this system";
    }

    static void linkToFullDisk(const QString& path)
    {
        ASSERT_TRUE(QFile::link("/dev/full", path)) << path.toStdString();
    }

    static QByteArray oldLog() { return QByteArray(2'000'001, 'x'); }

    void writeOldLog() const
    {
        QFile f(errors::logFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(oldLog()), oldLog().size());
    }

    // The shown text of a record that could not be written: the record, an empty line and
    // the reason, and never the heading of a new log.
    static QByteArray lostRecordMessage(const QByteArray& record)
    {
        const QString reason = QCoreApplication::translate("QIODevice", "No space left on device");
        return record + "\r\nNo se ha podido anotar este error en el registro ErrorBT: " + reason.toUtf8() + "\r\n";
    }
};

TEST_F(FullDiskTest, ARecordThatCannotBeWrittenIsSaidToBeLostAndTheLogStaysAsItWas)
{
    enum class Log { Missing, Small, TooLarge };
    struct Case {
        const char* name;
        Log log;
    };
    const Case cases[] = {
        {"a new log", Log::Missing},
        {"an append", Log::Small},
        {"a restart past the size limit", Log::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(errors::logFilePath());
        QFile::remove(errors::newLogFilePath());
        m_services.messages().clear();
        if (c.log == Log::Small)
            linkToFullDisk(errors::logFilePath());
        else
            linkToFullDisk(errors::newLogFilePath());
        if (c.log == Log::TooLarge)
            writeOldLog();

        ReportError(AppError(61, "Disco lleno"), "...", "frmInstalaciones", "Guardar", 40, true);

        const auto& shown = m_services.messages().shown();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Aviso");
        EXPECT_EQ(shown[0].icon, platform::Icon::None);
        EXPECT_EQ(shown[0].text.toUtf8(),
            lostRecordMessage(expectedRecord("frmInstalaciones", "Guardar", 40, 61, "Disco lleno", "...")));
        switch (c.log) {
        case Log::Missing:
            EXPECT_FALSE(QFileInfo(errors::logFilePath()).exists());
            break;
        case Log::Small:
            EXPECT_EQ(QFileInfo(errors::logFilePath()).symLinkTarget(), "/dev/full");
            break;
        case Log::TooLarge:
            EXPECT_TRUE(log() == oldLog()) << "the old log was changed";
            break;
        }
        // The unfinished new log is not left behind.
        EXPECT_FALSE(QFileInfo(errors::newLogFilePath()).exists());
        EXPECT_FALSE(QFileInfo(errors::newLogFilePath()).isSymLink());
    }
}

TEST_F(FullDiskTest, TheReportAfterTheDiskIsFreedStartsTheLogAsUsual)
{
    writeOldLog();
    linkToFullDisk(errors::newLogFilePath());
    ReportError(AppError(61, "Disco lleno"), "...", "Module1", "Main", 10, false);
    ASSERT_TRUE(log() == oldLog()) << "the old log was changed";

    ReportError(AppError(62, "Otra vez"), "...", "Module1", "Main", 20, true);

    const QByteArray record = expectedRecord("Module1", "Main", 20, 62, "Otra vez", "...");
    EXPECT_EQ(log(), QByteArray(kHeading + record + "\r\n"));
    ASSERT_EQ(m_services.messages().shown().size(), 1u);
    EXPECT_EQ(m_services.messages().shown()[0].text.toUtf8(), QByteArray(kHeading + record));
    EXPECT_FALSE(QFileInfo::exists(errors::newLogFilePath()));
}

TEST_F(ErrorLogTest, AMissingLogFolderNeitherFailsNorCreatesIt)
{
    errors::setLogFolder(m_dir.path() + "/no/existe");
    ReportError(AppError(9, "sin carpeta"), "...", "Module1", "Main", 10, false);
    EXPECT_FALSE(QDir(m_dir.path() + "/no").exists());
}

} // namespace
