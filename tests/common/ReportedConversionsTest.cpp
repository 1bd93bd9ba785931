// The two conversions that report their own failures in the error log: the NIF letter of a
// number and a decimal text in a digit pattern.

#include "common/IdentityCodes.h"
#include "common/NumberText.h"
#include "errors/ErrorReport.h"
#include "session/SharedState.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QFile>

#include <gtest/gtest.h>

using testing_support::AppFolderTest;

namespace {

class ReportedConversionsTest : public AppFolderTest {
protected:
    QString log() const
    {
        QFile f(errors::logFilePath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(ReportedConversionsTest, LetraNifGivesTheCheckLetter)
{
    const std::pair<qint32, const char*> cases[] = {
        {12345678, "Z"},
        {1, "R"},
        {23, "T"},
        {22, "E"},
        {87654321, "X"},
        {99999999, "R"},
    };
    for (const auto& [number, letter] : cases)
        EXPECT_EQ(common::LetraNif(number), QString::fromLatin1(letter)) << number;
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(ReportedConversionsTest, LetraNifOfZeroWarnsAndGivesNoLetter)
{
    EXPECT_EQ(common::LetraNif(0), QString());
    ASSERT_EQ(messages().shown().size(), 1u);
    const auto& m = messages().shown()[0];
    EXPECT_EQ(m.text, "No se puede calcular la letra con un DNI incorrecto");
    EXPECT_EQ(m.title, "Error en DNI");
    EXPECT_EQ(m.icon, platform::Icon::Warning);
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ReportedConversionsTest, LetraNifOfANegativeNumberIsReportedNotCrashed)
{
    EXPECT_EQ(common::LetraNif(-5), QString());
    EXPECT_TRUE(log().contains("Procedimiento: LetraNif\r\n"));
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(ReportedConversionsTest, ConvPotenciaFormatsADecimalText)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"12,5", "##0.##", "12,5"},
        {"0,5", "##0.##", "0,5"},
        {"3", "0.##", "3"},
        {"2,345", "##0.###", "2,345"},
        {"2,3456", "##0.###", "2,346"},
        {",75", "#.##", "0,75"},
        {"  4,1 ", "0.##", "4,1"},
    };
    for (const auto& [text, pattern, expected] : cases)
        EXPECT_EQ(
            common::ConvPotencia(QString::fromUtf8(text), QString::fromLatin1(pattern)), QString::fromUtf8(expected))
            << text;
    EXPECT_TRUE(log().isEmpty());
}

TEST_F(ReportedConversionsTest, ConvPotenciaOfTextThatIsNotANumberIsLoggedAndGivesEmpty)
{
    for (const char* bad : {"abc", "", "1.5"}) {
        EXPECT_EQ(common::ConvPotencia(QString::fromUtf8(bad), "##0.##"), QString()) << bad;
    }
    const QString text = log();
    EXPECT_TRUE(text.contains("Formulario: Module1\r\nProcedimiento: ConvPotencia\r\n"));
    EXPECT_TRUE(text.contains("Número: 13\r\nDescripción: No coinciden los tipos\r\n"));
    EXPECT_TRUE(text.contains("Comentario: No coinciden los tipos\r\n"));
    EXPECT_TRUE(messages().shown().empty());
}

} // namespace
