// The largest installation's documents: its technical memory (four circuit tables of 18 rows
// on three pages, a full load list, a long descriptive memory and the schematic picture, so
// that its annex holds 74 blocks) filled from the database and printed to a PDF file, as the
// preview, the printer and the command line print it; and its expediente, with the memory
// section and the schematic, built, saved and validated against the department's schema.

#include "support/BenchSupport.h"

#include "filing/Expediente.h"
#include "filing/ui/PrintCommands.h"
#include "memory/Circuits.h"
#include "memory/SummaryStore.h"
#include "records/InstallationStore.h"
#include "schematic/Drawing.h"
#include "schematic/DrawingExport.h"
#include "schematic/DrawingFile.h"
#include "storage/Connection.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>

namespace {

using memory::MemoryField;
namespace circuits = memory::circuits;

// Builds one installation on first use and times three ways of turning it into documents. The
// fixture saves the record first, then writes the two pictures into its Memoria row, and keeps the
// key by which the benchmarks find it. Each benchmark calls fixture() before its loop, so this
// work stays out of the measured time. Printing and the expediente write to the same path in every
// iteration and label the result with the size of the file left there.
struct Fixture {
    QTemporaryDir dir;
    qint32 key = 0;

    Fixture()
    {
        // Comes before the rest because the connection and the application folder are read from
        // the shared session after it.
        freshApplicationFolder(dir);
        storage::Connection& db = session::shared().connection();
        records::Installation in;
        in.holder.name = QStringLiteral("COMUNIDAD DE PROPIETARIOS");
        in.site.street = QStringLiteral("AVENIDA DE SAN PRUDENCIO");
        in.supply.forecastPower = QStringLiteral("150000");
        in.voltage = records::Installation::Voltage::V400_230;
        in.certificate.memory = true;
        memory::MemoryRecord& m = in.memory;
        // Element 0 keeps its default. The others get their own index as text, so field 7 holds
        // "7". The assignments below replace some of these with realistic values and would be
        // overwritten if they came before this loop.
        for (int n = 1; n < memory::kMemoryFieldCount; ++n)
            m.fields[std::size_t(n)] = QStringLiteral("%1").arg(n);
        m[MemoryField::Voltage] = QStringLiteral("400/230");
        m[MemoryField::ForecastPower] = QStringLiteral("150000");
        for (MemoryField f : {MemoryField::CosAcometida, MemoryField::CosFeeder, MemoryField::CosLighting,
                 MemoryField::CosPower, MemoryField::CosBranches})
            m[f] = QStringLiteral("0,9");
        m[MemoryField::AcometidaPhases] = m[MemoryField::FeederPhases] = QStringLiteral("TRIFÁSICO");
        // The sentence has 44 characters with its final blank, so the description comes to 2,640.
        m.description = QString(QStringLiteral("Descripción de la instalación del edificio. ")).repeated(60);
        for (auto& row : m.loads)
            row = {
                QStringLiteral("RECEPTOR"), QStringLiteral("2500"), QStringLiteral("RECEPTOR"), QStringLiteral("1500")};
        for (circuits::Table table : circuits::kTables) {
            // A reference into the record, so the rows pushed below are what gets saved. Clearing
            // it first makes the table end with exactly kMaxRows rows.
            circuits::Rows& rows = memory::summary::rowsOf(m.circuits, table);
            rows.clear();
            for (int i = 1; i <= memory::summary::kMaxRows; ++i) {
                circuits::Row row;
                row[circuits::col::Name] = QStringLiteral("CIRCUITO %1").arg(i);
                // Odd rows are lighting and even rows power, so each table mixes both types.
                row[circuits::col::Type] = QString::fromUtf8(i % 2 ? circuits::kLighting : circuits::kPower);
                row[circuits::col::Phases] = QStringLiteral("MONOFÁSICA");
                // Grows with the row: 1100 for row 1 and 2800 for row 18, so the rows differ in
                // more than their names.
                row[circuits::col::Power] = QStringLiteral("%1").arg(1000 + 100 * i);
                row[circuits::col::Voltage] = QStringLiteral("230");
                row[circuits::col::Section] = QStringLiteral("2,5");
                row[circuits::col::Ima] = QStringLiteral("16");
                row[circuits::col::Pia] = QStringLiteral("16");
                row[circuits::col::Length] = QStringLiteral("%1").arg(5 + i);
                rows.push_back(row);
            }
        }
        key = records::saveInstallation(db, in);

        schematic::Drawing drawing;
        schematic::LoadDrawing(drawing,
            QDir(session::shared().applicationFolder)
                .filePath(QStringLiteral("Circuitos/Plantillas/Local comercial.cad")));
        QByteArray picture;
        QBuffer buffer(&picture);
        buffer.open(QIODevice::WriteOnly);
        schematic::renderPicture(drawing).save(&buffer, "BMP");
        // Runs after the save because it needs the key and an existing Memoria row. The values are
        // bound in the order of the placeholders: BMP bytes, GIF bytes, key.
        storage::runQuery(db,
            QStringLiteral("UPDATE Memoria SET CircuitoJPG = ?, CircuitoGIF = ? WHERE idInstalacion = ?"),
            {picture, schematic::gifBytes(schematic::renderPicture(drawing)), key});
    }
};

Fixture& fixture()
{
    // Built by the first call and shared by later ones, even when the library runs a benchmark
    // function several times to settle its iteration count. The temporary folder lasts until the
    // program ends.
    static Fixture f;
    return f;
}

void BM_PrintLargestMemoryToPdf(benchmark::State& state)
{
    Fixture& f = fixture();
    const std::optional<QString> name = filing::documentTemplate(filing::Document::Memory, f.key);
    // An empty optional also compares unequal to the name, so past this check *name holds a value.
    if (name != QStringLiteral("MT3C.rpt")) {
        state.SkipWithError("the largest memory does not print with MT3C.rpt");
        return;
    }
    const QString pdf = f.dir.filePath(QStringLiteral("memoria.pdf"));
    for (auto _ : state)
        filing::printToPdf(*name, f.key, pdf);
    // Measured once, on the file the last iteration left. The division drops the remainder: 2,047
    // bytes show as 1 KB.
    state.SetLabel(std::to_string(QFileInfo(pdf).size() / 1024) + " KB");
}
BENCHMARK(BM_PrintLargestMemoryToPdf)->Unit(benchmark::kMillisecond);

void BM_FillLargestMemory(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(filing::fillDocument(QStringLiteral("MT3C.rpt"), f.key).pageCount());
}
BENCHMARK(BM_FillLargestMemory)->Unit(benchmark::kMillisecond);

void BM_BuildAndValidateExpediente(benchmark::State& state)
{
    Fixture& f = fixture();
    const QString path = filing::expedientePath(f.key);
    qint64 bytes = 0;
    for (auto _ : state) {
        const filing::ExpedienteBuild build = filing::buildExpediente(session::shared().connection(), f.key, true);
        build.document->save(path);
        filing::ExpedienteValidator validator;
        // The validator reads the file just saved, so saving has to come first, and both are part
        // of the measured time.
        if (!validator.ValidarXML(path)) {
            state.SkipWithError(qPrintable(validator.ValidatorMessage));
            // After SkipWithError the loop has to be left explicitly. If the first validation
            // fails, bytes is still 0 for the label.
            break;
        }
        bytes = QFileInfo(path).size();
    }
    state.SetLabel(std::to_string(bytes / 1024) + " KB");
}
BENCHMARK(BM_BuildAndValidateExpediente)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
