/*
 * Turns a broken property into an exception whose text gives the place, the condition and the
 * detail, and keeps the fixed table that pairs each target's name with its check.
 */
#include "FuzzCheck.h"

#include <algorithm>
#include <array>

namespace fuzzing {

void fail(const char* file, int line, const char* condition, const QString& detail)
{
    QString message
        = QStringLiteral("%1:%2: %3").arg(QString::fromUtf8(file)).arg(line).arg(QString::fromUtf8(condition));
    if (!detail.isEmpty())
        message += QStringLiteral("\n  ") + detail;
    throw CheckFailed(message.toStdString());
}

QString visible(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'\\')
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return out + u'"';
}

namespace {

constexpr std::array kTargets = {
    FuzzTarget{"rtf", checkRtf},
    FuzzTarget{"csv", checkCsv},
    FuzzTarget{"numbers", checkNumbers},
    FuzzTarget{"field_rules", checkFieldRules},
    FuzzTarget{"deployment", checkDeployment},
    FuzzTarget{"settings", checkSettings},
    FuzzTarget{"drawing_file", checkDrawingFile},
    FuzzTarget{"report_template", checkReportTemplate},
    FuzzTarget{"update_line", checkUpdateLine},
};

} // namespace

std::span<const FuzzTarget> fuzzTargets()
{
    return kTargets;
}

const FuzzTarget* findFuzzTarget(QStringView name)
{
    const auto found = std::find_if(
        kTargets.begin(), kTargets.end(), [name](const FuzzTarget& t) { return name == QLatin1StringView(t.name); });
    return found == kTargets.end() ? nullptr : &*found;
}

} // namespace fuzzing
