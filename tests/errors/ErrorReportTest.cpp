#include "errors/ErrorReport.h"
#include "support/QtPrint.h"
#include "support/ScriptedServices.h"

#include <QDir>
#include <QFile>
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

TEST_F(ErrorLogTest, AnUnwritableLogNeitherFailsNorHidesTheMessage)
{
    // A folder where the log should be: the file cannot be opened for writing.
    QDir(m_dir.path()).mkdir("ErrorBT");

    ReportError(AppError(9, "sin log"), "...", "Module1", "Main", 10, true);

    ASSERT_EQ(m_services.messages().shown().size(), 1u);
    EXPECT_TRUE(m_services.messages().shown()[0].text.contains("Descripción: sin log"));
}

TEST_F(ErrorLogTest, AMissingLogFolderNeitherFailsNorCreatesIt)
{
    errors::setLogFolder(m_dir.path() + "/no/existe");
    ReportError(AppError(9, "sin carpeta"), "...", "Module1", "Main", 10, false);
    EXPECT_FALSE(QDir(m_dir.path() + "/no").exists());
}

} // namespace
