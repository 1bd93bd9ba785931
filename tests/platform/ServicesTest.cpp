/*
 * Checks how the program's current set of platform services is swapped, and what the desktop and
 * headless sets do. The fixture takes out whatever is in force and restores it at the end, so a
 * test may install what it likes. Tests install sets built by scripted(), send a message through
 * platform::showMessage and read back what the scripted object recorded. Two helpers examine a
 * whole set: one by the type of each service, the other by its answers.
 */
#include "platform/Services.h"
#include "platform/desktop/Desktop.h"
#include "support/QtPrint.h"
#include "support/ScriptedServices.h"

#include <QFileInfo>
#include <QPrinter>
#include <QUrl>

#include <gtest/gtest.h>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Services;

namespace {

// Each test starts with nothing installed and puts back what was in force before.
class ServicesTest : public ::testing::Test {
protected:
    // install() returns the set it replaces, so one call both removes the current services and
    // keeps them for the destructor.
    ServicesTest() : m_saved(platform::install(nullptr)) { }
    // The set a test leaves installed is what install() returns here; nobody keeps it, so it is
    // destroyed at this point.
    ~ServicesTest() override { platform::install(std::move(m_saved)); }

    // Services with only scripted messages in them; enough for what these tests ask.
    static std::unique_ptr<Services> scripted(testing_support::ScriptedMessages** messages = nullptr)
    {
        auto services = std::make_unique<Services>();
        auto scripted = std::make_unique<testing_support::ScriptedMessages>();
        // The raw pointer is taken before the move below, because afterwards only the services own
        // the object. It is usable only while that set is alive.
        if (messages)
            *messages = scripted.get();
        services->setMessages(std::move(scripted));
        return services;
    }

    std::unique_ptr<Services> m_saved;
};

TEST_F(ServicesTest, InstallPutsTheNewServicesInForceAndHandsBackThePreviousOnes)
{
    auto first = scripted();
    // The address is noted now because first is null once it has been moved into install().
    Services* firstAddress = first.get();
    EXPECT_EQ(platform::install(std::move(first)), nullptr); // nothing was in force
    EXPECT_EQ(&platform::services(), firstAddress);

    auto second = scripted();
    Services* secondAddress = second.get();
    std::unique_ptr<Services> previous = platform::install(std::move(second));
    EXPECT_EQ(previous.get(), firstAddress); // handed back alive, not destroyed
    EXPECT_EQ(&platform::services(), secondAddress);

    // Putting the first back returns the second in turn.
    EXPECT_EQ(platform::install(std::move(previous)).get(), secondAddress);
    EXPECT_EQ(&platform::services(), firstAddress);
}

TEST_F(ServicesTest, MessagesGoToTheServicesInForce)
{
    testing_support::ScriptedMessages* before = nullptr;
    testing_support::ScriptedMessages* after = nullptr;
    platform::install(scripted(&before));
    // Keeping the result in replaced keeps the first set alive. If it were dropped, before would
    // dangle when it is read further down.
    auto replaced = platform::install(scripted(&after));
    // The queued answer is No while the default passed below is Cancel, so getting No proves that
    // the script answered.
    after->answerNext(Answer::No);

    const Answer answer = platform::showMessage("¿Salir del programa?\r\nHay cambios sin guardar.", Icon::Question,
        "Salir", Buttons::YesNoCancel, Answer::Cancel);

    EXPECT_EQ(answer, Answer::No);
    EXPECT_TRUE(before->shown().empty());
    ASSERT_EQ(after->shown().size(), 1u);
    const platform::Message& shown = after->shown().front();
    EXPECT_EQ(shown.text, QStringLiteral("¿Salir del programa?\r\nHay cambios sin guardar."));
    EXPECT_EQ(shown.icon, Icon::Question);
    EXPECT_EQ(shown.title, QStringLiteral("Salir"));
    EXPECT_EQ(shown.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(shown.defaultAnswer, Answer::Cancel);
}

TEST_F(ServicesTest, AShortMessageHasAnOkButtonThatIsTheDefault)
{
    testing_support::ScriptedMessages* messages = nullptr;
    platform::install(scripted(&messages));

    // Buttons and default answer are left out of the call; the recorded message shows what
    // showMessage filled in.
    EXPECT_EQ(platform::showMessage("Hecho", Icon::Information, "Aviso"), Answer::Ok);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->shown().front().buttons, Buttons::Ok);
    EXPECT_EQ(messages->shown().front().defaultAnswer, Answer::Ok);
}

// The desktop services are built, never used: nothing here opens a window.
void expectDesktopImplementations(Services& s)
{
    EXPECT_NE(dynamic_cast<platform::QtMessageService*>(&s.messages()), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtTextPrompt*>(&s.prompt()), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtFileDialog*>(&s.files()), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtPrinterChoice*>(&s.printers()), nullptr);
    EXPECT_NE(dynamic_cast<platform::QtShellOpen*>(&s.shell()), nullptr);
    EXPECT_NE(dynamic_cast<platform::TcpConnectionTest*>(&s.connection()), nullptr);
    EXPECT_NE(dynamic_cast<platform::HttpDownloader*>(&s.downloader()), nullptr);
    // The pointer is kept because the store is also asked for a path, and the ASSERT leaves this
    // helper before a null one is used.
    auto* settings = dynamic_cast<platform::IniSettingsStore*>(&s.settings());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(QFileInfo(settings->fileFor("CorvaliaV3")).absolutePath(),
        QFileInfo(platform::IniSettingsStore::defaultFolder()).absoluteFilePath());
}

TEST_F(ServicesTest, TheDesktopServicesAreTheQtOnes)
{
    const auto desktop = platform::desktopServices();
    expectDesktopImplementations(*desktop);
}

// Without a desktop nothing waits for a person: a message takes its default answer, and
// nothing is asked, printed, opened or downloaded.
void expectHeadless(Services& s)
{
    EXPECT_EQ(s.messages().show({"¿Seguir?", Icon::Question, "Confirme", Buttons::YesNo, Answer::No}), Answer::No);
    EXPECT_EQ(s.prompt().ask("Título", "Pregunta", "valor"), std::nullopt);
    EXPECT_EQ(s.files().openFile({}), std::nullopt);
    EXPECT_EQ(s.printers().choose({}), nullptr);
    EXPECT_FALSE(s.shell().open("https://example.invalid/"));
    // It starts empty, so a text in it afterwards can only come from connected().
    QString reason;
    EXPECT_FALSE(s.connection().connected(QUrl("https://example.invalid/"), &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(s.downloader().download(QUrl("http://127.0.0.1:1/x"), "x").ok);
    EXPECT_NE(dynamic_cast<platform::IniSettingsStore*>(&s.settings()), nullptr);
}

TEST_F(ServicesTest, WithNothingInstalledTheHeadlessServicesAreInForce)
{
    Services& fallback = platform::services();
    expectHeadless(fallback);
    EXPECT_EQ(&platform::services(), &fallback); // built once, then kept

    // They are the ones in force: installing hands them back.
    EXPECT_EQ(platform::install(scripted()).get(), &fallback);
}

TEST_F(ServicesTest, RemovingTheInstalledServicesFallsBackToTheHeadlessOnes)
{
    platform::install(scripted());
    // The scripted set comes back here and is destroyed with the statement; the next call to
    // services() has to supply the headless set.
    EXPECT_NE(platform::install(nullptr), nullptr);
    expectHeadless(platform::services());
}

} // namespace
