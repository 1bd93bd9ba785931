#include "records/ui/frmInstalaciones.h"
#include "session/SharedState.h"
#include "support/QtPrint.h"
#include "support/TempAppFolder.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using records::frmInstalaciones;
using ui_common::ChoiceList;

namespace {

class InstallationListsTest : public testing_support::AppFolderTest {
protected:
    InstallationListsTest()
    {
        prepareFolder();
        storage::conectar(session::shared().connection(),
            "INSERT INTO CALLES (IdProvincia, IdMunicipio, IdLocalidad, IdCalle, Calle, Tipo) VALUES "
            "(1, 59, 61, 10, 'DATO', 'CL'), (1, 59, 61, 20, 'ÁLAVA', 'AV'), (1, 59, 61, 30, 'BARRIO', 'CL')");
        m_window.Form_Load();
    }

    static int indexOf(ui_common::ChoiceList* list, const char* text)
    {
        return list->indexOfText(QString::fromUtf8(text));
    }
    QString text(int index) const { return m_window.fieldText(index); }

    frmInstalaciones m_window;
};

TEST_F(InstallationListsTest, TheHolderMayLiveAnywhereTheInstallationOnlyInTheBasqueCountry)
{
    EXPECT_EQ(m_window.cmbTerrit->entries().size(), 52u);
    QStringList holder;
    for (const auto& e : m_window.cmbTerrit->entries())
        holder << e.text;
    // Spanish order: accented initials among their letter.
    EXPECT_EQ(
        holder.mid(0, 6), (QStringList{"Albacete", "Alicante/Alacant", "Almería", "Araba/Álava", "Asturias", "Ávila"}));
    QStringList site;
    for (const auto& e : m_window.cmbTerrit2->entries())
        site << e.text;
    EXPECT_EQ(site, (QStringList{"Araba/Álava", "Bizkaia", "Gipuzkoa"}));
    EXPECT_FALSE(m_window.cmbTerrit->hasCurrent());
    EXPECT_TRUE(m_window.swCargado);
    EXPECT_EQ(m_window.cmbSuministradora->entries().size(), 12u);
}

TEST_F(InstallationListsTest, AChoiceCascadesOneListDownAndWritesNamesAndCodes)
{
    m_window.setAllCascades(true);
    auto* w = &m_window;
    w->cmbTerrit2->choose(indexOf(w->cmbTerrit2, "Araba/Álava"));
    EXPECT_EQ(text(42), "1");
    EXPECT_EQ(w->cmbMunicipio2->entries().size(), 51u);

    w->cmbMunicipio2->choose(indexOf(w->cmbMunicipio2, "Vitoria-Gasteiz"));
    EXPECT_EQ(text(19), "Vitoria-Gasteiz");
    EXPECT_EQ(text(45), "59");
    EXPECT_EQ(w->cmbLocal2->entries().size(), 64u);
    EXPECT_GE(indexOf(w->cmbLocal2, "Aberasturi"), 0);

    w->cmbLocal2->choose(indexOf(w->cmbLocal2, "Vitoria-Gasteiz"));
    EXPECT_EQ(text(18), "Vitoria-Gasteiz");
    EXPECT_EQ(text(46), "61"); // its position among the municipality's localities
    ASSERT_EQ(w->cmbCalles2->entries().size(), 3u);
    EXPECT_EQ(w->cmbCalles2->entries().front().text, "ÁLAVA"); // in Spanish order

    w->cmbCalles2->choose(indexOf(w->cmbCalles2, "DATO"));
    EXPECT_EQ(text(12), "DATO");
    EXPECT_EQ(text(48), "10");
}

TEST_F(InstallationListsTest, ANewProvinceRefillsOnlyTheMunicipalities)
{
    m_window.setAllCascades(true);
    auto* w = &m_window;
    w->cmbTerrit->choose(indexOf(w->cmbTerrit, "Araba/Álava"));
    w->cmbMunicipio->choose(indexOf(w->cmbMunicipio, "Vitoria-Gasteiz"));
    w->cmbLocal->choose(indexOf(w->cmbLocal, "Vitoria-Gasteiz"));
    ASSERT_EQ(w->cmbLocal->entries().size(), 64u);
    ASSERT_EQ(w->cmbCalles1->entries().size(), 3u);

    w->cmbTerrit->choose(indexOf(w->cmbTerrit, "Bizkaia"));
    EXPECT_EQ(text(41), "48");
    EXPECT_EQ(w->cmbMunicipio->entries().size(), 113u);
    EXPECT_FALSE(w->cmbMunicipio->hasCurrent());
    EXPECT_EQ(w->cmbLocal->entries().size(), 64u); // kept until a municipality is chosen
    EXPECT_EQ(w->cmbCalles1->entries().size(), 3u);

    w->cmbMunicipio->choose(indexOf(w->cmbMunicipio, "Bilbao"));
    EXPECT_NE(w->cmbLocal->entries().size(), 64u);
    EXPECT_EQ(w->cmbCalles1->entries().size(), 3u); // still until a locality is chosen
}

TEST_F(InstallationListsTest, WithoutItsFlagAChoiceWritesButDoesNotRefill)
{
    auto* w = &m_window;
    w->setAllCascades(false);
    w->cmbTerrit2->choose(indexOf(w->cmbTerrit2, "Gipuzkoa"));
    EXPECT_EQ(text(42), "20");
    EXPECT_TRUE(w->cmbMunicipio2->entries().empty());
}

TEST_F(InstallationListsTest, BuscacomboByKeyWithAnAbsentKeyLeavesNoEntryAndTheCascadeOn)
{
    auto* w = &m_window;
    w->setAllCascades(true);
    w->cmbTerrit->choose(indexOf(w->cmbTerrit, "Araba/Álava"));
    w->cmbMunicipio->choose(indexOf(w->cmbMunicipio, "Amurrio"));
    const QString code = text(43);

    EXPECT_FALSE(w->Buscacombo(w->cmbMunicipio, 9999, 2));
    EXPECT_FALSE(w->cmbMunicipio->hasCurrent());
    EXPECT_TRUE(w->swCargado);
    EXPECT_EQ(text(43), code); // nothing written

    EXPECT_TRUE(w->Buscacombo(w->cmbMunicipio, 59, 2));
    EXPECT_EQ(w->cmbMunicipio->currentText(), "Vitoria-Gasteiz");
    EXPECT_EQ(text(43), "59");
    EXPECT_TRUE(w->swCargado);
}

TEST_F(InstallationListsTest, BuscacomboByTextWritesOnlyTheMatchOrNothing)
{
    auto* w = &m_window;
    w->setAllCascades(true);
    w->cmbTerrit2->choose(indexOf(w->cmbTerrit2, "Araba/Álava"));
    w->field(19)->clear();
    w->field(45)->clear();

    EXPECT_FALSE(w->Buscacombo(w->cmbMunicipio2, QStringLiteral("NO EXISTE"), 1));
    EXPECT_FALSE(w->cmbMunicipio2->hasCurrent());
    EXPECT_EQ(text(19), ""); // no other municipality's name or code left behind
    EXPECT_EQ(text(45), "");
    EXPECT_TRUE(w->cmbLocal2->entries().empty()); // and the list below is not refilled

    EXPECT_TRUE(w->Buscacombo(w->cmbMunicipio2, QStringLiteral("Vitoria-Gasteiz"), 1));
    EXPECT_EQ(text(19), "Vitoria-Gasteiz");
    EXPECT_EQ(text(45), "59");
    EXPECT_EQ(w->cmbLocal2->entries().size(), 64u);

    EXPECT_FALSE(w->Buscacombo(w->cmbMunicipio2, QVariant(), 1)); // no value never matches
    EXPECT_FALSE(w->cmbMunicipio2->hasCurrent());
}

TEST_F(InstallationListsTest, CategorySubTypeAndUseFollowEachOtherAndTheTypeCodeTheSubType)
{
    auto* w = &m_window;
    // The first category is chosen at load, with its first sub-type and no use.
    EXPECT_EQ(w->cmbTipos->currentIndex(), 0);
    EXPECT_EQ(w->cmbSubTipos->currentIndex(), 0);
    EXPECT_FALSE(w->cmbUsos->hasCurrent());
    EXPECT_EQ(w->typeCode(), "a 1");

    w->cmbTipos->choose(indexOf(w->cmbTipos, "Locales de pública concurrencia"));
    EXPECT_EQ(w->cmbSubTipos->entries().size(), 4u);
    ASSERT_TRUE(w->cmbSubTipos->hasCurrent());
    EXPECT_EQ(w->typeCode(), QStringLiteral("i %1").arg(w->cmbSubTipos->currentKey()));

    w->cmbSubTipos->choose(indexOf(w->cmbSubTipos, "Locales de espectáculos y actividades recreativas"));
    EXPECT_EQ(w->typeCode(), "i 1");
    EXPECT_GE(indexOf(w->cmbUsos, "Cines"), 0);
    EXPECT_FALSE(w->cmbUsos->hasCurrent());

    w->cmbSubTipos->choose(indexOf(w->cmbSubTipos, "Otros locales con capacidad de ocupación de más de 100 personas"));
    EXPECT_EQ(w->typeCode(), "i 4");
    EXPECT_LT(indexOf(w->cmbUsos, "Cines"), 0);
}

TEST_F(InstallationListsTest, TypeListsOffNeitherRefillNorCopyTheSupplyCompany)
{
    auto* w = &m_window;
    w->TypeListsActive = false;
    const size_t subTypes = w->cmbSubTipos->entries().size();
    w->cmbTipos->choose(indexOf(w->cmbTipos, "Locales de pública concurrencia"));
    EXPECT_EQ(w->cmbSubTipos->entries().size(), subTypes);
    w->cmbSuministradora->choose(0);
    EXPECT_EQ(w->fieldText(24), "");

    w->TypeListsActive = true;
    w->cmbSuministradora->choose(0);
    EXPECT_EQ(w->fieldText(24), "i-DE REDES ELÉCTRICAS INTELIGENTES, S.A.U");
}

} // namespace
