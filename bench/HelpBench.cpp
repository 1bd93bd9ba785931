// The help window with large documents: plain RTF files of one long paragraph, of words
// and blanks or of one unbroken run (nowhere to break its lines but anywhere).

#include "support/BenchSupport.h"

#include "app/RtfReader.h"
#include "app/frmAyuda.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// An RTF document of one paragraph of about `bytes` characters.
QByteArray oneParagraph(qsizetype bytes, bool unbroken)
{
    QByteArray rtf("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ");
    const QByteArray words = unbroken
        ? QByteArray("Instalaci\\'f3nEl\\'e9ctrica")
        : QByteArray("La instalaci\\'f3n se revisa cada cinco a\\'f1os por un organismo de control. ");
    rtf.reserve(bytes + words.size() + 8);
    while (rtf.size() < bytes)
        rtf += words;
    rtf += "\\par}";
    return rtf;
}

QString writeDocument(const QTemporaryDir& dir, qsizetype bytes, bool unbroken)
{
    const QString path = dir.path() + QStringLiteral("/ayuda.rtf");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(oneParagraph(bytes, unbroken));
    return path;
}

// Arguments: the document's size in bytes; 0 words and blanks, 1 one unbroken run.
void documentArgs(benchmark::internal::Benchmark* b)
{
    b->ArgsProduct({{100'000, 300'000}, {0, 1}})->ArgNames({"bytes", "unbroken"})->Unit(benchmark::kMillisecond);
}

// The reader alone, into a document that no view lays out.
void BM_ReadOneParagraph(benchmark::State& state)
{
    const QByteArray rtf = oneParagraph(state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        QTextDocument document;
        app::readRtf(rtf, document);
        benchmark::DoNotOptimize(document.characterCount());
    }
}
BENCHMARK(BM_ReadOneParagraph)->Apply(documentArgs);

// What the user waits for under the busy pointer: the document read and its first page
// shown in the window.
void BM_OpenOneParagraphHelp(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeDocument(dir, state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        app::frmAyuda help;
        help.resize(1000, 700);
        help.show();
        help.loadDocument(path);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(help.text()->document());
    }
}
BENCHMARK(BM_OpenOneParagraphHelp)->Apply(documentArgs);
// Just below the largest document the window shows.
BENCHMARK(BM_OpenOneParagraphHelp)
    ->Args({app::frmAyuda::kLargestDocument - 1024, 0})
    ->ArgNames({"bytes", "unbroken"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// All the layout the window does for the document, at once (the window does the rest of
// it a part at a time once the first page shows).
void BM_LayOutOneParagraphHelp(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeDocument(dir, state.range(0), state.range(1) != 0);
    for (auto _ : state) {
        app::frmAyuda help;
        help.resize(1000, 700);
        help.show();
        help.loadDocument(path);
        benchmark::DoNotOptimize(help.text()->document()->documentLayout()->documentSize());
    }
}
BENCHMARK(BM_LayOutOneParagraphHelp)->Apply(documentArgs);

} // namespace

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv);
}
