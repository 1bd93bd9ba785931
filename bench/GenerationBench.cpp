// The wizard's largest schematic (3 general protections, 4 protections under each and 12
// circuits under each of those): generated onto a drawing with the window 0,0 to 200,200 and
// exported as the two pictures.

#include "support/BenchSupport.h"

#include "schematic/DrawingExport.h"
#include "schematic/SchematicGenerator.h"

namespace {

// Fills a wizard model to its limit at all three levels and times its generation, first alone and
// then with both picture files written. The model is built once, on the first call to tree(), and
// is only read afterwards. Each iteration starts with a new drawing and font table, so shapes
// never pile up from one pass to the next.
schematic::WizardModel largestTree()
{
    using namespace schematic;
    WizardModel m;
    for (int i = 0; i < WizardModel::kMaxLevel1; ++i) {
        const ElementPath p1 = m.PonNiv1(kResidualCurrentElement).path;
        m.acceptTexts(p1, {QStringLiteral("63 A"), QStringLiteral("16"), QStringLiteral("32"), {}}, false);
        for (int j = 0; j < WizardModel::kMaxLevel2; ++j) {
            // PonNivel2 is given no parent, so the selection has to say where the element goes.
            // The innermost loop leaves a p2 selected, which is why p1 is selected again on every
            // pass.
            m.select(p1);
            const ElementPath p2 = m.PonNivel2(kResidualCurrentElement).path;
            m.acceptTexts(p2, {QStringLiteral("40 A 30 mA"), QStringLiteral("10"), QStringLiteral("25"), {}}, false);
            // With limits of 3, 4 and 12 the tree holds 3 + 12 + 144 = 159 elements.
            for (int k = 0; k < WizardModel::kMaxLevel3; ++k) {
                m.select(p2);
                const ElementPath p3 = m.PonNivel3(kBreakerElement).path;
                m.acceptTexts(p3,
                    {QStringLiteral("16 A"), QStringLiteral("2,5"), QStringLiteral("20"),
                        QStringLiteral("Circuito %1").arg(k + 1)},
                    false);
            }
        }
    }
    m.setSurgeSymbol(true);
    m.setSurgeCurrent(QStringLiteral("40 kA"));
    return m;
}

const schematic::WizardModel& tree()
{
    static const schematic::WizardModel m = largestTree();
    return m;
}

void generate(schematic::Drawing& d, schematic::FontTable& fonts)
{
    // The fonts are registered on this drawing before the generator receives both.
    fonts.registerOn(d);
    const auto result = schematic::generateSchematic(d, fonts, tree(), schematic::GeneratorLayout::generation());
    // A partial drawing would give a time that looks too good, so the run stops here instead.
    if (!result.complete)
        throw std::runtime_error("the generation failed");
}

void BM_GenerateLargestSchematic(benchmark::State& state)
{
    for (auto _ : state) {
        schematic::Drawing d;
        schematic::FontTable fonts;
        generate(d, fonts);
        benchmark::DoNotOptimize(d.LastShapeNumber());
    }
}
BENCHMARK(BM_GenerateLargestSchematic)->Unit(benchmark::kMillisecond);

// What the budget counts: the drawing generated and both pictures written.
void BM_GenerateExportLargestSchematic(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QStringLiteral("/esquema");
    int shapes = 0;
    for (auto _ : state) {
        schematic::Drawing d;
        schematic::FontTable fonts;
        generate(d, fonts);
        schematic::ExportBitmap(d, base + QStringLiteral(".bmp"));
        schematic::ExportGif(d, base + QStringLiteral(".gif"));
        shapes = d.LastShapeNumber();
    }
    state.SetLabel(std::to_string(shapes) + " shapes");
}
BENCHMARK(BM_GenerateExportLargestSchematic)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
