#include "ReportQuery.h"

namespace reports {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Walks a query's text outside its quoted parts ('texts', "names", [names], `names`) and
// its comments, calling `visit(position)` on every other character; false when a quote or a
// comment does not close.
template <typename Visit> bool walk(const QString& sql, Visit visit)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        QChar close;
        if (c == u'\'' || c == u'"' || c == u'`')
            close = c;
        else if (c == u'[')
            close = u']';
        if (!close.isNull()) {
            const qsizetype end = sql.indexOf(close, i + 1);
            if (end < 0)
                return false;
            i = end + 1; // a doubled quote is two quoted parts in a row
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-')
            return false; // a comment to the end of the line would hide the rest
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return false;
            i = end + 2;
            continue;
        }
        i = visit(i);
    }
    return true;
}

} // namespace

QString checkQuery(const QString& sql)
{
    const QString text = sql.trimmed();
    if (text.isEmpty())
        return QStringLiteral("la consulta está vacía");
    if (!text.startsWith(QLatin1String("select"), Qt::CaseInsensitive) || (text.size() > 6 && isWordChar(text[6])))
        return QStringLiteral("solo se admiten consultas SELECT");
    QString wrong;
    int parameters = 0;
    const bool closed = walk(text, [&](qsizetype i) -> qsizetype {
        const QChar c = text[i];
        if (c == u';') {
            if (wrong.isEmpty())
                wrong = QStringLiteral("la consulta ha de ser una sola, sin «;»");
        } else if (c == u'?') {
            if (i + 1 < text.size() && text[i + 1].isDigit() && wrong.isEmpty())
                wrong = QStringLiteral("los parámetros numerados no se admiten; use «?» o «:key»");
            ++parameters;
        } else if (c == u':' || c == u'@' || c == u'$') {
            qsizetype end = i + 1;
            while (end < text.size() && isWordChar(text[end]))
                ++end;
            const QString name = text.mid(i + 1, end - i - 1);
            if (c == u':' && name == QLatin1String("key"))
                ++parameters;
            else if (!name.isEmpty() && wrong.isEmpty())
                wrong = QStringLiteral("el parámetro «%1%2» no se conoce; use «?» o «:key»").arg(c).arg(name);
            return end;
        }
        return i + 1;
    });
    if (!closed)
        return QStringLiteral(
            "unas comillas o un comentario «/*» de la consulta no se cierran, o tiene un comentario «--»");
    if (!wrong.isEmpty())
        return wrong;
    if (parameters == 0)
        return QStringLiteral("la consulta no toma la clave de la instalación («?» o «:key»)");
    return {};
}

PreparedQuery prepareQuery(const QString& sql)
{
    PreparedQuery out;
    const QString text = sql.trimmed();
    qsizetype copied = 0;
    walk(text, [&](qsizetype i) -> qsizetype {
        if (text[i] == u'?') {
            ++out.parameters;
        } else if (text[i] == u':' && text.mid(i + 1, 3) == QLatin1String("key")
            && (i + 4 >= text.size() || !isWordChar(text[i + 4]))) {
            out.sql += text.mid(copied, i - copied) + u'?';
            copied = i + 4;
            ++out.parameters;
            return i + 4;
        }
        return i + 1;
    });
    out.sql += text.mid(copied);
    return out;
}

} // namespace reports
