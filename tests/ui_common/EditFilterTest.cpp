#include "ui_common/EditFilter.h"
#include "ui_common/EntryHint.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using common::KeyFilter;

namespace {

// A shown, active window with a filtered field and a second field to leave it for.
class EditFilterTest : public ::testing::Test {
protected:
    void SetUp() override { makeWindow(); }

    void makeWindow()
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_edit = new QLineEdit;
        m_other = new QLineEdit;
        layout->addWidget(m_edit);
        layout->addWidget(m_other);
        m_window->show();
        m_window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        m_edit->setFocus();
    }

    QLineEdit* field(KeyFilter filter, int limit, const QString& stored = {},
        common::Characters characters = common::Characters::Any)
    {
        ui_common::installEditFilter(m_edit, filter, limit, characters);
        m_edit->setText(stored);
        return m_edit;
    }

    QLabel* hint() const { return ui_common::entryHintLabel(m_edit); }

    // The hint the field shows now; empty when none is shown.
    QString shownHint() const { return hint() && hint()->isVisible() ? hint()->text() : QString(); }

    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_edit = nullptr;
    QLineEdit* m_other = nullptr;
};

enum class Action {
    None, // the program's text alone
    Type, // keys, one by one
    PasteKeys, // the clipboard, with Ctrl+V
    PasteMenu, // the clipboard, as the context menu's "Pegar" does
    Drop, // dragged from another program
};

void act(QLineEdit* edit, Action action, const QString& text)
{
    switch (action) {
    case Action::None:
        break;
    case Action::Type:
        QTest::keyClicks(edit, text);
        break;
    case Action::PasteKeys:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        break;
    case Action::PasteMenu:
        QGuiApplication::clipboard()->setText(text);
        edit->paste();
        break;
    case Action::Drop: {
        QMimeData data;
        data.setText(text);
        const QPoint at(edit->width() - 2, edit->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &drop);
        break;
    }
    }
}

// Keys for characters QTest::keyClicks cannot name ("º", "€"), as a keyboard sends them.
void typeKeys(QWidget* w, const QString& text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

TEST_F(EditFilterTest, WhatTheUserEntersIsTakenWholeOrRefusedWithAHint)
{
    struct Case {
        const char* what;
        KeyFilter filter;
        int limit;
        const char* stored;
        Action action;
        const char* input;
        const char* kept;
        const char* hint; // shown after the edit; empty for none
    };
    using A = Action;
    using F = KeyFilter;
    const Case cases[] = {
        // Refused keys do nothing but say why.
        {"letter into digits", F::Digits, 9, "", A::Type, "9a", "9", "Sólo dígitos"},
        {"small letter into a NIF", F::DigitsAndCapitals, 9, "", A::Type, "X1l", "X1",
            "Sólo dígitos y letras mayúsculas"},
        {"letter into a decimal", F::DigitsAndComma, 6, "", A::Type, "1x", "1", "Sólo dígitos y la coma decimal"},
        {"point into a decimal", F::DigitsAndComma, 6, "", A::Type, "12.", "12", "Use la coma decimal"},
        {"minus into digits", F::Digits, 5, "", A::Type, "-", "", "No se admiten números negativos"},
        {"past the limit", F::Digits, 5, "", A::Type, "123456", "12345", "Máximo 5 caracteres"},
        {"an accepted key hides the hint", F::Digits, 9, "", A::Type, "9a4", "94", ""},
        // Pasted or dropped text with a refused character: the field keeps what it had.
        {"thousands into digits", F::Digits, 7, "9", A::PasteKeys, "60.000,5", "9", "Sólo dígitos"},
        {"decimals into square metres", F::Digits, 5, "", A::PasteKeys, "12,5", "", "Sólo dígitos"},
        {"decimal point into a decimal", F::DigitsAndComma, 6, "", A::PasteKeys, "12.5", "", "Use la coma decimal"},
        {"negative into digits", F::Digits, 3, "", A::PasteKeys, "-3", "", "No se admiten números negativos"},
        {"thousands through the menu", F::Digits, 7, "", A::PasteMenu, "60.000,5", "", "Sólo dígitos"},
        {"small letters through the menu", F::DigitsAndCapitals, 9, "1", A::PasteMenu, "x234l", "1",
            "Sólo dígitos y letras mayúsculas"},
        {"decimals dropped", F::Digits, 5, "8", A::Drop, "12,5", "8", "Sólo dígitos"},
        // Characters that do not show, whatever the filter: a field is one line of text.
        {"line break pasted", F::Any, 30, "", A::PasteKeys, "Calle Mayor\n12", "", "No se admiten saltos de línea"},
        {"tab through the menu", F::Any, 30, "Bajo", A::PasteMenu, "A\tB", "Bajo", "No se admiten tabuladores"},
        {"escape dropped", F::Any, 30, "", A::Drop, "rojo\x1b[0m", "", "No se admiten caracteres de control"},
        {"C1 control into digits", F::Digits, 9, "94", A::PasteKeys, "4\xc2\x85", "94",
            "No se admiten caracteres de control"},
        // Pasted text that fits the filter.
        {"accepted paste", F::Digits, 9, "", A::PasteKeys, "944123456", "944123456", ""},
        {"accepted decimal", F::DigitsAndComma, 6, "", A::PasteMenu, "12,5", "12,5", ""},
        {"over-long paste", F::Digits, 9, "", A::PasteKeys, "9441234567890", "944123456", "Máximo 9 caracteres"},
        {"over-long drop", F::Any, 4, "", A::Drop, "Portal 12", "Port", "Máximo 4 caracteres"},
        // The program's text is shown whole; the user's keys beside it are judged alone.
        {"stored value", F::Digits, 7, "60.000,5", A::None, "", "60.000,5", ""},
        {"stored value, one more digit", F::Digits, 9, "94-41", A::Type, "2", "94-412", ""},
        {"longer stored value", F::Any, 4, "123456", A::Type, "7", "123456", "Máximo 4 caracteres"},
    };
    for (const Case& c : cases) {
        makeWindow(); // a new field for each case
        QLineEdit* edit = field(c.filter, c.limit, QString::fromUtf8(c.stored));
        edit->end(false);
        act(edit, c.action, QString::fromUtf8(c.input));
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.kept)) << c.what;
        EXPECT_EQ(shownHint(), QString::fromUtf8(c.hint)) << c.what;
    }
}

TEST_F(EditFilterTest, ARefusedKeyOrPasteLeavesTheSelectionAndTheUndoSteps)
{
    QLineEdit* edit = field(KeyFilter::Digits, 9);
    QTest::keyClicks(edit, "944999");
    edit->setSelection(3, 3);
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), "944999");
    EXPECT_EQ(edit->selectedText(), "999");
    act(edit, Action::PasteKeys, "1.5");
    EXPECT_EQ(edit->selectedText(), "999");
    act(edit, Action::PasteMenu, "1.5");
    EXPECT_EQ(edit->text(), "944999");
    EXPECT_EQ(edit->selectedText(), "999");
    QTest::keyClick(edit, Qt::Key_1); // the selection replaced
    EXPECT_EQ(edit->text(), "9441");
    edit->undo();
    EXPECT_EQ(edit->text(), "944999");
}

TEST_F(EditFilterTest, TheHintStandsBelowTheFieldAndGoesWhenItIsLeftOrAfterAMoment)
{
    QLineEdit* edit = field(KeyFilter::Digits, 9);
    QTest::keyClick(edit, Qt::Key_A);
    ASSERT_EQ(shownHint(), "Sólo dígitos");
    EXPECT_TRUE(edit->hasFocus()); // showing it takes no focus, so no check on leaving runs
    const int top = hint()->mapToGlobal(QPoint(0, 0)).y();
    EXPECT_GE(top, edit->mapToGlobal(QPoint(0, edit->height())).y());
    EXPECT_LE(top, edit->mapToGlobal(QPoint(0, edit->height())).y() + 4);
    m_other->setFocus();
    EXPECT_EQ(shownHint(), "");

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A);
    ASSERT_EQ(shownHint(), "Sólo dígitos");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !hint()->isVisible(); }, 5000));
}

TEST_F(EditFilterTest, AReadOnlyFieldGivesNoHint)
{
    QLineEdit* edit = field(KeyFilter::Digits, 9, "123");
    edit->setReadOnly(true);
    QTest::keyClicks(edit, "a4");
    act(edit, Action::PasteKeys, "x");
    EXPECT_EQ(edit->text(), "123");
    EXPECT_EQ(shownHint(), "");
}

// A comma refused in a number changes what the digits after it mean: the hint stays while
// they are typed, and goes when the user corrects the text.
TEST_F(EditFilterTest, AHintOnWhatFollowsStaysUntilTheTextIsCorrected)
{
    QLineEdit* edit = field(KeyFilter::Digits, 7);
    QTest::keyClicks(edit, "1850,5");
    EXPECT_EQ(edit->text(), "18505");
    EXPECT_EQ(shownHint(), "Sólo dígitos"); // still, after the "5"
    QTest::qWait(2300); // longer than a passing hint stays
    EXPECT_EQ(shownHint(), "Sólo dígitos");
    m_other->setFocus(); // leaving does not hide it either
    EXPECT_EQ(shownHint(), "Sólo dígitos");
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(shownHint(), "");

    // A letter refused says so for a moment: the next accepted key hides it.
    QTest::keyClicks(edit, "x2");
    EXPECT_EQ(shownHint(), "");
}

TEST_F(EditFilterTest, AnAmountIsTypedWithItsCents)
{
    QLineEdit* edit = field(KeyFilter::Money, 9);
    QTest::keyClicks(edit, "1850,5");
    EXPECT_EQ(edit->text(), "1850,5");
    EXPECT_EQ(shownHint(), "");
    QTest::keyClicks(edit, "55");
    EXPECT_EQ(edit->text(), "1850,55");
    EXPECT_EQ(shownHint(), "Máximo dos decimales");
    QTest::keyClick(edit, Qt::Key_Comma);
    EXPECT_EQ(shownHint(), "Sólo una coma decimal");
    QTest::keyClick(edit, Qt::Key_1);
    EXPECT_EQ(edit->text(), "1850,55");
    EXPECT_EQ(shownHint(), "Sólo una coma decimal"); // it stays
}

TEST_F(EditFilterTest, AFieldForTheDepartmentWritesWhatItReadsAndSaysSo)
{
    QLineEdit* edit = field(KeyFilter::Any, 20, {}, common::Characters::Department);
    QTest::keyClicks(edit, "PISO 3");
    typeKeys(edit, "º");
    EXPECT_EQ(edit->text(), "PISO 3");
    EXPECT_EQ(shownHint(), "Caracteres que Industria no admite: «º» quitado");
    typeKeys(edit, " €");
    EXPECT_EQ(edit->text(), "PISO 3 EUR");
    EXPECT_EQ(edit->cursorPosition(), 10);
    EXPECT_EQ(shownHint(), "Caracteres que Industria no admite: «€» por «EUR»");
    edit->clear();
    act(edit, Action::PasteKeys, "«Bajo» – A");
    EXPECT_EQ(edit->text(), "\"Bajo\" - A");
    EXPECT_TRUE(shownHint().startsWith("Caracteres que Industria no admite: ")) << shownHint().toStdString();
    edit->clear();
    act(edit, Action::Drop, "1ª");
    EXPECT_EQ(edit->text(), "1");
}

TEST_F(EditFilterTest, TypingAFreeTextFieldFullShowsItsLimit)
{
    QLineEdit* edit = field(KeyFilter::Any, 4);
    QTest::keyClicks(edit, "Por");
    EXPECT_EQ(shownHint(), "");
    QTest::keyClicks(edit, "t");
    EXPECT_EQ(shownHint(), "Máximo 4 caracteres"); // full: nothing more goes in
    QTest::keyClicks(edit, "al");
    EXPECT_EQ(edit->text(), "Port");
    EXPECT_EQ(shownHint(), "Máximo 4 caracteres");
}

// A check's finding shows in the same hint: it stays when the field is left, and goes at the
// next edit or when the program sets the text.
TEST_F(EditFilterTest, AChecksFindingStaysUntilTheFieldIsEdited)
{
    QLineEdit* edit = field(KeyFilter::Digits, 9, "944");
    ui_common::showFieldHint(edit, "El teléfono debe tener nueve dígitos.");
    EXPECT_EQ(ui_common::shownFieldHint(edit), "El teléfono debe tener nueve dígitos.");
    m_other->setFocus();
    EXPECT_EQ(shownHint(), "El teléfono debe tener nueve dígitos.");
    edit->setFocus();
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_A); // refused: the finding still stands
    EXPECT_EQ(shownHint(), "El teléfono debe tener nueve dígitos.");
    QTest::keyClick(edit, Qt::Key_1);
    EXPECT_EQ(shownHint(), "");
    ui_common::showFieldHint(edit, "Otra cosa");
    edit->setText("944123456");
    EXPECT_EQ(shownHint(), "");
    // A field without an edit filter shows nothing.
    ui_common::showFieldHint(m_other, "Nada");
    EXPECT_EQ(ui_common::shownFieldHint(m_other), "");
}

} // namespace
