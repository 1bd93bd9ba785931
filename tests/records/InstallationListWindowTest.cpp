#include "records/ui/frmLista.h"
#include "session/SharedState.h"
#include "storage/Connection.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using records::frmLista;

namespace {

using Keys = std::vector<qint32>;

// Four installations: the list shows them newest first, the two of 1 March 2026 in the
// order they were stored: ANA, benito, ÁLVARO, BEÑAT.
class InstallationListWindowTest : public testing_support::AppFolderTest {
protected:
    InstallationListWindowTest()
    {
        prepareFolder();
        m_ana = insert("ANA", "URIBE", "CALLE MAYOR", "VITORIA-GASTEIZ", "2026-03-01");
        m_alvaro = insert("ÁLVARO", "NÚÑEZ", "AVENIDA ÁLAVA", "BILBAO", "2025-11-15");
        m_benat = insert("BEÑAT", "ETXEBERRIA", "PLAZA NUEVA", "GETXO", "2024-01-02");
        m_benito = insert("benito", "nunez", "paseo de la zurriola", "Éibar", "2026-03-01");
        session::shared().CurrentInstallationId = 0;
    }

    static qint32 insert(
        const char* name, const char* surname, const char* site, const char* locality, const char* date)
    {
        auto q = storage::conectar(session::shared().connection(),
            "INSERT INTO Instalaciones (NombreTitular, Apellido1, Emplazamiento, Portal, "
            "LocalidadInstalacion, TerritorioInstalacion, Fecha) VALUES (?, ?, ?, '1', ?, 'Bizkaia', ?)",
            {QString::fromUtf8(name), QString::fromUtf8(surname), QString::fromUtf8(site), QString::fromUtf8(locality),
                QString::fromUtf8(date)});
        return q.lastInsertId().toInt();
    }

    frmLista& open()
    {
        m_list = std::make_unique<frmLista>();
        m_list->resize(1000, 500);
        m_list->show();
        m_list->CargaGrid();
        return *m_list;
    }

    // Types a text into the empty box one key at a time, letters with accents included.
    void type(const char* text)
    {
        QLineEdit* box = m_list->filterBox();
        box->clear();
        for (const QChar c : QString::fromUtf8(text))
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    Keys shownKeys() const
    {
        Keys keys;
        for (int row = 0; row < m_list->model()->rowCount(); ++row)
            keys.push_back(m_list->model()->rowAt(row)->key);
        return keys;
    }
    qint32 currentKey() const
    {
        const records::InstallationListRow* row = m_list->model()->rowAt(m_list->grid()->currentIndex().row());
        return row ? row->key : 0;
    }
    QPoint cell(int row) const
    {
        return m_list->grid()->visualRect(m_list->model()->index(row, records::kListHolder)).center();
    }
    void clickHeading(int column)
    {
        QHeaderView* heading = m_list->grid()->horizontalHeader();
        const QPoint centre(
            heading->sectionViewportPosition(column) + heading->sectionSize(column) / 2, heading->height() / 2);
        QTest::mouseClick(heading->viewport(), Qt::LeftButton, {}, centre);
    }
    QString errorLog() const
    {
        QFile log(folder() + "/ErrorBT");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    qint32 m_ana = 0, m_alvaro = 0, m_benat = 0, m_benito = 0;
    std::unique_ptr<frmLista> m_list;
};

TEST_F(InstallationListWindowTest, ARowLeftByTheFilterSelectsItsOwnInstallationHoweverChosen)
{
    enum class Choose { Button, DoubleClick, EnterInTheBox, EnterInTheList };
    const struct {
        const char* typed;
        Keys shown;
        int row; // the one chosen
        Choose how;
    } cases[] = {
        {"uribe", {m_ana}, 0, Choose::Button},
        {"ALAVA", {m_alvaro}, 0, Choose::EnterInTheBox},
        {"nuñez", {m_alvaro}, 0, Choose::DoubleClick},
        {"nunez", {m_benito}, 0, Choose::EnterInTheList},
        {"2026", {m_ana, m_benito}, 1, Choose::DoubleClick},
        {"Éibar zurriola", {m_benito}, 0, Choose::Button},
        {"  gasteiz  ", {m_ana}, 0, Choose::EnterInTheBox},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        session::shared().CurrentInstallationId = 0;
        frmLista& list = open();
        type(c.typed);
        ASSERT_EQ(shownKeys(), c.shown);
        switch (c.how) {
        case Choose::Button:
            list.grid()->setCurrentIndex(list.model()->index(c.row, 1));
            QTest::mouseClick(list.findChild<QPushButton*>("cmdModificar"), Qt::LeftButton);
            break;
        case Choose::DoubleClick:
            QTest::mouseClick(list.grid()->viewport(), Qt::LeftButton, {}, cell(c.row));
            QTest::mouseDClick(list.grid()->viewport(), Qt::LeftButton, {}, cell(c.row));
            break;
        case Choose::EnterInTheBox: // the first row left is current
            QTest::keyClick(list.filterBox(), Qt::Key_Return);
            break;
        case Choose::EnterInTheList:
            list.grid()->setCurrentIndex(list.model()->index(c.row, 1));
            QTest::keyClick(list.grid(), Qt::Key_Enter);
            break;
        }
        EXPECT_EQ(session::shared().CurrentInstallationId, c.shown[std::size_t(c.row)]);
        EXPECT_FALSE(list.isVisible()); // closed, as after any choice
    }
}

TEST_F(InstallationListWindowTest, ClearingTheBoxShowsEveryRowAgainWithTheCurrentOneKept)
{
    open();
    const Keys stored = {m_ana, m_benito, m_alvaro, m_benat};
    EXPECT_EQ(shownKeys(), stored);
    EXPECT_EQ(currentKey(), m_ana);

    type("bilbao");
    EXPECT_EQ(shownKeys(), Keys{m_alvaro});
    EXPECT_EQ(currentKey(), m_alvaro); // the first row left, since the current one went
    m_list->filterBox()->clear();
    EXPECT_EQ(shownKeys(), stored);
    EXPECT_EQ(currentKey(), m_alvaro); // still on it, in its own place
    EXPECT_EQ(m_list->grid()->currentIndex().row(), 2);

    // Filled again (as the menu does on a list already open): what is typed still narrows.
    type("2026");
    m_list->CargaGrid();
    EXPECT_EQ(m_list->filterBox()->text(), "2026");
    EXPECT_EQ(shownKeys(), (Keys{m_ana, m_benito}));
}

TEST_F(InstallationListWindowTest, AFilterThatHidesEveryRowLeavesNothingToSelect)
{
    session::shared().CurrentInstallationId = m_benat;
    open();
    type("nadie");
    EXPECT_EQ(m_list->model()->rowCount(), 0);
    EXPECT_FALSE(m_list->grid()->currentIndex().isValid());
    m_list->cmdModificar_Click();
    QTest::keyClick(m_list->filterBox(), Qt::Key_Return);
    QTest::keyClick(m_list->filterBox(), Qt::Key_Down); // no row to go down to
    EXPECT_EQ(session::shared().CurrentInstallationId, m_benat);
    EXPECT_TRUE(m_list->isVisible());
    EXPECT_FALSE(errorLog().contains("cmdModificar_Click")) << errorLog().toStdString();
    EXPECT_TRUE(messages().shown().empty());

    m_list->filterBox()->clear();
    EXPECT_EQ(m_list->model()->rowCount(), 4);
    EXPECT_EQ(currentKey(), m_ana);
}

TEST_F(InstallationListWindowTest, AHeadingSortsAscendingThenDescendingAndNothingBeforeItIsClicked)
{
    const struct {
        int column;
        const char* heading;
        Keys ascending, descending;
    } cases[] = {
        // Accents and case do not count, "ñ" comes after "n": ÁLVARO, ANA, benito, BEÑAT.
        {records::kListHolder, "Titular de la Instalación", {m_alvaro, m_ana, m_benito, m_benat},
            {m_benat, m_benito, m_ana, m_alvaro}},
        {records::kListLocality, "Localidad", {m_alvaro, m_benito, m_benat, m_ana},
            {m_ana, m_benat, m_benito, m_alvaro}},
        // By the day, across years; the two of one day in the order stored both ways.
        {records::kListDate, "Fecha", {m_benat, m_alvaro, m_ana, m_benito}, {m_ana, m_benito, m_alvaro, m_benat}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        open();
        QHeaderView* heading = m_list->grid()->horizontalHeader();
        EXPECT_EQ(heading->sortIndicatorSection(), -1);
        EXPECT_EQ(shownKeys(), (Keys{m_ana, m_benito, m_alvaro, m_benat}));
        EXPECT_EQ(m_list->model()->headerData(c.column, Qt::Horizontal, Qt::DisplayRole).toString(),
            QString::fromUtf8(c.heading));
        m_list->grid()->setCurrentIndex(m_list->model()->index(3, 1)); // BEÑAT

        clickHeading(c.column);
        EXPECT_EQ(shownKeys(), c.ascending);
        EXPECT_EQ(heading->sortIndicatorOrder(), Qt::AscendingOrder);
        EXPECT_EQ(currentKey(), m_benat); // the current row follows its installation
        clickHeading(c.column);
        EXPECT_EQ(shownKeys(), c.descending);
        EXPECT_EQ(heading->sortIndicatorOrder(), Qt::DescendingOrder);
        EXPECT_EQ(currentKey(), m_benat);

        type("2026"); // the filter keeps the order chosen
        Keys left;
        for (const qint32 key : c.descending)
            if (key == m_ana || key == m_benito)
                left.push_back(key);
        EXPECT_EQ(shownKeys(), left);
    }
}

TEST_F(InstallationListWindowTest, TheKeyboardGoesFromTheBoxToTheListAndBack)
{
    frmLista& list = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    QLineEdit* box = list.filterBox();
    QTableView* grid = list.grid();
    EXPECT_EQ(box->placeholderText(), "Buscar por titular, emplazamiento, localidad o fecha");
    EXPECT_FALSE(box->accessibleName().isEmpty());
    EXPECT_EQ(list.findChild<QLabel*>("lblBuscar")->buddy(), box);

    box->setFocus();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(box->hasFocus());

    QTest::keyClicks(box, "a");
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentIndex().row(), 0);
    QTest::keyClick(grid, Qt::Key_Down);
    const qint32 second = currentKey();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(session::shared().CurrentInstallationId, second);
    EXPECT_NE(second, 0);
}

} // namespace
