/*
 * Checks the real Qt message box, text prompt and file dialog as a user would meet them. Showing
 * one of them does not return until it is closed, so each helper first sets up an OnModal handler,
 * which runs while the dialog is open, records what it shows and then clicks, types or cancels.
 * Once the service has returned, the test compares the recorded values and the answer. The message
 * box tests run over tables of button sets, defaults and icons, so a new kind needs a new row
 * there.
 */
#include "platform/desktop/Desktop.h"
#include "support/OnModal.h"
#include "support/QtPrint.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Message;
using platform::QtMessageService;

namespace {

using testing_support::OnModal;

// What the user saw in a message box.
struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The whole set of buttons as flags, so a missing button and an extra one both show in a
    // single comparison.
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    std::map<QMessageBox::StandardButton, QString> captions;
    bool modal = false;
    // Only compared as an address.
    QWidget* parent = nullptr;
};

// Copies the values out while the box is open, because the tests read them after show has
// returned.
SeenBox look(QMessageBox& box)
{
    SeenBox seen;
    seen.text = box.text();
    seen.title = box.windowTitle();
    seen.icon = box.icon();
    seen.buttons = box.standardButtons();
    // Without a default button the pointer is null and the field keeps NoButton.
    if (QPushButton* button = box.defaultButton())
        seen.defaultButton = box.standardButton(button);
    for (QAbstractButton* button : box.buttons())
        seen.captions[box.standardButton(button)] = button->text();
    seen.modal = box.isModal();
    seen.parent = box.parentWidget();
    return seen;
}

class QtMessageServiceTest : public ::testing::Test {
protected:
    // Shows `message`, records the box and lets `act` answer it.
    Answer show(const Message& message, std::function<void(QMessageBox&)> act)
    {
        // Set up before the call below, which blocks until the box is closed. The box is recorded
        // before act runs, since act normally closes it.
        OnModal<QMessageBox> handler([&](QMessageBox& box) {
            m_seen = look(box);
            act(box);
        });
        const Answer answer = m_service.show(message);
        // These checks do not stop the helper, because ASSERT cannot be used in a function that
        // returns a value; the answer still goes back to the test.
        EXPECT_TRUE(handler.handled()) << "no message box showed";
        EXPECT_FALSE(handler.leftOpen()) << "the box stayed open after the user's action";
        return answer;
    }
    static std::function<void(QMessageBox&)> click(QMessageBox::StandardButton which)
    {
        // The button is captured by copy because the function runs later, when click has already
        // returned.
        return [which](QMessageBox& box) {
            QAbstractButton* button = box.button(which);
            // A missing button ends only this function, without closing the box.
            ASSERT_NE(button, nullptr) << "the box has no such button";
            button->click();
        };
    }
    static std::function<void(QMessageBox&)> press(Qt::Key key)
    {
        // The key goes to the box itself and not to a button, so it is the box that decides which
        // button the key stands for.
        return [key](QMessageBox& box) { QTest::keyClick(&box, key); };
    }

    QtMessageService m_service;
    SeenBox m_seen;
};

TEST_F(QtMessageServiceTest, AYesNoQuestionShowsItsTextTitleIconAndDefault)
{
    const Message message{"¿Desea guardar los cambios de la instalación?\r\nSe perderán si no.", Icon::Warning,
        "Instalaciones", Buttons::YesNo, Answer::No};

    // The default is No but Yes is clicked, so the answer must come from the click. The text also
    // holds a CRLF, which must reach the box unchanged.
    const Answer answer = show(message, click(QMessageBox::Yes));

    EXPECT_EQ(answer, Answer::Yes);
    EXPECT_EQ(m_seen.text, message.text);
    EXPECT_EQ(m_seen.title, QStringLiteral("Instalaciones"));
    EXPECT_EQ(m_seen.icon, QMessageBox::Warning);
    EXPECT_EQ(m_seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(m_seen.defaultButton, QMessageBox::No);
    EXPECT_EQ(m_seen.captions.size(), 2u);
    EXPECT_TRUE(m_seen.modal);
}

TEST_F(QtMessageServiceTest, ClickingNoAnswersNo)
{
    // The reverse of the test above: Yes is the default and No is clicked.
    EXPECT_EQ(
        show({"¿Borrar?", Icon::Question, "Borrar", Buttons::YesNo, Answer::Yes}, click(QMessageBox::No)), Answer::No);
    EXPECT_EQ(m_seen.defaultButton, QMessageBox::Yes);
}

TEST_F(QtMessageServiceTest, TheBoxSitsAboveTheActiveWindow)
{
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    // The parent can only be checked once the window is really active, so the test waits up to two
    // seconds and is skipped where that does not happen.
    if (!QTest::qWaitForWindowActive(&window, 2000))
        GTEST_SKIP() << "the platform does not activate windows";

    show({"Hecho", Icon::Information, "Aviso"}, click(QMessageBox::Ok));
    EXPECT_EQ(m_seen.parent, &window);
}

// Every button set: the buttons shown, and the answer each of them gives.
struct ButtonSet {
    Buttons buttons;
    // Each button with its answer, in a list that must not be empty: the first answer also serves
    // as the default.
    std::vector<std::pair<QMessageBox::StandardButton, Answer>> shown;
};

class QtMessageServiceButtonsTest : public QtMessageServiceTest, public ::testing::WithParamInterface<ButtonSet> { };

TEST_P(QtMessageServiceButtonsTest, EachButtonGivesItsAnswer)
{
    const ButtonSet& set = GetParam();
    QMessageBox::StandardButtons expected;
    for (const auto& [button, answer] : set.shown)
        expected |= button;

    // A click closes the box, so every button gets a box of its own; the YesNoCancel set shows
    // three in turn.
    for (const auto& [button, answer] : set.shown) {
        SCOPED_TRACE("standard button " + std::to_string(int(button)));
        // The default is the first answer each time, so from the second button on the click goes
        // against the default.
        const Answer got = show({"Texto", Icon::None, "Título", set.buttons, set.shown.front().second}, click(button));
        EXPECT_EQ(got, answer);
        EXPECT_EQ(m_seen.buttons, expected);
        EXPECT_EQ(m_seen.captions.size(), set.shown.size());
    }
}

INSTANTIATE_TEST_SUITE_P(ButtonSets, QtMessageServiceButtonsTest,
    ::testing::Values(ButtonSet{Buttons::Ok, {{QMessageBox::Ok, Answer::Ok}}},
        ButtonSet{Buttons::OkCancel, {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}}},
        ButtonSet{Buttons::YesNo, {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}},
        ButtonSet{Buttons::YesNoCancel,
            {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}}},
        ButtonSet{Buttons::RetryCancel, {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}}},
        ButtonSet{Buttons::AbortRetryIgnore,
            {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry},
                {QMessageBox::Ignore, Answer::Ignore}}}));

// Enter presses the default button, whichever of the box's buttons it is.
struct DefaultCase {
    Buttons buttons;
    // Serves twice, as the default asked for and as the answer Enter must give.
    Answer defaultAnswer;
    QMessageBox::StandardButton expected;
};

class QtMessageServiceDefaultTest : public QtMessageServiceTest, public ::testing::WithParamInterface<DefaultCase> { };

TEST_P(QtMessageServiceDefaultTest, EnterPressesTheDefaultButton)
{
    const DefaultCase& c = GetParam();
    // With YesNo and a default of No, Enter must give No although Yes is also in the box; a box
    // that ignored the requested default would fail here.
    const Answer answer = show({"Texto", Icon::Question, "Título", c.buttons, c.defaultAnswer}, press(Qt::Key_Return));
    EXPECT_EQ(m_seen.defaultButton, c.expected);
    EXPECT_EQ(answer, c.defaultAnswer);
}

INSTANTIATE_TEST_SUITE_P(Defaults, QtMessageServiceDefaultTest,
    ::testing::Values(DefaultCase{Buttons::Ok, Answer::Ok, QMessageBox::Ok},
        DefaultCase{Buttons::OkCancel, Answer::Ok, QMessageBox::Ok},
        DefaultCase{Buttons::OkCancel, Answer::Cancel, QMessageBox::Cancel},
        DefaultCase{Buttons::YesNo, Answer::Yes, QMessageBox::Yes},
        DefaultCase{Buttons::YesNo, Answer::No, QMessageBox::No},
        DefaultCase{Buttons::YesNoCancel, Answer::No, QMessageBox::No},
        DefaultCase{Buttons::YesNoCancel, Answer::Cancel, QMessageBox::Cancel},
        DefaultCase{Buttons::RetryCancel, Answer::Retry, QMessageBox::Retry},
        DefaultCase{Buttons::AbortRetryIgnore, Answer::Ignore, QMessageBox::Ignore},
        DefaultCase{Buttons::AbortRetryIgnore, Answer::Abort, QMessageBox::Abort}));

// Escape: the only button, else Cancel, else No.
struct EscapeCase {
    Buttons buttons;
    // Differs from the expected answer wherever there is more than one button, so a box that
    // treated Escape like Enter would fail.
    Answer defaultAnswer;
    Answer expected;
};

class QtMessageServiceEscapeTest : public QtMessageServiceTest, public ::testing::WithParamInterface<EscapeCase> { };

TEST_P(QtMessageServiceEscapeTest, EscapeGivesTheCancellingAnswer)
{
    const EscapeCase& c = GetParam();
    EXPECT_EQ(show({"Texto", Icon::None, "Título", c.buttons, c.defaultAnswer}, press(Qt::Key_Escape)), c.expected);
}

// AbortRetryIgnore is not among the cases: it has several buttons but neither Cancel nor No, so
// the rule above names no answer for it.
INSTANTIATE_TEST_SUITE_P(Escapes, QtMessageServiceEscapeTest,
    ::testing::Values(EscapeCase{Buttons::Ok, Answer::Ok, Answer::Ok},
        EscapeCase{Buttons::OkCancel, Answer::Ok, Answer::Cancel}, EscapeCase{Buttons::YesNo, Answer::Yes, Answer::No},
        EscapeCase{Buttons::YesNoCancel, Answer::Yes, Answer::Cancel},
        EscapeCase{Buttons::RetryCancel, Answer::Retry, Answer::Cancel}));

class QtMessageServiceIconTest : public QtMessageServiceTest,
                                 public ::testing::WithParamInterface<std::pair<Icon, QMessageBox::Icon>> { };

TEST_P(QtMessageServiceIconTest, ShowsTheMatchingIcon)
{
    // The message names no buttons and no default, so the click relies on Ok being what a message
    // shows when nothing else is asked for.
    show({"Texto", GetParam().first, "Título"}, click(QMessageBox::Ok));
    EXPECT_EQ(m_seen.icon, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Icons, QtMessageServiceIconTest,
    ::testing::Values(std::pair{Icon::None, QMessageBox::NoIcon},
        std::pair{Icon::Information, QMessageBox::Information}, std::pair{Icon::Question, QMessageBox::Question},
        std::pair{Icon::Warning, QMessageBox::Warning}, std::pair{Icon::Critical, QMessageBox::Critical}));

// The standard captions in Spanish, with Qt's own translation installed as the
// application does.
class QtMessageServiceSpanishTest : public QtMessageServiceTest {
protected:
    // A skip here keeps the test body from running, but TearDown still runs, which is why it asks
    // m_installed before removing anything.
    void SetUp() override
    {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!m_translator.load(
                QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"), QStringLiteral("_"), folder))
            GTEST_SKIP() << "Qt's Spanish translation is not installed in " << folder.toStdString();
        ASSERT_TRUE(QCoreApplication::installTranslator(&m_translator));
        m_installed = true;
    }
    void TearDown() override
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
    }

    QTranslator m_translator;
    // Set only after the translator has really been installed.
    bool m_installed = false;
};

TEST_F(QtMessageServiceSpanishTest, TheButtonsReadInSpanish)
{
    show({"¿Continuar?", Icon::Question, "Pregunta", Buttons::YesNoCancel, Answer::No}, click(QMessageBox::No));
    // The ampersand marks the accelerator letter, so it belongs to the caption and is compared
    // too.
    EXPECT_EQ(m_seen.captions[QMessageBox::Yes], QStringLiteral("&Sí"));
    EXPECT_EQ(m_seen.captions[QMessageBox::No], QStringLiteral("&No"));
    EXPECT_EQ(m_seen.captions[QMessageBox::Cancel], QStringLiteral("Cancelar")); // no accelerator
}

// The text prompt: the answer typed, or nothing when cancelled.
class QtTextPromptTest : public ::testing::Test {
protected:
    std::optional<QString> ask(
        const QString& title, const QString& prompt, const QString& defaultText, std::function<void(QInputDialog&)> act)
    {
        OnModal<QInputDialog> handler([&](QInputDialog& dialog) {
            // The title, label and text are read before act changes the dialog, so m_shownText
            // holds the default text and not the typed one.
            m_title = dialog.windowTitle();
            m_label = dialog.labelText();
            m_shownText = dialog.textValue();
            act(dialog);
        });
        auto answer = m_prompt.ask(title, prompt, defaultText);
        EXPECT_TRUE(handler.handled()) << "no prompt showed";
        return answer;
    }

    platform::QtTextPrompt m_prompt;
    QString m_title;
    QString m_label;
    QString m_shownText;
};

TEST_F(QtTextPromptTest, ShowsTheQuestionAndGivesTheTypedAnswer)
{
    const auto answer = ask("Nueva instalación", "Nombre del titular:", "Sin nombre", [](QInputDialog& dialog) {
        // Replaces the default text as typing would; the accents must survive the way back.
        dialog.setTextValue(QStringLiteral("José Núñez"));
        dialog.accept();
    });
    EXPECT_EQ(m_title, QStringLiteral("Nueva instalación"));
    EXPECT_EQ(m_label, QStringLiteral("Nombre del titular:"));
    EXPECT_EQ(m_shownText, QStringLiteral("Sin nombre"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, QStringLiteral("José Núñez"));
}

TEST_F(QtTextPromptTest, AcceptingAnEmptyTextIsAnAnswerNotACancel)
{
    const auto answer = ask("Título", "Valor:", "algo", [](QInputDialog& dialog) {
        dialog.setTextValue({});
        dialog.accept();
    });
    // The optional tells the two cases apart: an accepted empty text has a value, a cancelled
    // prompt has none.
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->isEmpty());
}

TEST_F(QtTextPromptTest, CancellingGivesNothing)
{
    // The default text "algo" must not come back as an answer when the prompt is cancelled.
    EXPECT_FALSE(ask("Título", "Valor:", "algo", [](QInputDialog& dialog) { dialog.reject(); }).has_value());
}

class QtFileDialogTest : public ::testing::Test {
protected:
    std::optional<QString> open(const platform::FileDialogRequest& request, std::function<void(QFileDialog&)> act)
    {
        // Works like the prompt helper: the title and filters are recorded while the dialog is
        // open, then act chooses a file or cancels.
        OnModal<QFileDialog> handler([&](QFileDialog& dialog) {
            m_title = dialog.windowTitle();
            m_filters = dialog.nameFilters();
            act(dialog);
        });
        auto answer = m_dialog.openFile(request);
        if (!handler.handled())
            ADD_FAILURE() << "no file dialog showed";
        return answer;
    }

    QTemporaryDir m_dir;
    platform::QtFileDialog m_dialog;
    QString m_title;
    QStringList m_filters;
};

TEST_F(QtFileDialogTest, GivesTheChosenFile)
{
    // The file is created empty, since only its path matters, and it has to exist for the
    // canonical paths compared below.
    QFile file(m_dir.filePath("plano.cad"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const auto path = open({"Abrir dibujo", m_dir.path(), "Dibujos (*.cad)"}, [&](QFileDialog& dialog) {
        dialog.selectFile(m_dir.filePath("plano.cad"));
        // The call through the base class still reaches the version of accept that QFileDialog
        // overrides, because it is virtual.
        static_cast<QDialog&>(dialog).accept(); // QFileDialog hides its accept()
    });
    EXPECT_EQ(m_title, QStringLiteral("Abrir dibujo"));
    EXPECT_EQ(m_filters, QStringList{"Dibujos (*.cad)"});
    ASSERT_TRUE(path.has_value());
    // Compared in canonical form, because the same file may be written differently, for example
    // when the temporary folder is reached through a symbolic link.
    EXPECT_EQ(QFileInfo(*path).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

TEST_F(QtFileDialogTest, CancellingGivesNothing)
{
    EXPECT_FALSE(
        open({"Abrir dibujo", m_dir.path(), "Dibujos (*.cad)"}, [](QFileDialog& d) { d.reject(); }).has_value());
}

} // namespace
