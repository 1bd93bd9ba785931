/*
 * Tests the help window: how the menu opens it, how its parts follow a resize, which documents it
 * loads and what it prints. The menu tests go through the main window and look for the help window
 * in its workspace; the others build an frmAyuda directly. Messages and print requests are
 * recorded by the test support, so a test can read back what was shown or asked for.
 */
#include "app/frmAyuda.h"
#include "app/mdiBT.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"
#include "ui_common/MainShell.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

using testing_support::AppFolderTest;

namespace {

// m_window is a member, so it is built before the constructor's body calls prepareFolder(); the
// folder is prepared before a test body opens a document.
class HelpWindowTest : public AppFolderTest {
protected:
    HelpWindowTest() { prepareFolder(); }
    app::mdiBT m_window;
};

TEST_F(HelpWindowTest, TheHelpEntriesOpenTheirDocumentsMaximisedInTheWorkspace)
{
    const std::pair<const char*, const char*> entries[] = {
        {"mnuinstr", "Instrucciones de uso"},
        {"mnuAyudaTele", "Tramitación a Industria"},
    };
    for (const auto& [entry, heading] : entries) {
        // Clears away the window of the previous entry, so that the count of one below can only
        // mean the one just opened.
        m_window.workspace()->closeAllSubWindows();
        QCoreApplication::processEvents();
        m_window.menuAction(QString::fromLatin1(entry))->trigger();
        const auto subs = m_window.workspace()->subWindowList();
        ASSERT_EQ(subs.size(), 1) << entry;
        EXPECT_TRUE(subs[0]->isMaximized()) << entry;
        auto* help = subs[0]->findChild<app::frmAyuda*>("frmAyuda");
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->text()->toPlainText().startsWith(QString::fromUtf8(heading))) << entry;
    }
    EXPECT_TRUE(messages().shown().empty());
}

TEST_F(HelpWindowTest, TheTextAndTheButtonFrameFollowEveryResize)
{
    app::frmAyuda help;
    help.show();
    // The second size is smaller than the first and the third larger, so shrinking and growing are
    // both tried. The frame must start where the text ends, at the height less 950 twips.
    for (const QSize size : {QSize(800, 600), QSize(500, 300), QSize(1200, 900)}) {
        help.resize(size);
        QCoreApplication::processEvents();
        const int right = ui_common::twipsToPixels(120, &help);
        const int bottom = ui_common::twipsToPixels(950, &help);
        EXPECT_EQ(help.text()->geometry(), QRect(0, 0, size.width() - right, size.height() - bottom));
        EXPECT_EQ(help.findChild<QFrame*>("Frame1")->y(), size.height() - bottom);
    }
}

TEST_F(HelpWindowTest, SalirClosesTheWindow)
{
    m_window.menuAction("mnuinstr")->trigger();
    auto* help = m_window.workspace()->subWindowList()[0]->findChild<app::frmAyuda*>();
    QTest::mouseClick(help->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    // The workspace is looked at after pending events are handled. The help window may be gone by
    // then, so its pointer is not used again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_window.workspace()->subWindowList().isEmpty());
}

TEST_F(HelpWindowTest, AMissingDocumentSaysSoInTheWindow)
{
    app::frmAyuda help;
    EXPECT_FALSE(help.loadDocument(folder() + "/BD/noexiste.rtf"));
    EXPECT_TRUE(help.text()->toPlainText().contains("noexiste.rtf"));
}

TEST_F(HelpWindowTest, ADocumentOverTheLargestSizeIsRefusedWithAMessage)
{
    const QString path = folder() + "/BD/grande.rtf";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\\rtf1\\ansi Ayuda grande\\par}");
    file.close();
    app::frmAyuda help;
    // The limit itself is allowed: one byte over it is refused, and the same file cut back to the
    // limit loads. The text written above is a complete RTF document, so "Ayuda grande" is all
    // that shows.
    ASSERT_TRUE(QFile::resize(path, app::frmAyuda::kLargestDocument + 1)); // the rest zeros, not read
    EXPECT_FALSE(help.loadDocument(path));
    EXPECT_EQ(help.text()->toPlainText(),
        QString::fromUtf8(
            "El documento de ayuda \"grande.rtf\" es demasiado grande para mostrarlo: ocupa más de 20 MB."));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    ASSERT_TRUE(QFile::resize(path, app::frmAyuda::kLargestDocument)); // as large as it may be
    EXPECT_TRUE(help.loadDocument(path));
    EXPECT_EQ(help.text()->toPlainText(), "Ayuda grande");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // the busy pointer is gone
    // The failure must replace the text of the document just loaded.
    EXPECT_FALSE(help.loadDocument(folder() + "/BD/noexiste.rtf")); // after a document read
    EXPECT_TRUE(help.text()->toPlainText().contains("noexiste.rtf"));
}

TEST_F(HelpWindowTest, ImprimirPrintsTheWholeDocumentOrOnlyTheSelection)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext no disponible";
    QTemporaryDir out;
    app::frmAyuda help;
    help.text()->setPlainText("Primera línea de ayuda\nSegunda línea distinta");

    // Prints to a PDF by setting the path and clicking the button, then reads the text back. A
    // different name for each call keeps the second reading from finding the first file.
    auto printed = [&](const QString& name) {
        services().printers().pdfPath = out.path() + "/" + name + ".pdf";
        QTest::mouseClick(help.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        QProcess p;
        p.start("pdftotext", {services().printers().pdfPath, "-"});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };

    const QString whole = printed("todo");
    EXPECT_TRUE(whole.contains("Primera línea")) << whole.toStdString();
    EXPECT_TRUE(whole.contains("Segunda línea"));
    EXPECT_FALSE(services().printers().requests.back().allowPageSelection);

    // Moves from the end back to the start of the last block with the anchor kept, which selects
    // the second line alone.
    QTextCursor c = help.text()->textCursor();
    c.movePosition(QTextCursor::End);
    c.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    help.text()->setTextCursor(c);
    const QString part = printed("seleccion");
    EXPECT_FALSE(part.contains("Primera línea")) << part.toStdString();
    EXPECT_TRUE(part.contains("Segunda línea"));
}

TEST_F(HelpWindowTest, CancellingThePrintDialogPrintsNothing)
{
    app::frmAyuda help;
    // An empty path stands for a cancelled dialog: the single request shows that printing was
    // asked for, and no message may follow.
    services().printers().pdfPath.clear();
    QTest::mouseClick(help.findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_EQ(services().printers().requests.size(), 1u);
    EXPECT_TRUE(messages().shown().empty());
}

} // namespace
