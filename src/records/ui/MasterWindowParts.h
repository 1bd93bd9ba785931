#pragma once

#include "common/FieldRules.h"
#include "errors/Guarded.h"

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace storage {
class Connection;
}

// Pieces the company, list and person windows share.
namespace records::parts {

storage::Connection& db();

// An operation whose errors are logged (and shown when `show` says so).
errors::Operation logged(const QString& module, const QString& name, errors::Show show = errors::Show::No);

// A field txtDatos(index) with its filter, limit and hint; one that goes into the expediente
// keeps to the characters the department reads.
QLineEdit* makeField(QWidget* parent, int index, int limit, const QString& hint = {},
    common::KeyFilter filter = common::KeyFilter::Any, common::Characters characters = common::Characters::Any);

QPushButton* button(QWidget* parent, const char* name, const char* caption, const char* hint);
// The buttons at the right of a row.
QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons);

void centreOnScreen(QWidget* w);

} // namespace records::parts
