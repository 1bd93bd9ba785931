#pragma once

#include "common/FieldRules.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace records {

// The two kinds of people the master data keeps, as the list window numbers them.
enum class PersonKind { Installer = 1, Technician = 2 };

// One installer (an employee of the company, table Empleados) or one qualified technician
// who may sign a technical memory (table Tecnicos). Each kind uses only its own members.
struct Person {
    QString name; // both kinds
    // Installers
    QString cardNumber; // the installer's card, "99/CCBT/9999"
    QString telephone; // nine digits
    QString email;
    QString territorialOffice; // the department's territorial office
    QString nif; // the eight digits followed by their control letter, as stored
    bool specialist = false; // category "Especialista" rather than "Básica"
    // Technicians
    QString degree; // the technician's qualification ("Título")
    QString registrationNumber; // number in the professional association
    QString association; // the professional association ("Colegio Oficial")
};

// What a person's field is checked for. Checks on Aceptar all run, and each failing one
// shows its message; a check on leaving the field puts the focus back when it fails.
enum class PersonCheck {
    None,
    EmployeeName, // Aceptar: given
    TechnicianName, // Aceptar: given
    CardNumber, // Aceptar: 12 characters; only the length counts, not the pattern
    Telephone, // Aceptar and leaving: 9 digits
    Nif, // leaving: 8 digits. The column holds them followed by the control letter.
};

// One text field of the installer or technician window: txtDatos(index).
struct PersonField {
    int index;
    QString label; // the caption before it
    int column; // ordinal position of its column in Empleados or Tecnicos
    int limit; // maximum characters typed
    common::KeyFilter filter;
    PersonCheck check;
    QString Person::*member; // what it edits
    QString note = {}; // shown after the field, e.g. the expected format
    QString hint = {}; // the field's tooltip
    bool filed = false; // goes into the expediente: keeps to the characters the department reads
};

// The fields of a kind, in the order they are laid out, checked and stored.
const std::vector<PersonField>& personFields(PersonKind kind);
const PersonField* findPersonField(PersonKind kind, int index);

// The message of a check that fails on Aceptar or on leaving the field; empty when it passes.
QString acceptProblem(PersonCheck check, const QString& text);
QString leaveProblem(PersonCheck check, const QString& text);
// Whether a field with this check is tested when it loses the focus.
bool checkedOnLeaving(PersonCheck check);

// The messages of every failing Aceptar check of a person, in the order of the fields.
QStringList personProblems(PersonKind kind, const Person& person);

} // namespace records
