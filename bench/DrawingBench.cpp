// A schematic drawing of 2,000 shapes: symbols (groups of a frame and their parts), the
// wires between them and their texts, as a large hand-drawn schematic holds. Loaded from
// its file, painted at the view's size, and exported as the two pictures.

#include "support/BenchSupport.h"

#include "schematic/DrawingExport.h"
#include "schematic/DrawingFile.h"
#include "schematic/DrawingPainter.h"
#include "schematic/Symbols.h"

#include <QImage>
#include <QPainter>

namespace {

// About `shapes` shapes: breakers and residual-current devices in rows, each with a wire
// down to the next row, a dot and a text.
void fill(schematic::Drawing& d, int shapes)
{
    schematic::FontTable fonts;
    fonts.registerOn(d);
    schematic::SymbolContext ctx{d, fonts};
    int i = 0;
    while (d.LastShapeNumber() < shapes) {
        const double x = 5 + (i % 40) * 5;
        const double y = 5 + (i / 40) * 25;
        if (i % 3 == 0)
            schematic::DiferencialV(ctx, x, y);
        else
            schematic::MagnetoV(ctx, x, y);
        d.AddLine(x + 2.5, y + 15, x + 2.5, y + 25);
        schematic::PuntoConexion(d, x + 2.5, y + 25);
        const int text = schematic::Texto(ctx, x + 4, y + 5);
        d.SetShapeText(text, QStringLiteral("C%1").arg(i + 1));
        ++i;
    }
    d.SetWindow(0, 0, 210, 5 + (i / 40 + 1) * 25);
}

struct Sample {
    QTemporaryDir dir;
    QString cad;
    Sample()
    {
        schematic::Drawing d;
        fill(d, 2000);
        cad = dir.path() + QStringLiteral("/grande.cad");
        schematic::SaveDrawing(d, cad);
    }
};

Sample& sample()
{
    static Sample s;
    return s;
}

void BM_LoadDrawing2000(benchmark::State& state)
{
    for (auto _ : state) {
        schematic::Drawing d;
        schematic::LoadDrawing(d, sample().cad);
        benchmark::DoNotOptimize(d.LastShapeNumber());
    }
    state.SetLabel("2,000 shapes");
}
BENCHMARK(BM_LoadDrawing2000)->Unit(benchmark::kMillisecond);

void BM_PaintDrawing2000(benchmark::State& state)
{
    schematic::Drawing d;
    schematic::LoadDrawing(d, sample().cad);
    QImage screen(1366, 640, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&screen);
        schematic::paintDrawing(p, d, QRectF(screen.rect()), {true, 1, true});
    }
}
BENCHMARK(BM_PaintDrawing2000)->Unit(benchmark::kMillisecond);

void BM_ExportDrawing2000(benchmark::State& state)
{
    schematic::Drawing d;
    schematic::LoadDrawing(d, sample().cad);
    const QString base = sample().dir.path() + QStringLiteral("/grande");
    for (auto _ : state) {
        schematic::ExportBitmap(d, base + QStringLiteral(".bmp"));
        schematic::ExportGif(d, base + QStringLiteral(".gif"));
    }
}
BENCHMARK(BM_ExportDrawing2000)->Unit(benchmark::kMillisecond);

// What the budget counts: the file loaded, the view painted once and both pictures written.
void BM_LoadPaintExportDrawing2000(benchmark::State& state)
{
    QImage screen(1366, 640, QImage::Format_RGB32);
    const QString base = sample().dir.path() + QStringLiteral("/todo");
    for (auto _ : state) {
        schematic::Drawing d;
        schematic::LoadDrawing(d, sample().cad);
        {
            QPainter p(&screen);
            schematic::paintDrawing(p, d, QRectF(screen.rect()), {true, 1, true});
        }
        schematic::ExportBitmap(d, base + QStringLiteral(".bmp"));
        schematic::ExportGif(d, base + QStringLiteral(".gif"));
    }
}
BENCHMARK(BM_LoadPaintExportDrawing2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
