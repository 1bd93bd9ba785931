// Loading and storing a complete installation on the full reference data: both address
// chains restored through their cascades, including a locality with thousands of streets,
// and a full technical memory with its load list and four circuit tables of 18 rows. Each
// has a baseline beside it: the SQL the operation cannot avoid, on the same file.

#include "support/BenchSupport.h"
#include "support/RawSql.h"

#include "memory/MemoryFields.h"
#include "memory/ui/CircuitTable.h"
#include "memory/ui/LoadGrid.h"
#include "memory/ui/MemoryTabs.h"
#include "records/ui/BuildingLines.h"
#include "records/ui/frmInstalaciones.h"
#include "session/SharedState.h"
#include "storage/Connection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>

namespace {

// Stores one complete installation through the real window, then times loading and saving it, each
// beside the plain SQL for the same rows. The fixture adds the installer and the streets, fills
// the window and calls Guardar, which leaves the new key in the shared session. The benchmarks
// find the record by that key, and the constants chosen in the fixture (street 4000, 18 rows a
// table) come back as the counts and keys they check. A change to what the fixture fills in
// therefore has to be matched in those checks.
void choose(ui_common::ChoiceList* list, const char* text)
{
    list->choose(list->indexOfText(QString::fromUtf8(text)));
}

struct Fixture {
    QTemporaryDir dir;
    // Stays 0 until Guardar has stored the record; the benchmarks use it to load the installation
    // and to bind their queries.
    qint32 key = 0;

    Fixture()
    {
        freshApplicationFolder(dir);
        storage::Connection& db = session::shared().connection();
        // One transaction covers all 10,001 inserts; without it each would be committed on its
        // own.
        storage::Transaction t(db);
        // Inserted before the window exists, because fill later picks this employee by name in
        // cmbInstalador.
        storage::runQuery(db, QStringLiteral("INSERT INTO Empleados (Nombre, Activo) VALUES ('INSTALADOR', 1)"));
        // Bilbao (48/20), locality 1, and Vitoria-Gasteiz (1/59), locality 61: 5,000 streets each.
        for (const auto& [p, m, l] : {std::tuple{48, 20, 1}, std::tuple{1, 59, 61}})
            for (int i = 1; i <= 5000; ++i)
                storage::runQuery(db,
                    QStringLiteral("INSERT INTO CALLES (IdProvincia, IdMunicipio, IdLocalidad, IdCalle, "
                                   "Calle, Tipo) VALUES (?, ?, ?, ?, ?, 'CL')"),
                    {p, m, l, i, QStringLiteral("CALLE %1").arg(i, 4, 10, QLatin1Char('0'))});
        // Committed before the window is built, so that what it reads and saves does not fall
        // inside this transaction.
        t.commit();

        records::frmInstalaciones w;
        w.Form_Load();
        // Set before fill, which chooses province, municipality, locality and street in turn, each
        // from a list that belongs to the choice before it.
        w.setAllCascades(true);
        fill(w);
        w.Guardar();
        key = session::shared().CurrentInstallationId;
        // Stops the whole program, since every benchmark here depends on this record and would
        // otherwise measure an empty load or save.
        if (key == 0)
            qFatal("the complete installation was not stored");
    }

    static void fill(records::frmInstalaciones& w)
    {
        // Gives a generic text to the fields that are not hidden and accept any key, so field 3,
        // if it is one of them, reads "TEXTO 3". The lines below set particular fields afterwards,
        // and so win over this text where both apply.
        for (const auto& def : records::installationFields())
            if (def.place != records::FieldPlace::Hidden && def.filter == records::KeyFilter::Any)
                w.field(def.index)->setText(QStringLiteral("TEXTO %1").arg(def.index));
        w.field(25)->setText(QStringLiteral("9200"));
        w.field(5)->setText(QStringLiteral("944123456"));
        w.field(9)->setText(QStringLiteral("48001"));
        w.field(20)->setText(QStringLiteral("01001"));
        w.field(23)->clear();
        w.field(11)->setText(QStringLiteral("12345678"));
        // The six entries are stored as three pisos rows, which is the count both SQL baselines
        // expect.
        for (int line = 0; line < 6; ++line) {
            w.buildingLines()->setVoltageCode(line, QStringLiteral("1"));
            w.buildingLines()->setUseTypeText(line, QStringLiteral("Vivienda"));
        }
        choose(w.cmbTerrit, "Bizkaia");
        choose(w.cmbMunicipio, "Bilbao");
        // Locality 1 and street 2500 are chosen by key, and both exist because the fixture
        // inserted streets 1 to 5000 for 48/20/1. The order matters: a street can be found only
        // once its locality is chosen.
        w.cmbLocal->choose(w.cmbLocal->indexOfKey(1));
        w.cmbCalles1->choose(w.cmbCalles1->indexOfKey(2500));
        choose(w.cmbTerrit2, "Araba/Álava");
        choose(w.cmbMunicipio2, "Vitoria-Gasteiz");
        w.cmbLocal2->choose(w.cmbLocal2->indexOfKey(61));
        // The load benchmark looks for this key, 4000, to tell that the second chain was restored
        // down to its last list.
        w.cmbCalles2->choose(w.cmbCalles2->indexOfKey(4000));
        choose(w.cmbInstalador, "INSTALADOR");
        choose(w.cmbTipos, "Locales de pública concurrencia");
        // Takes the first use on offer, so it has to follow the choice in cmbTipos, the category
        // the uses belong to.
        w.cmbUsos->choose(0);
        w.cmbSuministradora->choose(0);
        w.optTension[0]->setChecked(true);
        w.txtObservaciones->setPlainText(QStringLiteral("Observaciones de la obra"));
        w.chkMemoria->setChecked(true);
        // Comes after chkMemoria is checked, so the memory is already part of the record when its
        // tabs are filled.
        fillMemory(*w.memoryTabs());
    }

    static void fillMemory(memory::MemoryTabs& m)
    {
        // Only typed fields get their number as text; the fields fed by lists are set through the
        // lists below. Index 0 is skipped, as in the other loops over memory fields.
        for (int n = 1; n < memory::kMemoryFieldCount; ++n)
            if (memory::memoryField(n).kind == memory::MemoryFieldKind::Typed)
                m.field(n)->setText(QString::number(n));
        for (ui_common::ChoiceList* list : {m.cmbMemoria, m.cmbPunto, m.cmbTipo, m.CMBmATERIAL, m.cmbTipo2,
                 m.cmbMaterial2, m.cmbTipo3, m.Combo1, m.Combo2, m.cmbSeccion1, m.cmbSeccion2, m.cmbGrado1})
            list->choose(1);
        // Fields 26 and 28 are set after the loop, so these values replace any number it gave
        // them.
        m.field(26)->setText(QStringLiteral("12"));
        m.field(28)->setText(QStringLiteral("9200"));
        memory::LoadGrid::Rows loads;
        // Fills every row that a default-constructed Rows has with the same four cells. The whole
        // list is stored as a single Cargas row, which is why the baselines count one.
        for (auto& row : loads)
            row = {QStringLiteral("ALUMBRADO NAVE"), QStringLiteral("1000"), QStringLiteral("MOTOR"),
                QStringLiteral("2500")};
        m.grdCarga->setRows(loads);
        for (memory::circuits::Table table : memory::circuits::kTables) {
            // Four tables of 18 rows give the 72 CuadroResumen rows that both baselines check. The
            // 14 cells of a row are assigned by position, so their order has to follow the table's
            // columns.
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
    // Created by the first benchmark that asks for it and reused by the others, so a filtered run
    // of any one of them still finds its data, and the 10,000 streets are inserted once.
    static Fixture f;
    return f;
}

void BM_CargarCompleteInstallation(benchmark::State& state)
{
    Fixture& f = fixture();
    records::frmInstalaciones w;
    // Opening the window and filling its initial lists is left out of the measurement; one window
    // is loaded again and again.
    w.Form_Load();
    for (auto _ : state) {
        // Repeated in each iteration so that every load starts from the same cascade setting,
        // whatever the previous one left.
        w.setAllCascades(false);
        // The flag is raised only around Cargar, telling code that consults the shared session
        // that the changes come from a record and not from the user.
        session::shared().LoadingRecord = true;
        w.Cargar(f.key);
        session::shared().LoadingRecord = false;
        benchmark::DoNotOptimize(w.cmbCalles2->currentIndex());
    }
    // Checked after the loop, outside the timing, on what the last load left in the window. A load
    // that stopped early would otherwise pass for a fast one.
    if (w.cmbCalles2->currentKey() != 4000)
        state.SkipWithError("the street was not restored");
    if (w.memoryTabs()->grdSer->rowCount() != 18)
        state.SkipWithError("the circuit tables were not restored");
}
BENCHMARK(BM_CargarCompleteInstallation)->Unit(benchmark::kMillisecond);

// What Cargar cannot do without: the installation row; for the holder and the site, the
// municipalities of the province, the localities of the municipality and the streets of
// the locality (the province lists are filled when the window opens); the descriptions,
// sub-types and uses of the category; the building lines, the memory, its load list and
// the four circuit tables. The lists' codes come from the row itself.
void BM_CargarCompleteInstallation_RawSql(benchmark::State& state)
{
    const Fixture& f = fixture();
    const QSqlDatabase db = rawsql::database();
    // The statements are prepared once, before the loop, so the baseline measures running them and
    // reading their rows, not parsing them.
    QSqlQuery installation
        = rawsql::prepared(db, QStringLiteral("SELECT * FROM Instalaciones WHERE idInstalacion = ?"));
    QSqlQuery municipalities
        = rawsql::prepared(db, QStringLiteral("SELECT NOMMUNICIP, CODMUNICIP FROM MUNICIPIO WHERE CODPROVINC = ?"));
    QSqlQuery localities = rawsql::prepared(
        db, QStringLiteral("SELECT NOMLOCALID, CODLOCALID FROM LOCALIDAD WHERE CODPROVINC = ? AND CODMUNICIP = ?"));
    QSqlQuery streets = rawsql::prepared(db,
        QStringLiteral(
            "SELECT Calle, IdCalle FROM CALLES WHERE IdProvincia = ? AND IdMunicipio = ? AND IdLocalidad = ?"));
    QSqlQuery descriptions
        = rawsql::prepared(db, QStringLiteral("SELECT Descripcion, Codigo FROM DescripcionTipos WHERE NumeroTipo = ?"));
    QSqlQuery subTypes = rawsql::prepared(
        db, QStringLiteral("SELECT DESCRIPCION, CODIGOTIPO FROM TiposInstalacion WHERE NumeroTipo = ?"));
    QSqlQuery uses = rawsql::prepared(
        db, QStringLiteral("SELECT DESCRIPCION, CODIGOUSO FROM Usos WHERE NUMEROTIPO = ? AND CODIGOTIPO = ?"));
    QSqlQuery pisos
        = rawsql::prepared(db, QStringLiteral("SELECT * FROM pisos WHERE idInstalacion = ? ORDER BY Idfila"));
    QSqlQuery memoria = rawsql::prepared(db, QStringLiteral("SELECT * FROM Memoria WHERE idInstalacion = ?"));
    QSqlQuery cargas = rawsql::prepared(db, QStringLiteral("SELECT * FROM Cargas WHERE idinstalacion = ?"));
    QSqlQuery summary = rawsql::prepared(
        db, QStringLiteral("SELECT * FROM CuadroResumen WHERE idInstalacion = ? AND Bloque = ? ORDER BY idNumero"));

    // Where the codes are in the installation row.
    rawsql::run(installation, {f.key});
    // The record of the executed query gives the column positions. They are looked up once here,
    // so the loop can use plain indexes instead of searching by name.
    const QSqlRecord fields = installation.record();
    const int columnCount = fields.count();
    auto at = [&](const char* name) { return fields.indexOf(QString::fromLatin1(name)); };
    const int chains[2][3] = {{at("CODPROVTIT"), at("CODMUNITIT"), at("CODLOCALTIT")},
        {at("CODPROVINS"), at("CODMUNIINS"), at("CODLOCALINS")}};
    const int category = at("numerotipo");
    const int subType = at("NumeroSubTipo");
    // indexOf gives -1 for a missing column, and row[-1] in the loop would read outside the list,
    // so all eight positions are checked first.
    for (int index :
        {chains[0][0], chains[0][1], chains[0][2], chains[1][0], chains[1][1], chains[1][2], category, subType})
        if (index < 0) {
            state.SkipWithError("the installation row lacks a code column");
            return;
        }

    int streetRows = 0, lineRows = 0, memoryRows = 0, circuitRows = 0;
    for (auto _ : state) {
        rawsql::run(installation, {f.key});
        QVariantList row;
        // Reads until next() fails, so the query is finished before it is run again. The key
        // selects one installation, and its values are copied because the later queries take their
        // codes from them.
        while (installation.next()) {
            row.clear();
            for (int c = 0; c < columnCount; ++c)
                row << installation.value(c);
        }
        if (row.isEmpty()) {
            state.SkipWithError("the installation row was not found");
            break;
        }
        // Reset in each iteration so the counts describe one load. Added up, the streets would
        // reach 20,000 after two iterations and fail the check below.
        streetRows = 0;
        for (const auto& chain : chains) {
            // The codes go as text to MUNICIPIO and LOCALIDAD, but unconverted to CALLES, whose
            // keys the fixture inserted as integers.
            const QVariant province = row[chain[0]], municipality = row[chain[1]], locality = row[chain[2]];
            rawsql::readAll(municipalities, {province.toString()});
            rawsql::readAll(localities, {province.toString(), municipality.toString()});
            streetRows += rawsql::readAll(streets, {province, municipality, locality});
        }
        rawsql::readAll(descriptions, {row[category]});
        rawsql::readAll(subTypes, {row[category]});
        rawsql::readAll(uses, {row[category], row[subType]});
        lineRows = rawsql::readAll(pisos, {f.key});
        memoryRows = rawsql::readAll(memoria, {f.key}) + rawsql::readAll(cargas, {f.key});
        circuitRows = 0;
        for (memory::circuits::Table table : memory::circuits::kTables)
            circuitRows += rawsql::readAll(summary, {f.key, int(table)});
    }
    // Two localities of 5,000 streets, three building lines, one Memoria row plus one Cargas row,
    // and four tables of 18 circuits. Any other figure means the baseline did different work from
    // the window.
    if (streetRows != 10000 || lineRows != 3 || memoryRows != 2 || circuitRows != 72)
        state.SkipWithError("the baseline did not read the complete installation");
}
BENCHMARK(BM_CargarCompleteInstallation_RawSql)->Unit(benchmark::kMillisecond);

void BM_GuardarCompleteInstallation(benchmark::State& state)
{
    Fixture& f = fixture();
    records::frmInstalaciones w;
    w.Form_Load();
    // The record is loaded once, outside the timing, so each iteration saves an unchanged,
    // complete installation.
    session::shared().LoadingRecord = true;
    w.Cargar(f.key);
    session::shared().LoadingRecord = false;
    // Guardar takes no argument; the installation it saves is the current one in the shared
    // session, so the key is set here before the loop.
    session::shared().CurrentInstallationId = f.key;
    for (auto _ : state)
        w.Guardar();
}
BENCHMARK(BM_GuardarCompleteInstallation)->Unit(benchmark::kMillisecond);

// What Guardar cannot do without, in one transaction: the installation row updated, the
// three building lines replaced, the memory updated, its load row replaced and the 72
// circuit rows replaced, with the values the installation holds. Every column but the
// keys and the pictures is written (a column or two more than the window writes).
void BM_GuardarCompleteInstallation_RawSql(benchmark::State& state)
{
    const Fixture& f = fixture();
    QSqlDatabase db = rawsql::database();
    const QString instalaciones = QStringLiteral("Instalaciones"), pisos = QStringLiteral("pisos"),
                  memoria = QStringLiteral("Memoria"), cargas = QStringLiteral("Cargas"),
                  cuadroResumen = QStringLiteral("CuadroResumen");
    const QStringList installationColumns = rawsql::columnNames(instalaciones, rawsql::written);
    const QStringList lineColumns = rawsql::columnNames(pisos, rawsql::written);
    // idInstalacion is left out because the UPDATE uses it to find the row; its value is appended
    // separately below.
    const QStringList memoryColumns = rawsql::columnNames(memoria,
        [](const storage::Column& c) { return rawsql::written(c) && c.name != QLatin1String("idInstalacion"); });
    const QStringList loadColumns = rawsql::columnNames(cargas, rawsql::written);
    const QStringList circuitColumns = rawsql::columnNames(cuadroResumen, rawsql::written);

    // The values to store, read once.
    auto stored = [&](const QString& sql, const QStringList& columns) {
        // The values come back in the order of the given column list. The same list builds the
        // INSERT or UPDATE below, which keeps each value matched to its placeholder.
        QSqlQuery q = rawsql::prepared(db, sql);
        return rawsql::rowsOf(q, columns, {f.key});
    };
    std::vector<QVariantList> installationRow
        = stored(QStringLiteral("SELECT * FROM Instalaciones WHERE idInstalacion = ?"), installationColumns);
    const std::vector<QVariantList> lineRows
        = stored(QStringLiteral("SELECT * FROM pisos WHERE idInstalacion = ? ORDER BY Idfila"), lineColumns);
    std::vector<QVariantList> memoryRow
        = stored(QStringLiteral("SELECT * FROM Memoria WHERE idInstalacion = ?"), memoryColumns);
    const std::vector<QVariantList> loadRow
        = stored(QStringLiteral("SELECT * FROM Cargas WHERE idinstalacion = ?"), loadColumns);
    const std::vector<QVariantList> circuitRows
        = stored(QStringLiteral("SELECT * FROM CuadroResumen WHERE idInstalacion = ? ORDER BY Bloque, idNumero"),
            circuitColumns);
    // Checked before the rows are indexed: installationRow[0], memoryRow[0] and loadRow[0] need a
    // row to exist.
    if (installationRow.size() != 1 || lineRows.size() != 3 || memoryRow.size() != 1 || loadRow.size() != 1
        || circuitRows.size() != 72) {
        state.SkipWithError("the complete installation is not stored");
        return;
    }
    // The key goes last because the UPDATE has it in its WHERE clause, after the assigned columns:
    // with n columns, n + 1 values are bound.
    installationRow[0] << f.key;
    memoryRow[0] << f.key;

    QSqlQuery updateInstallation
        = rawsql::prepared(db, rawsql::updateSql(instalaciones, installationColumns, QStringLiteral("idInstalacion")));
    QSqlQuery deleteLines = rawsql::prepared(db, QStringLiteral("DELETE FROM pisos WHERE idInstalacion = ?"));
    QSqlQuery insertLine = rawsql::prepared(db, rawsql::insertSql(pisos, lineColumns));
    QSqlQuery updateMemory
        = rawsql::prepared(db, rawsql::updateSql(memoria, memoryColumns, QStringLiteral("idInstalacion")));
    QSqlQuery deleteLoads = rawsql::prepared(db, QStringLiteral("DELETE FROM Cargas WHERE idinstalacion = ?"));
    QSqlQuery insertLoads = rawsql::prepared(db, rawsql::insertSql(cargas, loadColumns));
    QSqlQuery deleteCircuits
        = rawsql::prepared(db, QStringLiteral("DELETE FROM CuadroResumen WHERE idInstalacion = ?"));
    QSqlQuery insertCircuit = rawsql::prepared(db, rawsql::insertSql(cuadroResumen, circuitColumns));

    for (auto _ : state) {
        if (!db.transaction())
            qFatal("cannot begin: %s", qPrintable(db.lastError().text()));
        rawsql::run(updateInstallation, installationRow[0]);
        // The old lines go before the new ones are inserted; the other way round, this DELETE
        // would remove both. The loads and circuits follow the same order. As the same values are
        // put back, each iteration starts from the same data.
        rawsql::run(deleteLines, {f.key});
        for (const QVariantList& line : lineRows)
            rawsql::run(insertLine, line);
        rawsql::run(updateMemory, memoryRow[0]);
        rawsql::run(deleteLoads, {f.key});
        rawsql::run(insertLoads, loadRow[0]);
        rawsql::run(deleteCircuits, {f.key});
        for (const QVariantList& circuit : circuitRows)
            rawsql::run(insertCircuit, circuit);
        // The commit is inside the loop, so the cost of making the changes permanent counts here.
        // A failure ends the program, since later figures would mean nothing.
        if (!db.commit())
            qFatal("cannot commit: %s", qPrintable(db.lastError().text()));
    }
}
BENCHMARK(BM_GuardarCompleteInstallation_RawSql)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
