#pragma once

#include <QString>

namespace fuzzing {

// A new empty folder for one input, removed with everything in it when the check ends. Each
// input gets a folder never used before, so that no file of an earlier input (nor what Qt
// remembers of it) plays a part.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const QString& path() const { return m_path; }
    // Writes a file of the folder (a check failure when it cannot).
    void write(const QString& name, const QByteArray& bytes) const;
    QByteArray read(const QString& name) const;

private:
    QString m_path;
};

} // namespace fuzzing
