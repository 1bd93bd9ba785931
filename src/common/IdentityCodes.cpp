#include "IdentityCodes.h"

#include "errors/Guarded.h"
#include "platform/Services.h"

#include <algorithm>

namespace common::identity {

namespace {

using Verdict = CodeCheck::Verdict;

bool allDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

QString letterAt(qint64 index)
{
    return QString(QChar(char16_t(kControlLetters[index])));
}

// Digits and an optional letter after them, checked against the letter of `number`.
CodeCheck checkLetter(CodeKind kind, qint64 number, const QString& digits, QStringView letter)
{
    CodeCheck out;
    out.kind = kind;
    out.expected = nifLetter(number);
    out.normalized = digits + letter.toString();
    if (out.expected.isEmpty())
        out.verdict = Verdict::BadForm;
    else if (letter.isEmpty())
        out.verdict = Verdict::MissingControl;
    else
        out.verdict = letter == out.expected ? Verdict::Valid : Verdict::WrongControl;
    return out;
}

// A personal NIF: up to eight digits, then its letter or nothing.
CodeCheck checkPersonal(const QString& text)
{
    const bool lettered = isCapital(text.back());
    const QStringView digits = QStringView(text).left(text.size() - (lettered ? 1 : 0));
    if (!allDigits(digits) || digits.size() > 8)
        return {Verdict::BadForm, CodeKind::Nif, text, {}};
    const QString padded = digits.toString().rightJustified(8, u'0');
    return checkLetter(
        CodeKind::Nif, digits.toLongLong(), padded, lettered ? QStringView(text).right(1) : QStringView());
}

// The control of a CIF's seven digits: the digits in even places added, those in odd places
// doubled and their figures added; the control digit takes the total to the next ten, and
// the control letter is "JABCDEFGHI" at that digit.
std::pair<QChar, QChar> cifControl(QStringView digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < 7; ++i) {
        const int d = digits[i].unicode() - u'0';
        if (i % 2 == 0) {
            const int doubled = 2 * d;
            sum += doubled / 10 + doubled % 10;
        } else {
            sum += d;
        }
    }
    const int control = (10 - sum % 10) % 10;
    return {QChar(char16_t(u'0' + control)), QChar(char16_t(u"JABCDEFGHI"[control]))};
}

CodeCheck checkCompany(const QString& text)
{
    CodeCheck out{Verdict::BadForm, CodeKind::Cif, text, {}};
    const QStringView digits = QStringView(text).mid(1, 7);
    if ((text.size() != 8 && text.size() != 9) || !allDigits(digits))
        return out;
    const auto [digit, letter] = cifControl(digits);
    // Companies of these kinds end in a digit, of those in a letter; the others in either.
    const QChar kind = text[0];
    const bool digitOnly = QStringView(u"ABEH").contains(kind);
    const bool letterOnly = QStringView(u"NPQRSW").contains(kind);
    out.expected = digitOnly ? QString(digit) : letterOnly ? QString(letter) : QString(digit) + letter;
    if (text.size() == 8) {
        out.verdict = Verdict::MissingControl;
        return out;
    }
    const QChar given = text[8];
    out.verdict = out.expected.contains(given) ? Verdict::Valid : Verdict::WrongControl;
    return out;
}

QString quoted(const QString& text)
{
    return QStringLiteral("«%1»").arg(text);
}

// "«6»" or, for a CIF that may end in either, "«6» o «F»".
QString expectedText(const CodeCheck& check)
{
    if (check.kind == CodeKind::Cif && check.expected.size() == 2)
        return quoted(check.expected.left(1)) + QStringLiteral(" o ") + quoted(check.expected.right(1));
    return quoted(check.expected);
}

} // namespace

QString nifLetter(qint64 number)
{
    if (number <= 0)
        return {};
    return letterAt(number % 23);
}

QString paddedNif(const QString& text)
{
    if (text.isEmpty())
        return text;
    const bool lettered = isCapital(text.back());
    const QStringView digits = QStringView(text).left(text.size() - (lettered ? 1 : 0));
    if (!allDigits(digits) || digits.size() >= 8)
        return text;
    return digits.toString().rightJustified(8, u'0') + (lettered ? text.right(1) : QString());
}

CodeCheck checkTaxCode(const QString& typed)
{
    const QString text = typed.trimmed().toUpper();
    if (text.isEmpty())
        return {};
    const QChar first = text[0];
    if (first.isDigit())
        return checkPersonal(text);
    if (!isCapital(first))
        return {Verdict::BadForm, CodeKind::Nif, text, {}};
    const QStringView rest = QStringView(text).mid(1);
    const bool lettered = isCapital(text.back());
    const QStringView digits = rest.left(rest.size() - (lettered && text.size() > 1 ? 1 : 0));
    const QStringView letter = lettered && text.size() > 1 ? QStringView(text).right(1) : QStringView();
    if (first == u'X' || first == u'Y' || first == u'Z') {
        // A NIE: the initial stands for 0, 1 or 2 before the seven digits.
        if (digits.size() != 7 || !allDigits(digits))
            return {Verdict::BadForm, CodeKind::Nie, text, {}};
        const qint64 number = qint64(first.unicode() - u'X') * 10'000'000 + digits.toLongLong();
        return checkLetter(CodeKind::Nie, number, first + digits.toString(), letter);
    }
    if (first == u'K' || first == u'L' || first == u'M') {
        // The NIF of a Spaniard without DNI: the letter of the seven digits.
        if (digits.size() != 7 || !allDigits(digits))
            return {Verdict::BadForm, CodeKind::Nif, text, {}};
        return checkLetter(CodeKind::Nif, digits.toLongLong(), first + digits.toString(), letter);
    }
    if (QStringView(u"ABCDEFGHJNPQRSUVW").contains(first))
        return checkCompany(text);
    return {Verdict::BadForm, CodeKind::Nif, text, {}};
}

CodeCheck checkNifDigits(const QString& digits)
{
    if (digits.isEmpty())
        return {};
    if (!allDigits(digits) || digits.size() > 8)
        return {Verdict::BadForm, CodeKind::Nif, digits, {}};
    CodeCheck out = checkLetter(CodeKind::Nif, digits.toLongLong(), digits.rightJustified(8, u'0'), {});
    // The letter is the program's: the digits are all there is to check.
    if (out.verdict == Verdict::MissingControl)
        out.verdict = Verdict::Valid;
    out.normalized += out.expected;
    return out;
}

CodeCheck checkStoredNif(const QString& stored)
{
    return checkTaxCode(stored);
}

QString cupsControl(const QString& sixteenDigits)
{
    const qint64 rest = sixteenDigits.toLongLong() % 529;
    return letterAt(rest / 23) + letterAt(rest % 23);
}

CodeCheck checkCups(const QString& typed)
{
    const QString text = typed.trimmed().toUpper();
    if (text.isEmpty())
        return {};
    CodeCheck out{Verdict::BadForm, CodeKind::Cups, text, {}};
    const QStringView digits = QStringView(text).mid(2, 16);
    if (!text.startsWith(QLatin1String("ES")) || digits.size() != 16 || !allDigits(digits))
        return out;
    out.expected = cupsControl(digits.toString());
    const QStringView control = QStringView(text).mid(18, 2);
    const QStringView extra = QStringView(text).mid(20);
    if (text.size() == 18) {
        out.verdict = Verdict::MissingControl;
        return out;
    }
    // The two characters after the control: the border point's number and its kind.
    const bool extraOk = extra.isEmpty() || (extra.size() == 2 && extra[0].isDigit() && isCapital(extra[1]));
    if (control.size() != 2 || !isCapital(control[0]) || !isCapital(control[1]) || !extraOk)
        return out;
    out.verdict = control == out.expected ? Verdict::Valid : Verdict::WrongControl;
    return out;
}

QString problemText(const CodeCheck& check, const QString& what)
{
    const bool cups = check.kind == CodeKind::Cups;
    const bool cif = check.kind == CodeKind::Cif;
    switch (check.verdict) {
    case Verdict::Empty:
    case Verdict::Valid:
        break;
    case Verdict::WrongControl:
        if (cups)
            return QStringLiteral("%1 tiene mal las letras de control: con esos dígitos son %2.")
                .arg(what, expectedText(check));
        if (cif)
            return QStringLiteral("%1 tiene mal el carácter de control: con esos dígitos es %2.")
                .arg(what, expectedText(check));
        return QStringLiteral("%1 tiene mal la letra: con esos dígitos es %2.").arg(what, expectedText(check));
    case Verdict::MissingControl:
        if (cups)
            return QStringLiteral("%1 no tiene las letras de control: con esos dígitos son %2.")
                .arg(what, expectedText(check));
        if (cif)
            return QStringLiteral("%1 no tiene el carácter de control: con esos dígitos es %2.")
                .arg(what, expectedText(check));
        return QStringLiteral("%1 no tiene la letra: con esos dígitos es %2.").arg(what, expectedText(check));
    case Verdict::BadForm:
        if (cups)
            return QStringLiteral("%1 no tiene la forma de un CUPS: ES, 16 dígitos y 2 letras de control (a veces, "
                                  "2 caracteres más).")
                .arg(what);
        return QStringLiteral("%1 no es un NIF (8 dígitos y letra), un NIE (X, Y o Z, 7 dígitos y letra) ni un CIF "
                              "(letra, 7 dígitos y dígito o letra de control).")
            .arg(what);
    }
    return {};
}

} // namespace common::identity

namespace common {

namespace {
const errors::Operation kLetraNif{QStringLiteral("Module1"), QStringLiteral("LetraNif")};
constexpr int kInvalidArgument = 5;
} // namespace

QString LetraNif(qint32 number)
{
    QString letter;
    errors::guarded(kLetraNif, [&](errors::Step& step) {
        step = 10;
        if (number == 0) {
            step = 20;
            platform::showMessage(QStringLiteral("No se puede calcular la letra con un DNI incorrecto"),
                platform::Icon::Warning, QStringLiteral("Error en DNI"));
            return;
        }
        step = 30;
        if (number < 0)
            throw errors::AppError(kInvalidArgument, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
        letter = identity::nifLetter(number);
    });
    return letter;
}

} // namespace common
