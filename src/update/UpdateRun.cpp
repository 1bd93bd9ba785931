#include "UpdateRun.h"

#include "errors/AppError.h"
#include "errors/Guarded.h"
#include "platform/Network.h"
#include "storage/Catalog.h"
#include "storage/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QStringDecoder>

#include <map>
#include <memory>
#include <utility>

namespace update {

namespace {

const QDate kEarliest(2005, 1, 1);

// The text of an update file: UTF-8, or the Latin-1 of the older files when it is not.
QString fileText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

// A file runs the same few statements on every line: each is prepared on its first use and
// then only bound and run again, and each table and operation is looked up once.
class UpdateRun::FileStatements {
public:
    explicit FileStatements(storage::Connection& db)
        : savepoint(db, QStringLiteral("SAVEPOINT linea")), release(db, QStringLiteral("RELEASE SAVEPOINT linea")),
          rollback(db, QStringLiteral("ROLLBACK TO SAVEPOINT linea")), m_db(db)
    {
    }

    // Nothing for a table or operation the update files do not have.
    const UpdateAction* action(const QString& table, const QString& operation)
    {
        const std::pair<QString, QString> key(table, operation);
        auto found = m_actions.find(key);
        if (found == m_actions.end()) {
            std::optional<UpdateAction> action = updateAction(table, operation);
            if (!action)
                return nullptr;
            found = m_actions.emplace(key, std::move(*action)).first;
        }
        return &found->second;
    }

    // A statement that cannot be prepared throws, and is tried again on its next use.
    storage::Statement& statement(const QString& sql)
    {
        auto found = m_statements.find(sql);
        if (found == m_statements.end())
            found = m_statements.emplace(sql, std::make_unique<storage::Statement>(m_db, sql)).first;
        return *found->second;
    }

    // The savepoint of each line.
    storage::Statement savepoint, release, rollback;

private:
    storage::Connection& m_db;
    std::map<std::pair<QString, QString>, UpdateAction> m_actions;
    std::map<QString, std::unique_ptr<storage::Statement>> m_statements;
};

QString updateFileName(int number)
{
    return QStringLiteral("%1.txt").arg(number, 5, 10, QLatin1Char('0'));
}

int firstPendingNumber(storage::Connection& connection)
{
    QSqlQuery q
        = storage::runQuery(connection, QStringLiteral("SELECT UltimaActualizacion FROM Empresa ORDER BY rowid"));
    if (!q.next() || q.value(0).isNull() || q.value(0).toString().trimmed().isEmpty())
        return 1;
    return q.value(0).toString().trimmed().toInt() + 1;
}

int downloadUpdates(platform::Downloader& downloader, const QUrl& base, const QString& folder, int first,
    const std::function<void(const QString& name, int count)>& downloaded)
{
    int count = 0;
    for (int number = std::max(first, 1); number <= 99999; ++number) {
        const QString name = updateFileName(number);
        if (downloaded)
            downloaded(QString(), count); // let the window paint before the wait
        const QUrl url = base.resolved(QUrl(name));
        if (!downloader.download(url, QDir(folder).filePath(name)).ok)
            break; // the end of the published files
        ++count;
        if (downloaded)
            downloaded(name, count);
    }
    return count;
}

UpdateRun::UpdateRun(storage::Connection& connection, std::function<void()> step)
    : m_db(connection), m_step(std::move(step))
{
}

QDate UpdateRun::referenceDate()
{
    if (!m_reference) {
        QSqlQuery q = storage::runQuery(m_db, QStringLiteral("SELECT FechaActualizacion FROM Empresa ORDER BY rowid"));
        const QDate stored = q.next() ? q.value(0).toDate() : QDate();
        m_reference = stored.isValid() ? stored : kEarliest;
    }
    return *m_reference;
}

void UpdateRun::Actualizar(
    const QStringList& fields, const std::optional<QDate>& date, Counters& counts, FileStatements& statements)
{
    if (!date)
        throw errors::AppError(
            13, QStringLiteral("No coinciden los tipos: «%1» no es una fecha.").arg(fields.value(0)));
    if (*date < referenceDate())
        return; // older than what the database already holds
    const UpdateAction* action = statements.action(fields.value(1), fields.value(2));
    if (!action)
        throw errors::AppError(
            5, QStringLiteral("La tabla «%1» no tiene la operación «%2».").arg(fields.value(1), fields.value(2)));
    for (const UpdateStatement& s : action->statements) {
        QVariantList values;
        for (const BoundField& b : s.parameters)
            values << boundValue(fields, b);
        statements.statement(s.sql).run(values);
    }
    ++counts[std::size_t(action->row)][std::size_t(action->operation)];
}

Counters UpdateRun::countersSoFar() const
{
    Counters all = m_counters;
    for (std::size_t r = 0; r < all.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c)
            all[r][c] += m_current[r][c];
    return all;
}

bool UpdateRun::procesar(const QString& path)
{
    m_current = {};
    Counters& counts = m_current;
    std::optional<QDate> lastDate;
    bool applied = false;
    errors::guarded(
        {QStringLiteral("frmAviso"), QStringLiteral("procesar"), errors::Show::Yes}, [&](errors::Step& step) {
            step = 10;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                throw errors::AppError(errors::kFileError,
                    QStringLiteral("No se puede leer el fichero «%1»: %2")
                        .arg(QFileInfo(path).fileName(), file.errorString()));
            const QStringList lines = fileText(file.readAll()).split(u'\n');
            file.close();
            storage::Transaction transaction(m_db);
            // Workstations sharing the database apply a file one at a time, and a file that
            // another one applied meanwhile is not applied again.
            storage::lockUntilCommit(m_db, storage::Lock::ReferenceUpdate);
            const QString fileNumber = QFileInfo(path).fileName().left(5);
            bool numbered = false;
            if (const int number = fileNumber.toInt(&numbered); numbered && number < firstPendingNumber(m_db)) {
                transaction.commit();
                QFile::remove(path);
                applied = true;
                return;
            }
            FileStatements statements(m_db);
            step = 20;
            int lineNumber = 0;
            for (const QString& line : lines) {
                ++lineNumber;
                if (line.isEmpty() && lineNumber == lines.size())
                    break; // the end of the last line
                const std::optional<QStringList> fields = splitUpdateLine(line);
                if (!fields)
                    throw errors::AppError(9,
                        QStringLiteral("El subíndice está fuera del intervalo: la línea %1 de «%2» tiene "
                                       "más de %3 campos.")
                            .arg(lineNumber)
                            .arg(QFileInfo(path).fileName())
                            .arg(kMaxFields));
                const std::optional<QDate> date = updateDate(fields->value(0));
                if (!fields->value(1).isEmpty()) {
                    // A line that fails is undone alone and the file goes on.
                    statements.savepoint.run({});
                    Counters lineCounts = counts;
                    const bool ok
                        = errors::guarded({QStringLiteral("frmAviso"), QStringLiteral("Actualizar"), errors::Show::Yes},
                            [&](errors::Step& lineStep) {
                                lineStep = 10;
                                Actualizar(*fields, date, lineCounts, statements);
                            });
                    if (ok) {
                        counts = lineCounts;
                        statements.release.run({});
                    } else {
                        statements.rollback.run({});
                        statements.release.run({});
                    }
                }
                if (date)
                    lastDate = date;
                if (m_step && lineNumber % 200 == 0)
                    m_step();
            }
            step = 30;
            // The bookkeeping goes with the file: stored together, or neither.
            storeBookkeeping(lastDate ? lastDate : UpdateDate, fileNumber);
            transaction.commit();
            step = 40;
            if (!QFile::remove(path))
                throw errors::AppError(errors::kFileError,
                    QStringLiteral("No se puede borrar el fichero «%1», ya aplicado.").arg(QFileInfo(path).fileName()));
            applied = true;
        });
    if (applied) {
        m_counters = countersSoFar();
        if (lastDate)
            UpdateDate = lastDate;
    }
    m_current = {};
    return applied;
}

int UpdateRun::applyFolder(const QString& folder, const std::function<void(const QString& name)>& applying)
{
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    int applied = 0;
    for (const QString& name : files) {
        if (applying)
            applying(name);
        if (!procesar(QDir(folder).filePath(name)))
            break; // it stays, with the later files, to be applied in order next time
        LastFileNumber = name.left(5);
        ++applied;
        if (m_step)
            m_step();
    }
    return applied;
}

void UpdateRun::storeBookkeeping(const std::optional<QDate>& date, const QString& fileNumber)
{
    storage::runQuery(m_db,
        QStringLiteral("UPDATE Empresa SET FechaActualizacion = coalesce(?, FechaActualizacion), UltimaActualizacion "
                       "= ? WHERE rowid = (SELECT min(rowid) FROM Empresa)"),
        {date ? QVariant(date->toString(Qt::ISODate)) : QVariant(), fileNumber});
}

} // namespace update
