// Loading and storing a complete installation on the full reference data: both address
// chains restored through their cascades, including a locality with thousands of streets,
// and a full technical memory with its load list and four circuit tables of 18 rows.

#include "support/BenchSupport.h"

#include "common/SharedState.h"
#include "memory/MemoryFields.h"
#include "memory/ui/CircuitTable.h"
#include "memory/ui/LoadGrid.h"
#include "memory/ui/MemoryTabs.h"
#include "records/ui/BuildingLines.h"
#include "records/ui/frmInstalaciones.h"
#include "storage/Connection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>

namespace {

void choose(ui_common::ChoiceList* list, const char* text)
{
    list->choose(list->indexOfText(QString::fromUtf8(text)));
}

struct Fixture {
    QTemporaryDir dir;
    qint32 key = 0;

    Fixture()
    {
        freshApplicationFolder(dir);
        storage::Connection& db = common::shared().connection();
        storage::Transaction t(db);
        storage::runQuery(db, QStringLiteral("INSERT INTO Empleados (Nombre, Activo) VALUES ('INSTALADOR', 1)"));
        // Bilbao (48/20), locality 1, and Vitoria-Gasteiz (1/59), locality 61: 5,000 streets each.
        for (const auto& [p, m, l] : {std::tuple{48, 20, 1}, std::tuple{1, 59, 61}})
            for (int i = 1; i <= 5000; ++i)
                storage::runQuery(db,
                    QStringLiteral("INSERT INTO CALLES (IdProvincia, IdMunicipio, IdLocalidad, IdCalle, "
                                   "Calle, Tipo) VALUES (?, ?, ?, ?, ?, 'CL')"),
                    {p, m, l, i, QStringLiteral("CALLE %1").arg(i, 4, 10, QLatin1Char('0'))});
        t.commit();

        records::frmInstalaciones w;
        w.Form_Load();
        w.setAllCascades(true);
        fill(w);
        w.Guardar();
        key = common::shared().CurrentInstallationId;
        if (key == 0)
            qFatal("the complete installation was not stored");
    }

    static void fill(records::frmInstalaciones& w)
    {
        for (const auto& def : records::installationFields())
            if (def.place != records::FieldPlace::Hidden && def.filter == records::KeyFilter::Any)
                w.field(def.index)->setText(QStringLiteral("TEXTO %1").arg(def.index));
        w.field(25)->setText(QStringLiteral("9200"));
        w.field(5)->setText(QStringLiteral("944123456"));
        w.field(9)->setText(QStringLiteral("48001"));
        w.field(20)->setText(QStringLiteral("01001"));
        w.field(23)->clear();
        w.field(11)->setText(QStringLiteral("12345678"));
        for (int line = 0; line < 6; ++line) {
            w.buildingLines()->setVoltageCode(line, QStringLiteral("1"));
            w.buildingLines()->setUseTypeText(line, QStringLiteral("Vivienda"));
        }
        choose(w.cmbTerrit, "Bizkaia");
        choose(w.cmbMunicipio, "Bilbao");
        w.cmbLocal->choose(w.cmbLocal->indexOfKey(1));
        w.cmbCalles1->choose(w.cmbCalles1->indexOfKey(2500));
        choose(w.cmbTerrit2, "Araba/Álava");
        choose(w.cmbMunicipio2, "Vitoria-Gasteiz");
        w.cmbLocal2->choose(w.cmbLocal2->indexOfKey(61));
        w.cmbCalles2->choose(w.cmbCalles2->indexOfKey(4000));
        choose(w.cmbInstalador, "INSTALADOR");
        choose(w.cmbTipos, "Locales de pública concurrencia");
        w.cmbUsos->choose(0);
        w.cmbSuministradora->choose(0);
        w.optTension[0]->setChecked(true);
        w.txtObservaciones->setPlainText(QStringLiteral("Observaciones de la obra"));
        w.chkMemoria->setChecked(true);
        fillMemory(*w.memoryTabs());
    }

    static void fillMemory(memory::MemoryTabs& m)
    {
        for (int n = 1; n < memory::kMemoryFieldCount; ++n)
            if (memory::memoryField(n).kind == memory::MemoryFieldKind::Typed)
                m.field(n)->setText(QString::number(n));
        for (ui_common::ChoiceList* list : {m.cmbMemoria, m.cmbPunto, m.cmbTipo, m.CMBmATERIAL, m.cmbTipo2,
                 m.cmbMaterial2, m.cmbTipo3, m.Combo1, m.Combo2, m.cmbSeccion1, m.cmbSeccion2, m.cmbGrado1})
            list->choose(1);
        m.field(26)->setText(QStringLiteral("12"));
        m.field(28)->setText(QStringLiteral("9200"));
        memory::LoadGrid::Rows loads;
        for (auto& row : loads)
            row = {QStringLiteral("ALUMBRADO NAVE"), QStringLiteral("1000"), QStringLiteral("MOTOR"),
                QStringLiteral("2500")};
        m.grdCarga->setRows(loads);
        for (memory::circuits::Table table : memory::circuits::kTables) {
            memory::circuits::Rows rows(18);
            for (auto& row : rows)
                row = {QStringLiteral("CIRCUITO"), QStringLiteral("FUERZA"), QStringLiteral("TRIFÁSICA"),
                    QStringLiteral("9200"), QStringLiteral("400"), QStringLiteral("15,622"), QStringLiteral("4"),
                    QStringLiteral("4"), QStringLiteral("750"), QStringLiteral("B"), QStringLiteral("20"),
                    QStringLiteral("20"), QStringLiteral("35"), QStringLiteral("1,1")};
            m.circuitTable(table)->setRows(rows);
        }
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_CargarCompleteInstallation(benchmark::State& state)
{
    Fixture& f = fixture();
    records::frmInstalaciones w;
    w.Form_Load();
    for (auto _ : state) {
        w.setAllCascades(false);
        common::shared().LoadingRecord = true;
        w.Cargar(f.key);
        common::shared().LoadingRecord = false;
        benchmark::DoNotOptimize(w.cmbCalles2->currentIndex());
    }
    if (w.cmbCalles2->currentKey() != 4000)
        state.SkipWithError("the street was not restored");
    if (w.memoryTabs()->grdSer->rowCount() != 18)
        state.SkipWithError("the circuit tables were not restored");
}
BENCHMARK(BM_CargarCompleteInstallation)->Unit(benchmark::kMillisecond);

void BM_GuardarCompleteInstallation(benchmark::State& state)
{
    Fixture& f = fixture();
    records::frmInstalaciones w;
    w.Form_Load();
    common::shared().LoadingRecord = true;
    w.Cargar(f.key);
    common::shared().LoadingRecord = false;
    common::shared().CurrentInstallationId = f.key;
    for (auto _ : state)
        w.Guardar();
}
BENCHMARK(BM_GuardarCompleteInstallation)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
