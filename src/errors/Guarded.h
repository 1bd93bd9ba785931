#pragma once

#include "AppError.h"
#include "ErrorReport.h"

#include <QString>

#include <exception>
#include <new>
#include <utility>

namespace errors {

enum class Show { No, Yes };

// Where an operation's failure is reported: its module or window, its own name, whether
// the user sees the report, and the comment of the record ("..." unless the operation
// puts the error's description there).
struct Operation {
    QString module;
    QString name;
    Show show = Show::No;
    bool commentIsDescription = false;
    QString comment = QStringLiteral("...");
};

// The number of the last numbered step reached (10, 20, 30 ...); 0 before the first.
using Step = int;

// Runs one operation's body; a failure stops it at once and is reported with the last
// step reached. Returns true when the body ran to its end.
template <class Body> bool guarded(const Operation& op, Body&& body)
{
    Step step = 0;
    auto report = [&](int number, const QString& description) {
        ReportError(AppError(number, description), op.commentIsDescription ? description : op.comment, op.module,
            op.name, step, op.show == Show::Yes);
    };
    try {
        std::forward<Body>(body)(step);
        return true;
    } catch (const AppError& e) {
        report(e.number(), e.description());
    } catch (const std::bad_alloc&) {
        report(kOutOfMemory, QStringLiteral("No queda memoria suficiente"));
    } catch (const std::exception& e) {
        report(kInternalError, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

} // namespace errors
