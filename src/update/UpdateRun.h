#pragma once

#include "UpdateLine.h"

#include <QDate>
#include <QString>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

namespace platform {
class Downloader;
}
namespace storage {
class Connection;
}

// The reference-table update: the numbered files downloaded from the update server into the
// application folder's "Temporal" folder, then applied line by line to the database. Each
// file is applied whole or not at all: one transaction, a savepoint for every line.
namespace update {

// The counter grid: for each row, the additions, deletions and changes applied.
using Counters = std::array<std::array<int, 3>, kCounterRows>;

// "00042.txt".
QString updateFileName(int number);

// The number of the first file not applied yet: UltimaActualizacion + 1, or 1 when the
// program has applied none.
int firstPendingNumber(storage::Connection& connection);

// Downloads the files from `first` on (up to 99999) from the base address into the folder,
// each written beside its final name and moved into place; the first that fails ends the
// sequence. `downloaded` is told each file's name and how many have come so far, and lets
// the window process its events. Returns how many files came.
int downloadUpdates(platform::Downloader& downloader, const QUrl& base, const QString& folder, int first,
    const std::function<void(const QString& name, int count)>& downloaded);

class UpdateRun {
public:
    // `step` is called between lines and files, for the window to move its progress and
    // process pending events.
    UpdateRun(storage::Connection& connection, std::function<void()> step = {});

    // Applies every "*.txt" file of the folder in ascending order, as long as each applies
    // whole; a file that fails stays, with those after it, for the next run. `applying` is
    // told each file's name. Returns how many files were applied.
    int applyFolder(const QString& folder, const std::function<void(const QString& name)>& applying = {});

    // One file in one transaction: each line applied, a line that fails reported (module
    // "frmAviso", "Actualizar", shown) and undone alone; a file that cannot be read or holds
    // a line of more than 15 fields reported ("frmAviso", "procesar", shown) and undone whole.
    // The file is deleted once applied. The company's bookkeeping (FechaActualizacion, the
    // last dated line's date; UltimaActualizacion, the file's number) is stored in the same
    // transaction. The file is applied under the update's lock (storage::lockUntilCommit), so
    // that one another workstation on the same database applies at the same time waits; a
    // file whose number the bookkeeping has passed meanwhile is deleted without applying it.
    // Returns whether it was applied (or had been).
    bool procesar(const QString& path);

    // The counters of the applied files.
    const Counters& counters() const { return m_counters; }
    // The same with the lines applied so far of the file being applied, for the window.
    Counters countersSoFar() const;
    std::optional<QDate> UpdateDate; // the date of the last dated line of the applied files
    QString LastFileNumber; // the first five characters of the last applied file's name

private:
    void storeBookkeeping(const std::optional<QDate>& date, const QString& fileNumber);

    // The statements of the file being applied, each prepared once for the whole file.
    class FileStatements;
    // One line, whose first field reads as date, inside the file's transaction; throws
    // errors::AppError when it fails.
    void Actualizar(
        const QStringList& fields, const std::optional<QDate>& date, Counters& counts, FileStatements& statements);
    QDate referenceDate();

    storage::Connection& m_db;
    std::function<void()> m_step;
    Counters m_counters{};
    Counters m_current{}; // of the file being applied
    std::optional<QDate> m_reference;
};

} // namespace update
