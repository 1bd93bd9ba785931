// Every field of the record windows is drawn about as wide as its limit: its limit's worth
// of the widest character it takes shows whole, a short field is narrower than a long one,
// and the free texts take their line.

#include "InstallationWindowFixture.h"
#include "memory/MemoryFields.h"
#include "records/InstallationFields.h"
#include "records/PersonFields.h"
#include "records/ui/PersonDialog.h"
#include "records/ui/frmEmpresa.h"
#include "ui_common/FieldWidth.h"

#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <set>

namespace {

using ui_common::kMostCharacters;

// With the cursor at the end of the text, the first character is still at the left edge:
// the field did not have to scroll.
bool showsWhole(QLineEdit* edit, const QString& text)
{
    EXPECT_TRUE(edit->isVisible()) << edit->objectName().toStdString(); // a field not shown does not scroll
    const QString kept = edit->text();
    const bool blocked = edit->blockSignals(true);
    edit->setText(text);
    edit->end(false);
    edit->repaint();
    const QRect inside = edit->contentsRect();
    const bool whole = edit->cursorPositionAt(QPoint(inside.left() + 4, inside.center().y())) == 0;
    edit->setText(kept);
    edit->blockSignals(blocked);
    return whole;
}

// The index in "txtDatos(12)" or "txtMem(12)".
int indexIn(const QString& objectName, const char* prefix)
{
    const QRegularExpression pattern(QStringLiteral("^%1\\((\\d+)\\)$").arg(QString::fromLatin1(prefix)));
    const QRegularExpressionMatch m = pattern.match(objectName);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Checks one field against its limit; returns false when it has none to check.
bool checkField(QLineEdit* edit, int limit, QChar widest)
{
    SCOPED_TRACE(edit->objectName().toStdString());
    if (limit <= 0)
        return false;
    if (limit <= kMostCharacters) {
        EXPECT_TRUE(showsWhole(edit, QString(limit, widest))) << limit << " × " << QString(widest).toStdString();
        EXPECT_LE(edit->width(), ui_common::fieldWidthFor(edit, std::max(limit, ui_common::kFewestCharacters), widest));
    } else {
        EXPECT_GE(edit->width(), ui_common::fieldWidthFor(edit, ui_common::kFreeTextCharacters, widest));
    }
    return true;
}

class FieldWidthsTest : public InstallationWindowFixture, public ::testing::WithParamInterface<QSize> { };

TEST_P(FieldWidthsTest, EachInstallationAndMemoryFieldHoldsItsLimit)
{
    records::frmInstalaciones& w = *m_window;
    w.resize(GetParam());
    w.showMemoryTabs(true);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    std::set<QString> checked;
    for (int tab = 0; tab < 5; ++tab) {
        w.tabs()->setCurrentIndex(tab);
        QTest::qWait(10);
        for (QLineEdit* edit : w.tabs()->widget(tab)->findChildren<QLineEdit*>()) {
            if (!edit->isVisible())
                continue;
            if (const int index = indexIn(edit->objectName(), "txtDatos"); index >= 0 && index < 900) {
                const records::FieldSpec* def = records::findField(index);
                ASSERT_NE(def, nullptr) << index;
                if (checkField(edit, def->limit, ui_common::widestCharacter(def->filter)))
                    checked.insert(edit->objectName());
            } else if (const int n = indexIn(edit->objectName(), "txtMem"); n >= 0) {
                const memory::MemoryFieldSpec& def = memory::memoryField(n);
                if (def.kind == memory::MemoryFieldKind::Calculated)
                    continue; // as wide as a whole result, whatever it holds
                const QChar widest = def.unit.isEmpty() ? ui_common::widestCharacter(def.filter) : u'0';
                if (checkField(edit, def.limit, widest))
                    checked.insert(edit->objectName());
            }
        }
    }
    // Those of every frame were among them.
    for (const char* name : {"txtDatos(1)", "txtDatos(12)", "txtDatos(14)", "txtDatos(22)", "txtDatos(25)",
             "txtDatos(28)", "txtDatos(36)", "txtMem(6)", "txtMem(14)", "txtMem(25)", "txtMem(77)", "txtMem(64)"})
        EXPECT_TRUE(checked.count(QString::fromLatin1(name))) << name;
    // A short field is narrower than a long one; the holder's name takes the line.
    EXPECT_LT(w.field(22)->width(), w.field(12)->width()); // Superficie 5, Emplazamiento 30
    EXPECT_LT(w.field(14)->width(), w.field(13)->width()); // Bis 2 (drawn for three), Portal 4
    EXPECT_GT(w.field(1)->width(), 2 * w.field(12)->width());
    w.tabs()->setCurrentIndex(0);
    QTest::qWait(10);
    checkField(w.txtCUPS, 20, u'W');
}

INSTANTIATE_TEST_SUITE_P(Screens, FieldWidthsTest, ::testing::Values(QSize(1366, 700), QSize(1920, 1000)));

TEST_F(FieldWidthsTest, TheCompanyAndPeopleFieldsHoldTheirLimits)
{
    for (const records::PersonKind kind : {records::PersonKind::Installer, records::PersonKind::Technician}) {
        records::PersonDialog dialog(kind);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        for (const records::PersonField& f : records::personFields(kind)) {
            auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("txtDatos(%1)").arg(f.index));
            ASSERT_NE(edit, nullptr) << f.index;
            checkField(edit, f.limit, ui_common::widestCharacter(f.filter));
        }
        // The installer's telephone (9 digits) is narrower than his card (12 characters).
        if (kind == records::PersonKind::Installer)
            EXPECT_LT(dialog.findChild<QLineEdit*>("txtDatos(3)")->width(),
                dialog.findChild<QLineEdit*>("txtDatos(2)")->width());
    }
    records::frmEmpresa company;
    company.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&company));
    checkField(company.field(3), 12, u'W'); // Nº Empresa
    EXPECT_GT(company.field(0)->width(), company.field(3)->width()); // the name, 44 characters
}

} // namespace
