#pragma once

#include "Installation.h"

#include <QString>

#include <vector>

namespace records {

// How a text column of Instalaciones is written.
enum class ColumnRule {
    Upper, // in upper case, as every text typed into the installation window
    AsTyped, // as it is (the holder's NIF, the representative's, the province names, the remarks)
    Code, // a decimal code, stored as a number; empty: no value
};

// One text column of Instalaciones and the member of the record it holds.
struct TextColumn {
    QString name;
    QString& (*member)(Installation&);
    ColumnRule rule = ColumnRule::Upper;

    const QString& of(const Installation& installation) const
    {
        return member(const_cast<Installation&>(installation));
    }
};

// Every text column that the record holds one to one, in the table's order. The columns
// with rules of their own (Tension, CUPS, the building lines' use types and voltages) are
// written by the store itself.
const std::vector<TextColumn>& textColumns();
const TextColumn* findTextColumn(const QString& name); // letter case ignored

} // namespace records
