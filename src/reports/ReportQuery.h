#pragma once

#include <QString>

// The queries of the templates: read-only, one statement, the installation's key bound.
namespace reports {

// Why a query's text may not be run from a template (empty when it may): it must be a single
// SELECT whose only parameters are "?" or ":key", at least one of them, and it may not end
// in ";" or hold a second statement.
QString checkQuery(const QString& sql);

// The text to prepare: every ":key" made "?" (outside quotes), and how many "?" there are,
// each of them bound to the key.
struct PreparedQuery {
    QString sql;
    int parameters = 0;
};
PreparedQuery prepareQuery(const QString& sql);

} // namespace reports
