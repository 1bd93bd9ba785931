// The units beside the fields of the installation window and its memory tabs are written
// as units are: kW, m², Ω, A, mm².

#include "InstallationWindowFixture.h"
#include "records/InstallationFields.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>

namespace {

class UnitLabelsTest : public InstallationWindowFixture { };

TEST_F(UnitLabelsTest, EveryUnitIsWrittenInItsStandardForm)
{
    records::frmInstalaciones& w = *m_window;
    w.showMemoryTabs(true);
    // Every text the window shows beside its fields: labels, frame titles and grid headings.
    QStringList texts;
    for (const QLabel* label : w.findChildren<QLabel*>())
        texts << label->text();
    for (const QGroupBox* frame : w.findChildren<QGroupBox*>())
        texts << frame->title();
    for (const QTableWidget* grid : w.findChildren<QTableWidget*>())
        for (int c = 0; c < grid->columnCount(); ++c)
            if (const QTableWidgetItem* heading = grid->horizontalHeaderItem(c))
                texts << heading->text();
    // The two headings of the building lines keep the form the users have always read.
    const QStringList kept = {"Potencia instalada (Kw)", "Potenc.(Kw)", "Tensión (v)"};
    const QRegularExpression wrong(QStringLiteral("\\b(KW|Kw|kw|KV|Kv|Ohmios?|ohmios?|OHM|MM2|mm2|MM²|m2)\\b|M²"));
    for (const QString& text : texts)
        if (!kept.contains(text))
            EXPECT_FALSE(wrong.match(text).hasMatch()) << text.toStdString();

    // The ones this window is known for.
    const QString earth = records::findField(36)->label;
    EXPECT_EQ(earth, "Resistencia de la Tierra de protección (Ω)");
    EXPECT_TRUE(texts.contains("Resistencia de la Tierra de protección (Ω):"));
    EXPECT_TRUE(texts.contains("m²")); // beside the surface
    for (const char* unit : {"A", "mm²", "kA", "mA", "W", "W/m²"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(unit))) << unit;
}

} // namespace
