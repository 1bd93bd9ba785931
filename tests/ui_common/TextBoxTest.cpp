#include "ui_common/TextBox.h"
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

using common::BoxLines;
using ui_common::TextBox;

namespace {

// A shown, active window with a box and a field after it.
class TextBoxTest : public ::testing::Test {
protected:
    TextBox* box(BoxLines lines, const QString& stored = {})
    {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_box = new TextBox(lines);
        m_next = new QLineEdit;
        layout->addWidget(m_box);
        layout->addWidget(m_next);
        m_window->show();
        m_window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
        m_box->setFocus();
        m_box->setPlainText(stored);
        m_box->moveCursor(QTextCursor::End);
        return m_box;
    }

    // The hint the box shows now; empty when none is shown.
    QString shownHint() const
    {
        const auto* hint = ui_common::entryHintLabel(m_box);
        return hint && hint->isVisible() ? hint->text() : QString();
    }

    std::unique_ptr<QWidget> m_window;
    TextBox* m_box = nullptr;
    QLineEdit* m_next = nullptr;
};

enum class Action { PasteKeys, PasteMenu, Drop };

void act(TextBox* box, Action action, const QString& text)
{
    switch (action) {
    case Action::PasteKeys:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Action::PasteMenu:
        QGuiApplication::clipboard()->setText(text);
        box->paste();
        break;
    case Action::Drop: {
        QMimeData data;
        data.setText(text);
        QWidget* target = box->viewport();
        const QPoint at(target->width() - 4, target->height() - 4);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        break;
    }
    }
}

TEST_F(TextBoxTest, WhatIsPastedOrDroppedKeepsItsLinesOrIsRefusedWholeWithAHint)
{
    struct Case {
        const char* what;
        BoxLines lines;
        const char* stored;
        Action action;
        const char* input;
        const char* kept;
        const char* hint; // empty for none
    };
    using A = Action;
    using L = BoxLines;
    const Case cases[] = {
        {"lines", L::Several, "", A::PasteKeys, "Revisado\r\nsin defectos\rfin", "Revisado\nsin defectos\nfin", ""},
        {"tab", L::Several, "", A::PasteMenu, "Local\t12", "", "No se admiten tabuladores"},
        {"escape dropped", L::Several, "", A::Drop, "rojo\x1b[0m", "", "No se admiten caracteres de control"},
        {"beside a stored text", L::Several, "Antes", A::PasteKeys, "x\x01", "Antes",
            "No se admiten caracteres de control"},
        {"a stored tab stays", L::Several, "a\tb", A::PasteKeys, "c", "a\tbc", ""},
        {"one paragraph", L::OneParagraph, "", A::PasteKeys, "Primera\r\nsegunda\nparte", "Primera segunda parte", ""},
        {"one paragraph, dropped", L::OneParagraph, "", A::Drop, "a\nb", "a b", ""},
        {"DEL into one paragraph", L::OneParagraph, "", A::Drop, "a\x7f", "", "No se admiten caracteres de control"},
        {"C1 into one paragraph", L::OneParagraph, "Obra", A::PasteMenu, "\xc2\x9f", "Obra",
            "No se admiten caracteres de control"},
    };
    for (const Case& c : cases) {
        TextBox* edit = box(c.lines, QString::fromUtf8(c.stored));
        act(edit, c.action, QString::fromUtf8(c.input));
        EXPECT_EQ(edit->toPlainText(), QString::fromUtf8(c.kept)) << c.what;
        EXPECT_EQ(shownHint(), QString::fromUtf8(c.hint)) << c.what;
    }
}

TEST_F(TextBoxTest, KeysTypeLinesButNoTabAndTheHintGoesAtTheNextKey)
{
    TextBox* edit = box(BoxLines::Several);
    QTest::keyClicks(edit, "uno");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, "dos");
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), "uno\ndos");
    EXPECT_EQ(shownHint(), "No se admiten tabuladores");
    QTest::keyClick(edit, Qt::Key_S);
    EXPECT_EQ(shownHint(), "");
    QTest::keyClick(edit, Qt::Key_Tab); // on to the next field
    EXPECT_EQ(edit->toPlainText(), "uno\ndoss");
    EXPECT_TRUE(m_next->hasFocus());

    edit = box(BoxLines::OneParagraph);
    QTest::keyClicks(edit, "uno");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Enter);
    QTest::keyClicks(edit, " dos");
    EXPECT_EQ(edit->toPlainText(), "uno dos");
}

} // namespace
