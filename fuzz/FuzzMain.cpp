// The libFuzzer entry point of one target: the check named PARVENZA_FUZZ_TARGET (a folder
// of fuzz/corpus) on every input; a broken property aborts, so that libFuzzer keeps the
// input as a crash.
#include "FuzzCheck.h"

#include <QGuiApplication>
#include <QLocale>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const fuzzing::FuzzTarget* g_target = nullptr;

} // namespace

// A request for more memory than the machine has fails as it does without the sanitizer:
// malloc returns null and new throws. Code that copes with that, as Qt's reading of a
// damaged typed value in a settings file does (a list of two thousand million entries), is
// then not taken for a crash; code that does not still fails.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // As the test programs: Qt's offscreen platform and a Spanish locale, whatever the
    // machine's.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    static QGuiApplication* application = new QGuiApplication(qtArgc, qtArgv);
    (void)application;

    g_target = fuzzing::findFuzzTarget(QString::fromLatin1(PARVENZA_FUZZ_TARGET));
    if (!g_target) {
        std::fprintf(stderr, "fuzz: no check named \"%s\" in fuzz/checks\n", PARVENZA_FUZZ_TARGET);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        g_target->check(QByteArrayView(data, qsizetype(size)));
    } catch (const fuzzing::CheckFailed& failure) {
        std::fprintf(stderr, "\nfuzz_%s: check failed: %s\n", g_target->name, failure.what());
        std::abort();
    }
    return 0;
}
