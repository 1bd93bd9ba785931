#pragma once

#include <QString>
#include <QtGlobal>

// The control characters of the identity codes an installation carries: the NIF of a
// person (eight digits and a letter), the NIE of a foreigner (X, Y or Z, seven digits and
// a letter), the CIF of a company (a letter, seven digits and a control digit or letter)
// and the CUPS of a supply point (ES, sixteen digits, two control letters and, at times,
// two more characters). No messages: callers show what these return.
namespace common::identity {

// The NIF letters, indexed by the number modulo 23; also the CUPS' letters.
inline constexpr char kControlLetters[] = "TRWAGMYFPDXBNJZSQVHLCKE";

// The control letter of a NIF number (the number modulo 23); "" for 0 or a negative number,
// which have none.
QString nifLetter(qint64 number);

// A personal NIF typed with fewer than eight digits before its letter, or digits alone,
// padded on the left with zeros to eight digits ("1234567L" -> "01234567L",
// "1234567" -> "01234567"); any other text unchanged.
QString paddedNif(const QString& text);

enum class CodeKind { Nif, Nie, Cif, Cups };

// What a typed code is found to be. A text of the right form whose control is wrong names
// the right one; a text that has not the form of any code says so.
struct CodeCheck {
    enum class Verdict {
        Empty, // nothing typed: nothing to check
        Valid,
        WrongControl, // the form is right, the control is not: `expected` holds the right one
        MissingControl, // the digits are there, the control is not: `expected` holds it
        BadForm, // not a code of the kinds looked for
    };
    Verdict verdict = Verdict::Empty;
    CodeKind kind = CodeKind::Nif;
    QString normalized; // the code as stored and filed: upper case, a NIF padded to 8 digits
    QString expected; // the right control character(s)
    bool ok() const { return verdict == Verdict::Empty || verdict == Verdict::Valid; }
};

// A holder's NIF, NIE or CIF, as typed in one field (blanks and dashes around are not
// taken away: the field takes digits and capitals only).
CodeCheck checkTaxCode(const QString& text);

// A NIF typed as its digits alone, its letter worked out by the program: only the number
// is checked (not 0); fewer than eight digits are padded.
CodeCheck checkNifDigits(const QString& digits);

// A NIF stored as its digits followed by their letter ("12345678Z"), as the installer's and
// the representative's are.
CodeCheck checkStoredNif(const QString& stored);

// A CUPS: "ES", sixteen digits, two control letters, optionally two more characters (a
// digit and a letter). The control is the sixteen-digit number modulo 529: its quotient and
// remainder by 23 index the control letters. Lower-case letters are read as capitals.
CodeCheck checkCups(const QString& text);

// The control of a CUPS' sixteen digits ("0021000000000001" -> "RK").
QString cupsControl(const QString& sixteenDigits);

// The Spanish explanation of a failed check, for the hint beside the field and the
// messages of Aceptar and of the filing; `what` names the code ("El NIF/CIF del titular").
// Empty when the check passed.
QString problemText(const CodeCheck& check, const QString& what);

} // namespace common::identity

namespace common {

// The check letter of a Spanish NIF number. For 0 warns "Error en DNI" and gives an
// empty text.
QString LetraNif(qint32 number);

} // namespace common
