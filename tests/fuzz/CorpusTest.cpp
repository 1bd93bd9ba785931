/*
 * Replays stored seed files through the checks as ordinary tests, and pins down how the text of a
 * seed is split into lines and numbers. The table of targets drives the replay: a target's name is
 * also the name of its folder in the corpus, and its check gets the raw bytes of the files there.
 * A check reports a broken rule by throwing CheckFailed, which becomes a test failure that names
 * the seed file.
 */
#include "FuzzCheck.h"
#include "FuzzInput.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace fuzzing {

// Test names and messages show a target by its name.
void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}

} // namespace fuzzing

namespace {

using fuzzing::FuzzInput;
using fuzzing::FuzzTarget;

QDir corpus()
{
    // The macro has to expand to a quoted string literal, since QStringLiteral takes nothing else.
    return QDir(QStringLiteral(PARVENZA_FUZZ_CORPUS));
}

TEST(FuzzCorpus, EveryTargetHasSeedsAndEveryFolderACheck)
{
    QStringList folders = corpus().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList targets;
    for (const FuzzTarget& t : fuzzing::fuzzTargets())
        targets << QString::fromLatin1(t.name);
    // QDir lists names without regard to case and the table has its own order, so both lists are
    // sorted alike before they are compared.
    folders.sort();
    targets.sort();
    EXPECT_EQ(folders, targets);
    // With an empty folder the seed test below would pass without calling the check once.
    for (const QString& name : targets)
        EXPECT_FALSE(QDir(corpus().filePath(name)).entryList(QDir::Files).isEmpty()) << name.toStdString();
    EXPECT_EQ(fuzzing::findFuzzTarget(u"rtf")->check, &fuzzing::checkRtf);
    EXPECT_EQ(fuzzing::findFuzzTarget(u"nothing"), nullptr);
}

class FuzzCorpusTest : public ::testing::TestWithParam<FuzzTarget> { };

// The seeds are the inputs the fuzzer found worth keeping, the crashes it found among them.
TEST_P(FuzzCorpusTest, EverySeedPassesTheCheck)
{
    const QDir folder(corpus().filePath(QString::fromLatin1(GetParam().name)));
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QByteArray bytes = file.readAll();
        try {
            // CheckFailed is caught per file, so one bad seed does not hide the next; another
            // exception ends the loop and fails the test.
            GetParam().check(bytes);
        } catch (const fuzzing::CheckFailed& failure) {
            ADD_FAILURE() << file.fileName().toStdString() << ": " << failure.what();
        }
    }
}

// Both calls must give iterators into the same sequence. GoogleTest takes only letters, digits and
// underscores in the generated names, and no name twice.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpusTest,
    ::testing::ValuesIn(fuzzing::fuzzTargets().begin(), fuzzing::fuzzTargets().end()),
    [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });

// The seed files are written by hand: what their lines and numbers mean.
TEST(FuzzInput, ReadsLinesThenTheRest)
{
    // Lines end at the line feed alone, so line() keeps the carriage return. Once rest() has taken
    // everything, further reads give empty views.
    FuzzInput in(QByteArrayView("first\r\nsecond\nthe rest\nof it"));
    EXPECT_EQ(in.line(), QByteArrayView("first\r"));
    EXPECT_EQ(in.textLine(), QStringLiteral("second"));
    EXPECT_EQ(in.rest(), QByteArrayView("the rest\nof it"));
    EXPECT_TRUE(in.line().isEmpty());
    EXPECT_TRUE(in.rest().isEmpty());
}

TEST(FuzzInput, ReadsTheNumbersOfALine)
{
    struct Case {
        const char* line;
        std::array<int, 3> numbers;
    };
    // A minus counts only right before a digit, other characters merely separate, numbers beyond
    // the third are ignored, absent ones are 0, and large ones stop at 1000000 either way.
    const Case cases[] = {
        {"1 5 3", {1, 5, 3}},
        {"x12,-4;7 9", {12, -4, 7}},
        {"5-3", {5, -3, 0}},
        {"- 2 -", {2, 0, 0}},
        {"", {0, 0, 0}},
        {"99999999999 -99999999999", {1000000, -1000000, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FuzzInput::numbers<3>(QByteArrayView(c.line)), c.numbers) << c.line;
}

} // namespace
