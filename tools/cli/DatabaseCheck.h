#pragma once

#include <QString>

#include <vector>

namespace cli {

// One line of a check: what was found, and whether it is a fault.
struct Finding {
    bool fault = false;
    QString text;
};

struct CheckReport {
    std::vector<Finding> findings;
    bool sound() const;
};

// Checks a database file of the program without changing it: that it is a database at
// all, SQLite's integrity check, the schema version stamped, every table and column that
// version has, and the number of installations. The file is opened for reading only.
CheckReport checkDatabaseFile(const QString& path);

} // namespace cli
