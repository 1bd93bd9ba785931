#include "PersonFields.h"

namespace records {

namespace {

using F = common::KeyFilter;
using C = PersonCheck;

QString t(const char* text)
{
    return QString::fromUtf8(text);
}

// Field n is stored in the column at ordinal position n.
std::vector<PersonField> installerFields()
{
    return {
        {1, t("Nombre"), 1, 100, F::Any, C::EmployeeName, &Person::name, {}, {}, true},
        {2, t("Nº Carnet"), 2, 12, F::Any, C::CardNumber, &Person::cardNumber, t("Formato 99/CCBT/9999"), {}, true},
        {3, t("Teléfono"), 3, 9, F::Digits, C::Telephone, &Person::telephone, t("Formato 943123456")},
        {4, t("email"), 4, 100, F::Any, C::None, &Person::email, {}, {}, true},
        {5, t("Oficina territorial"), 5, 50, F::Any, C::None, &Person::territorialOffice},
        {6, t("NIF (sin letra)"), 6, 8, F::Digits, C::Nif, &Person::nif, {}, t("Máximo 8 dígitos.Solo números")},
    };
}

std::vector<PersonField> technicianFields()
{
    return {
        {1, t("Nombre"), 1, 100, F::Any, C::TechnicianName, &Person::name},
        {2, t("Título"), 2, 50, F::Any, C::None, &Person::degree},
        {3, t("Nº Colegiado"), 3, 15, F::Any, C::None, &Person::registrationNumber},
        {4, t("Colegio Oficial"), 4, 75, F::Any, C::None, &Person::association, {}, t("Máximo 75 Caracteres")},
    };
}

} // namespace

const std::vector<PersonField>& personFields(PersonKind kind)
{
    static const std::vector<PersonField> installers = installerFields();
    static const std::vector<PersonField> technicians = technicianFields();
    return kind == PersonKind::Installer ? installers : technicians;
}

const PersonField* findPersonField(PersonKind kind, int index)
{
    for (const PersonField& f : personFields(kind))
        if (f.index == index)
            return &f;
    return nullptr;
}

QString acceptProblem(PersonCheck check, const QString& text)
{
    switch (check) {
    case C::EmployeeName:
        if (text.isEmpty())
            return t("No puede dejar el Nombre del trabajador en Blanco. Rellénelo");
        break;
    case C::TechnicianName:
        if (text.isEmpty())
            return t("No puede dejar elnombre del Técnico en blanco. Rellénelo");
        break;
    case C::CardNumber:
        if (text.size() < 12)
            return t("No puede dejar el Número de Carnet del trabajador en blanco o con un formato distinto a "
                     "48/CCBT/1234. Rellénelo correctamente.");
        break;
    case C::Telephone:
        if (text.size() < 9)
            return t("No puede dejar el teléfono en blanco o conmenos de 9 dígitos. Rellénelo correctamente.");
        break;
    case C::None:
    case C::Nif:
        break;
    }
    return {};
}

QString leaveProblem(PersonCheck check, const QString& text)
{
    // An empty field is short too.
    switch (check) {
    case C::Telephone:
        if (text.size() < 9)
            return t("Introduzca 9 dígitos para el teléfono.");
        break;
    case C::Nif:
        if (text.size() < 8)
            return t("Introduzca 8 dígitos para el NIF. La letra se calcula automáticamente.");
        break;
    case C::None:
    case C::EmployeeName:
    case C::TechnicianName:
    case C::CardNumber:
        break;
    }
    return {};
}

bool checkedOnLeaving(PersonCheck check)
{
    return check == C::Telephone || check == C::Nif;
}

QStringList personProblems(PersonKind kind, const Person& person)
{
    QStringList problems;
    for (const PersonField& f : personFields(kind))
        if (QString problem = acceptProblem(f.check, person.*f.member); !problem.isEmpty())
            problems << problem;
    return problems;
}

} // namespace records
