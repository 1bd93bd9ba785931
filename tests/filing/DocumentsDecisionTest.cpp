#include "filing/DocumentsDecision.h"

#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/TempAppFolder.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using filing::DocumentsMode;
using filing::RequiredDocuments;

namespace {

const QString kMemory = QStringLiteral("Memoria Técnica de Diseño");
const QString kProject = QStringLiteral("Proyecto");
const QString kCertificate = QStringLiteral("Certificado de Instalación (Boletín)");
const QString kCheckInspection = QStringLiteral("Compruebe si tiene que presentar OCA");
const QString kInspection = QStringLiteral("OCA");
// A main window caption as the list leaves it: the program, its version, " -" and the
// installation, which the text names.
const QString kCaption = QStringLiteral("Zerariredevuz OV v3.1.0 - CALLE MAYOR 12");

class DocumentsDecisionTest : public testing_support::AppFolderTest {
protected:
    DocumentsDecisionTest() { prepareFolder(); }

    static storage::Connection& db() { return session::shared().connection(); }

    // A stored installation of that type and forecast power (a null power: none stored),
    // made the current one.
    static qint32 installation(const QString& type, const QVariant& power, bool forced = false)
    {
        QSqlQuery q = storage::runQuery(db(),
            "INSERT INTO Instalaciones (NombreTitular, numerotipo, tipo, SumNormal, ForzarMemoria) "
            "VALUES ('TITULAR', 1, ?, ?, ?)",
            {type, power, forced});
        const qint32 key = q.lastInsertId().toInt();
        session::shared().CurrentInstallationId = key;
        return key;
    }
    static QVariant forcedStored(qint32 key)
    {
        QSqlQuery q = storage::runQuery(db(), "SELECT ForzarMemoria FROM Instalaciones WHERE idInstalacion = ?", {key});
        return q.next() ? q.value(0) : QVariant();
    }
    static std::optional<filing::DocumentsEvaluation> decide(qint32 key, bool show = false)
    {
        return filing::decideDocuments(key, show, kCaption);
    }
};

std::string print(const RequiredDocuments& d)
{
    return QString("[" + d.first + "] [" + d.second + "]").toStdString();
}

// The rows of the delivered reference data decide, for each kind of rule.
TEST_F(DocumentsDecisionTest, TheTypeRowAndThePowerDecideTheDocumentsAndTheMode)
{
    struct Case {
        const char* what;
        QString type;
        QString power; // W
        RequiredDocuments expected;
        DocumentsMode mode;
    };
    const Case cases[] = {
        // Single-family homes: a project above 50 kW.
        {"at the threshold", "f 1", "50000", {kMemory, kCertificate}, DocumentsMode::Memory},
        {"one watt above it", "f 1", "50001", {kProject, kCheckInspection}, DocumentsMode::Project},
        {"far below it", "f 1", "5750", {kMemory, kCertificate}, DocumentsMode::Memory},
        {"the group letter in capitals", "F 1", "50001", {kProject, kCheckInspection}, DocumentsMode::Project},
        // Special voltages: always a project, no inspection.
        {"project without inspection", "j 3", "1000", {kProject, kCertificate}, DocumentsMode::Project},
        // Operating theatres: always a project and an inspection.
        {"project with inspection", "m 1", "1000", {kProject, kInspection}, DocumentsMode::Project},
        // Offices outside other groups: always a memory, whatever the power.
        {"always a memory", "o 1", "900000", {kMemory, kCertificate}, DocumentsMode::Memory},
        {"a type without a row", "x 9", "1000", {}, DocumentsMode::Project},
        {"no type stored", "", "1000", {}, DocumentsMode::Project},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session::shared().MemoryRequired = c.mode == DocumentsMode::Project; // the opposite
        const auto decided = decide(installation(c.type, c.power));
        ASSERT_TRUE(decided.has_value());
        EXPECT_EQ(print(decided->documents), print(c.expected));
        EXPECT_EQ(decided->mode, c.mode);
        EXPECT_EQ(session::shared().MemoryRequired, c.mode == DocumentsMode::Memory);
    }
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(DocumentsDecisionTest, ATypeAskingForNeitherDocumentListsNoneAndForcingGivesAMemory)
{
    storage::runQuery(db(),
        "UPDATE TiposInstalacion SET MTD = 0, PROY = 0, OCA = 1 WHERE LETRAGRUPO = 'o' AND "
        "CODIGOTIPO = '1'");
    auto decided = decide(installation("o 1", "1000"));
    ASSERT_TRUE(decided);
    EXPECT_EQ(print(decided->documents), print({}));
    EXPECT_EQ(decided->mode, DocumentsMode::Project);

    decided = decide(installation("o 1", "1000", true));
    ASSERT_TRUE(decided);
    EXPECT_EQ(decided->mode, DocumentsMode::Memory);
    EXPECT_TRUE(session::shared().MemoryRequired);
}

TEST_F(DocumentsDecisionTest, TheRuleReadsOnlyTheFlagsThatApply)
{
    using filing::TypeRule;
    // With the threshold rule the other flags play no part.
    EXPECT_EQ(
        print(filing::requiredDocuments(TypeRule{"1", 10, "0", "1", "1"}, 10000)), print({kMemory, kCertificate}));
    EXPECT_EQ(print(filing::requiredDocuments(TypeRule{"1", 10, "0", "0", "0"}, 10000.5)),
        print({kProject, kCheckInspection}));
    // Without it: the inspection counts only with a project; a project alone keeps no second document.
    EXPECT_EQ(print(filing::requiredDocuments(TypeRule{"0", 0, "1", "0", "1"}, 1)), print({kMemory, kCertificate}));
    EXPECT_EQ(print(filing::requiredDocuments(TypeRule{"0", 0, "0", "1", "1"}, 1)), print({kProject, kInspection}));
    EXPECT_EQ(print(filing::requiredDocuments(TypeRule{"0", 0, "0", "1", "0"}, 1)), print({kProject, ""}));
    EXPECT_EQ(print(filing::requiredDocuments(std::nullopt, 1)), print({}));
}

TEST_F(DocumentsDecisionTest, TheTextNamesTheInstallationAndListsTheDocuments)
{
    EXPECT_EQ(filing::documentsText({kMemory, kCertificate}, kCaption, false),
        "Los documentos que tiene que presentar para la instalación seleccionada [CALLE MAYOR 12] son los "
        "siguientes:\r\n\r\n\t- Memoria Técnica de Diseño\r\n\t- Certificado de Instalación (Boletín)\r\n");
    EXPECT_EQ(filing::documentsText({}, kCaption, true),
        "Los documentos que tiene que presentar para la instalación seleccionada [CALLE MAYOR 12] son los "
        "siguientes:\r\n\r\n\r\n\r\nUsted ha indicado que quiere realizar la Memoria Técnica de Diseño.");
    EXPECT_EQ(filing::documentsText({kProject, ""}, "corto", false),
        "Los documentos que tiene que presentar para la instalación seleccionada [] son los siguientes:\r\n\r\n\t- "
        "Proyecto\r\n");
}

TEST_F(DocumentsDecisionTest, ShowingAMemoryTellsTheDocuments)
{
    const qint32 key = installation("f 1", "50000");
    const auto decided = decide(key, true);
    ASSERT_TRUE(decided);
    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& m = messages().shown()[0];
    EXPECT_EQ(m.text, decided->text);
    EXPECT_TRUE(m.text.endsWith("\t- Certificado de Instalación (Boletín)\r\n"));
    EXPECT_EQ(m.icon, platform::Icon::Information);
    EXPECT_EQ(m.title, "Documentación preceptiva");
    EXPECT_EQ(m.buttons, platform::Buttons::Ok);
    EXPECT_EQ(forcedStored(key).toBool(), false); // nothing asked, nothing stored
}

TEST_F(DocumentsDecisionTest, AMemoryWishedCountsFromTheNextEvaluation)
{
    const qint32 key = installation("j 3", "1000");
    messages().answerNext(platform::Answer::Yes);
    auto decided = decide(key, true);
    ASSERT_TRUE(decided);
    ASSERT_EQ(messages().shown().size(), 1u);
    const platform::Message& question = messages().shown()[0];
    EXPECT_EQ(question.text,
        decided->text + "\r\n\r\n¿Quiere realizar la Memoria Técnica de Diseño, aunque no sea necesario?");
    EXPECT_EQ(question.icon, platform::Icon::Information);
    EXPECT_EQ(question.title, "Documentación preceptiva");
    EXPECT_EQ(question.buttons, platform::Buttons::YesNo);
    EXPECT_TRUE(forcedStored(key).toBool()); // stored at once ...
    EXPECT_EQ(decided->mode, DocumentsMode::Project); // ... but this evaluation keeps the wish it read
    EXPECT_FALSE(session::shared().MemoryRequired);

    decided = decide(key);
    ASSERT_TRUE(decided);
    EXPECT_EQ(decided->mode, DocumentsMode::Memory);
    EXPECT_TRUE(decided->text.endsWith("\r\n\r\nUsted ha indicado que quiere realizar la Memoria Técnica de Diseño."));
    EXPECT_TRUE(session::shared().MemoryRequired);

    // Answering No withdraws the wish, again from the next evaluation.
    messages().answerNext(platform::Answer::No);
    EXPECT_EQ(decide(key, true)->mode, DocumentsMode::Memory);
    EXPECT_FALSE(forcedStored(key).toBool());
    EXPECT_EQ(decide(key)->mode, DocumentsMode::Project);
}

TEST_F(DocumentsDecisionTest, NothingChangesWithoutAPowerAnInstallationOrAKey)
{
    for (const bool memoryRequired : {false, true}) {
        session::shared().MemoryRequired = memoryRequired;
        EXPECT_FALSE(decide(installation("j 3", "0"), true));
        EXPECT_FALSE(decide(installation("j 3", ""), true));
        EXPECT_FALSE(decide(0, true));
        EXPECT_TRUE(messages().shown().empty());
        EXPECT_EQ(session::shared().MemoryRequired, memoryRequired);
    }

    const qint32 key = installation("f 1", "1000");
    EXPECT_FALSE(decide(key + 1, true));
    ASSERT_EQ(messages().shown().size(), 1u);
    EXPECT_EQ(messages().shown()[0].text, "No se ha encontrado un edificio con este número");
    EXPECT_EQ(messages().shown()[0].icon, platform::Icon::Critical);
    EXPECT_EQ(messages().shown()[0].title, "Error");
    EXPECT_TRUE(session::shared().MemoryRequired);
}

TEST_F(DocumentsDecisionTest, NoStoredPowerDecidesNothingAndSaysNothing)
{
    session::shared().MemoryRequired = true;
    EXPECT_FALSE(decide(installation("j 3", QVariant())));
    EXPECT_TRUE(errorLog().isEmpty());
    EXPECT_TRUE(messages().shown().empty());
    EXPECT_TRUE(session::shared().MemoryRequired);
}

} // namespace
