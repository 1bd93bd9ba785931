#pragma once

#include <QByteArrayView>
#include <QString>

#include <span>
#include <stdexcept>
#include <string>

// The checks the fuzz targets make on one input. Each is a plain function, built into the
// libFuzzer programs (fuzz/) and into the corpus test of the ordinary suite (tests/fuzz), so
// that both judge an input the same way.
namespace fuzzing {

// A property an input broke: the libFuzzer entry point aborts with it (so that the input is
// kept as a crash), the corpus test reports it beside the file's name.
class CheckFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const char* file, int line, const char* condition, const QString& detail);

// Shows a text with its invisible characters as \uXXXX, for failure messages.
QString visible(const QString& text);

struct FuzzTarget {
    const char* name; // the folder of its corpus, fuzz/corpus/<name>, and the program fuzz_<name>
    void (*check)(QByteArrayView input);
};

// Every target, in the order `scripts/fuzz list` shows them.
std::span<const FuzzTarget> fuzzTargets();
const FuzzTarget* findFuzzTarget(QStringView name);

// One per target (the files beside this one).
void checkRtf(QByteArrayView input);
void checkCsv(QByteArrayView input);
void checkNumbers(QByteArrayView input);
void checkFieldRules(QByteArrayView input);
void checkDeployment(QByteArrayView input);
void checkSettings(QByteArrayView input);
void checkDrawingFile(QByteArrayView input);
void checkReportTemplate(QByteArrayView input);
void checkUpdateLine(QByteArrayView input);

} // namespace fuzzing

// Fails the input with the condition's text and a detail (a QString expression) when the
// condition does not hold.
#define FUZZ_EXPECT(condition, detail)                                                                                 \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzzing::fail(__FILE__, __LINE__, #condition, (detail));                                                 \
    } while (false)
