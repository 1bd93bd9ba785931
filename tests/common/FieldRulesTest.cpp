#include "common/FieldRules.h"

#include <gtest/gtest.h>

using common::BoxLines;
using common::EditHint;
using common::FieldCheck;
using common::hintText;
using common::judgeBoxInsertion;
using common::judgeEdit;
using common::KeyFilter;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// An edit as the field sees it: its text before and after, and the cursor after it.
struct EditCase {
    const char* what;
    KeyFilter filter;
    int limit;
    const char* before;
    const char* after;
    int cursor;
    bool refused;
    const char* kept; // the field's text once judged
    int keptCursor;
    EditHint hint;
};

TEST(FieldRulesTest, AnEditWithARefusedCharacterIsRefusedWholeAndSaysWhy)
{
    using F = KeyFilter;
    using H = EditHint;
    const EditCase cases[] = {
        // Keys.
        {"letter in digits", F::Digits, 9, "94", "94a", 3, true, "94", 2, H::Digits},
        {"small letter in a NIF", F::DigitsAndCapitals, 9, "X12", "X12l", 4, true, "X12", 3, H::DigitsAndCapitals},
        {"letter in a decimal", F::DigitsAndComma, 6, "12", "12x", 3, true, "12", 2, H::DigitsAndComma},
        {"point in a decimal", F::DigitsAndComma, 6, "12", "12.", 3, true, "12", 2, H::DecimalComma},
        {"minus first", F::Digits, 5, "", "-", 1, true, "", 0, H::Negative},
        {"minus before a number", F::DigitsAndComma, 6, "5", "-5", 1, true, "5", 0, H::Negative},
        {"minus inside a telephone", F::Digits, 9, "94", "9-4", 2, true, "94", 1, H::Digits},
        {"minus in a NIF, no number", F::DigitsAndCapitals, 9, "", "-", 1, true, "", 0, H::DigitsAndCapitals},
        // Pastes.
        {"thousands into digits", F::Digits, 7, "", "60.000,5", 8, true, "", 0, H::Digits},
        {"decimals into digits", F::Digits, 5, "", "12,5", 4, true, "", 0, H::Digits},
        {"decimal point into a decimal", F::DigitsAndComma, 6, "", "12.5", 4, true, "", 0, H::DecimalComma},
        {"thousands point into a decimal", F::DigitsAndComma, 10, "", "60.000,5", 8, true, "", 0, H::DigitsAndComma},
        {"negative into digits", F::Digits, 3, "", "-3", 2, true, "", 0, H::Negative},
        {"negative decimal", F::DigitsAndComma, 6, "", "-3,5", 4, true, "", 0, H::Negative},
        {"typographic minus", F::Digits, 3, "", "−3", 2, true, "", 0, H::Negative},
        {"minus and a letter", F::Digits, 3, "", "-a", 2, true, "", 0, H::Digits},
        {"over a selection", F::Digits, 9, "944999", "944x", 4, true, "944999", 6, H::Digits},
        {"at the end of a stored value", F::Digits, 9, "94-41", "94-41a", 6, true, "94-41", 5, H::Digits},
    };
    for (const EditCase& c : cases) {
        const auto out = judgeEdit(c.filter, c.limit, u8(c.before), u8(c.after), c.cursor);
        EXPECT_EQ(out.refused, c.refused) << c.what;
        EXPECT_EQ(out.text, u8(c.kept)) << c.what;
        EXPECT_EQ(out.cursor, c.keptCursor) << c.what;
        EXPECT_EQ(out.hint, c.hint) << c.what;
    }
}

TEST(FieldRulesTest, AnAcceptedEditIsKeptAndCutOnlyAtTheLimit)
{
    using F = KeyFilter;
    using H = EditHint;
    const EditCase cases[] = {
        {"digit", F::Digits, 9, "12", "123", 3, false, "123", 3, H::None},
        {"comma", F::DigitsAndComma, 6, "12", "12,", 3, false, "12,", 3, H::None},
        {"anything, no limit", F::Any, 0, "", "-1.5 ñ", 6, false, "-1.5 ñ", 6, H::None},
        {"paste that fits", F::Digits, 9, "", "944123456", 9, false, "944123456", 9, H::None},
        {"paste over a selection", F::Digits, 9, "944999", "944123", 6, false, "944123", 6, H::None},
        // A stored value is shown whole: only what the user adds is judged.
        {"digit beside a stored value", F::Digits, 9, "94-41", "94-412", 6, false, "94-412", 6, H::None},
        {"deleting from a stored value", F::Digits, 9, "94-41", "94-4", 4, false, "94-4", 4, H::None},
        // The limit.
        {"key at the limit", F::Digits, 4, "1234", "12345", 5, true, "1234", 4, H::Limit},
        {"key amid repeated digits", F::Digits, 4, "1111", "11111", 2, true, "1111", 1, H::Limit},
        {"key into a longer stored value", F::Any, 4, "123456", "1234567", 7, true, "123456", 6, H::Limit},
        {"long paste", F::Digits, 9, "", "9441234567890", 13, false, "944123456", 9, H::Limit},
        {"long paste inside", F::Digits, 5, "12", "1345672", 6, false, "13452", 4, H::Limit},
        {"long paste over a selection", F::Any, 4, "abcd", "a12345", 6, false, "a123", 4, H::Limit},
    };
    for (const EditCase& c : cases) {
        const auto out = judgeEdit(c.filter, c.limit, u8(c.before), u8(c.after), c.cursor);
        EXPECT_EQ(out.refused, c.refused) << c.what;
        EXPECT_EQ(out.text, u8(c.kept)) << c.what;
        EXPECT_EQ(out.cursor, c.keptCursor) << c.what;
        EXPECT_EQ(out.hint, c.hint) << c.what;
    }
}

TEST(FieldRulesTest, ControlCharactersAndLineBreaksGetIntoNoOneLineField)
{
    // Each with every filter, typed or pasted beside text the filter takes.
    const std::pair<QString, EditHint> refused[] = {
        {QString(QChar(0)), EditHint::Control}, // NUL
        {QStringLiteral("\x01"), EditHint::Control},
        {QStringLiteral("\x1b"), EditHint::Control}, // ESC
        {QStringLiteral("\x1f"), EditHint::Control},
        {QStringLiteral("\x7f"), EditHint::Control}, // DEL
        {QString(QChar(0x80)), EditHint::Control}, // the C1 range, from its first
        {QString(QChar(0x85)), EditHint::Control}, // through NEL
        {QString(QChar(0x9f)), EditHint::Control}, // to its last
        {QStringLiteral("\t"), EditHint::Tab},
        {QStringLiteral("\n"), EditHint::LineBreak},
        {QStringLiteral("\r\n"), EditHint::LineBreak},
        {QString(QChar::LineSeparator), EditHint::LineBreak},
        {QString(QChar::ParagraphSeparator), EditHint::LineBreak},
        {QStringLiteral("\t\n"), EditHint::LineBreak},
        {QStringLiteral("\n\x01"), EditHint::Control},
    };
    const std::pair<KeyFilter, const char*> filters[] = {{KeyFilter::Any, "ab"}, {KeyFilter::Digits, "12"},
        {KeyFilter::DigitsAndCapitals, "X1"}, {KeyFilter::DigitsAndComma, "1,5"}};
    for (const auto& [filter, taken] : filters) {
        for (const auto& [invisible, hint] : refused) {
            for (const QString& inserted :
                {invisible, QString(u8(taken) + invisible), QString(invisible + u8(taken))}) {
                const QString what
                    = QStringLiteral("filter %1, U+%2").arg(int(filter)).arg(invisible[0].unicode(), 4, 16);
                const auto out = judgeEdit(filter, 0, u8("9"), u8("9") + inserted, int(1 + inserted.size()));
                EXPECT_TRUE(out.refused) << what.toStdString();
                EXPECT_EQ(out.text, u8("9")) << what.toStdString();
                EXPECT_EQ(out.hint, hint) << what.toStdString();
            }
        }
    }
    // Where the visible text is wrong too, the filter's hint tells what the field takes.
    EXPECT_EQ(judgeEdit(KeyFilter::Digits, 9, "", "944 12\n", 7).hint, EditHint::Digits);
    EXPECT_EQ(judgeEdit(KeyFilter::Digits, 9, "", "-3\t", 3).hint, EditHint::Negative);
    EXPECT_EQ(judgeEdit(KeyFilter::DigitsAndComma, 9, "", "12.5\n", 5).hint, EditHint::DecimalComma);
    // The printable neighbours of both ranges are taken.
    const QString neighbours = QStringLiteral(" ~") + QChar(0xA0) + QChar(0xA1) + u8("ñ€");
    EXPECT_FALSE(judgeEdit(KeyFilter::Any, 0, "", neighbours, int(neighbours.size())).refused);
}

TEST(FieldRulesTest, ABoxOfSeveralLinesTakesLineBreaksButNoOtherControlCharacter)
{
    struct Case {
        const char* what;
        BoxLines lines;
        QString inserted;
        bool refused;
        QString text;
        EditHint hint;
    };
    using L = BoxLines;
    using H = EditHint;
    const QString ls(QChar::LineSeparator);
    const QString ps(QChar::ParagraphSeparator);
    const Case cases[] = {
        {"lines", L::Several, u8("Revisado\nsin defectos"), false, u8("Revisado\nsin defectos"), H::None},
        {"CR LF and CR", L::Several, u8("a\r\nb\rc\n\nd"), false, u8("a\nb\nc\n\nd"), H::None},
        {"separators", L::Several, u8("a") + ls + u8("b") + ps + u8("c"), false, u8("a\nb\nc"), H::None},
        {"one paragraph", L::OneParagraph, u8("a\r\nb\nc\rd") + ls + u8("e"), false, u8("a b c d e"), H::None},
        {"tab", L::Several, u8("Local\t12"), true, u8(""), H::Tab},
        {"tab and line", L::Several, u8("a\tb\nc"), true, u8(""), H::Tab},
        {"escape", L::Several, u8("rojo\x1b[0m"), true, u8(""), H::Control},
        {"DEL among lines", L::OneParagraph, u8("a\nb\x7f"), true, u8(""), H::Control},
        {"NEL", L::Several, u8("a") + QChar(0x85) + u8("b"), true, u8(""), H::Control},
        {"vertical tab", L::Several, u8("a\vb"), true, u8(""), H::Control},
        {"NUL", L::OneParagraph, u8("a") + QChar(0) + u8("b"), true, u8(""), H::Control},
    };
    for (const Case& c : cases) {
        const auto out = judgeBoxInsertion(c.lines, c.inserted);
        EXPECT_EQ(out.refused, c.refused) << c.what;
        EXPECT_EQ(out.text, c.text) << c.what;
        EXPECT_EQ(out.hint, c.hint) << c.what;
    }
}

TEST(FieldRulesTest, TheDecimalCheckTakesOnlyNumbers)
{
    const char* notANumber = "El valor introducido no es un número: use dígitos y, como mucho, una coma decimal. "
                             "Corrija el valor antes de seguir.";
    const char* tooLong = "El valor introducido no puede ser superior a 99999 . Corrija el valor antes de seguir.";
    const char* tooManyDigits = "La máximo que puede introducir son cinco dígitos y una coma.";
    struct Case {
        const char* text;
        const char* message; // empty: passes
        const char* rewritten; // empty: the field keeps its text
    };
    const Case cases[] = {
        // Numbers, as the check has always taken them.
        {"", "", ""},
        {"12345", "", ""},
        {"123456", tooLong, ""},
        {"12,5", "", ""},
        {"12,555", "", "12,56"},
        {"12345,67", tooManyDigits, ""},
        {"12,0", "", ""},
        // Decimals without their whole part, and a comma without decimals.
        {",5", "", "0,5"},
        {"1,", "", "1"},
        {"12345,", "", "12345"},
        {"123456,", tooLong, "123456"},
        // No number at all: nothing of it is kept as one.
        {",", notANumber, ""},
        {",,", notANumber, ""},
        {",,5", notANumber, ""},
        {"12,,5", notANumber, ""},
        {"1,2,3", notANumber, ""},
        {"1.5", notANumber, ""}, // a stored value written with the point
        {"abc", notANumber, ""},
    };
    for (const Case& c : cases) {
        const auto out = common::checkField(FieldCheck::Decimal, u8(c.text));
        EXPECT_EQ(out.ok, !*c.message) << c.text;
        EXPECT_EQ(out.message, u8(c.message)) << c.text;
        EXPECT_EQ(out.title, u8(*c.message ? "Valor incorrecto" : "")) << c.text;
        EXPECT_EQ(out.rewrite, *c.rewritten != 0) << c.text;
        if (*c.rewritten) {
            EXPECT_EQ(out.rewrittenText, u8(c.rewritten)) << c.text;
        }
    }
}

TEST(FieldRulesTest, HintTexts)
{
    const std::pair<EditHint, const char*> cases[] = {
        {EditHint::None, ""},
        {EditHint::Digits, "Sólo dígitos"},
        {EditHint::DigitsAndCapitals, "Sólo dígitos y letras mayúsculas"},
        {EditHint::DigitsAndComma, "Sólo dígitos y la coma decimal"},
        {EditHint::DecimalComma, "Use la coma decimal"},
        {EditHint::Negative, "No se admiten números negativos"},
        {EditHint::Limit, "Máximo 9 caracteres"},
        {EditHint::Control, "No se admiten caracteres de control"},
        {EditHint::LineBreak, "No se admiten saltos de línea"},
        {EditHint::Tab, "No se admiten tabuladores"},
    };
    for (const auto& [hint, text] : cases)
        EXPECT_EQ(hintText(hint, 9), u8(text)) << int(hint);
    EXPECT_EQ(hintText(EditHint::Limit, 1), u8("Máximo 1 carácter"));
}

} // namespace

namespace {

// An amount in euros: a decimal comma with two decimals at most. A refused key that would
// change what follows it says so until the text is corrected.
TEST(FieldRulesTest, AnAmountTakesACommaAndTwoDecimals)
{
    using F = KeyFilter;
    using H = EditHint;
    const struct {
        EditCase edit;
        bool lasting;
    } cases[] = {
        {{"comma", F::Money, 7, "1850", "1850,", 5, false, "1850,", 5, H::None}, false},
        {{"first decimal", F::Money, 7, "1850,", "1850,5", 6, false, "1850,5", 6, H::None}, false},
        {{"second decimal", F::Money, 7, "1850,5", "1850,55", 7, false, "1850,55", 7, H::None}, false},
        {{"decimals pasted", F::Money, 7, "", "1850,5", 6, false, "1850,5", 6, H::None}, false},
        {{"a third decimal", F::Money, 9, "1850,55", "1850,555", 8, true, "1850,55", 7, H::TwoDecimals}, false},
        {{"a second comma", F::Money, 9, "18,5", "18,5,", 5, true, "18,5", 4, H::OneComma}, true},
        {{"a point for the comma", F::Money, 9, "1850", "1850.", 5, true, "1850", 4, H::DecimalComma}, true},
        {{"a letter", F::Money, 9, "1850", "1850e", 5, true, "1850", 4, H::DigitsAndComma}, false},
        {{"a comma where only digits go", F::Digits, 7, "1850", "1850,", 5, true, "1850", 4, H::Digits}, true},
        {{"a point where only digits go", F::Digits, 7, "1850", "1850.", 5, true, "1850", 4, H::Digits}, true},
        {{"a minus", F::Digits, 7, "", "-", 1, true, "", 0, H::Negative}, true},
        {{"a point in a decimal", F::DigitsAndComma, 7, "12", "12.", 3, true, "12", 2, H::DecimalComma}, true},
        {{"a letter in digits", F::Digits, 7, "12", "12a", 3, true, "12", 2, H::Digits}, false},
        {{"a stored amount without the form", F::Money, 9, "1.850,5", "1.850,55", 8, false, "1.850,55", 8, H::None},
            false},
    };
    for (const auto& [c, lasting] : cases) {
        const auto out = judgeEdit(c.filter, c.limit, u8(c.before), u8(c.after), c.cursor);
        EXPECT_EQ(out.refused, c.refused) << c.what;
        EXPECT_EQ(out.text, u8(c.kept)) << c.what;
        EXPECT_EQ(out.cursor, c.keptCursor) << c.what;
        EXPECT_EQ(out.hint, c.hint) << c.what;
        EXPECT_EQ(out.lasting, lasting) << c.what;
    }
}

// A field that goes into the expediente writes what the department reads, and says so.
TEST(FieldRulesTest, WhatTheDepartmentCannotReadIsReplacedWithAHint)
{
    const auto filed = [](int limit, const char* before, const char* after, int cursor) {
        return judgeEdit(KeyFilter::Any, limit, u8(before), u8(after), cursor, common::Characters::Department);
    };
    auto out = filed(30, "3", "3º", 2);
    EXPECT_TRUE(out.refused); // nothing to write instead
    EXPECT_EQ(out.text, "3");
    EXPECT_EQ(hintText(out, 30), u8("Caracteres que Industria no admite: «º» quitado"));

    out = filed(30, "1.850 ", "1.850 €", 7);
    EXPECT_FALSE(out.refused);
    EXPECT_EQ(out.text, "1.850 EUR");
    EXPECT_EQ(out.cursor, 9);
    EXPECT_EQ(hintText(out, 30), u8("Caracteres que Industria no admite: «€» por «EUR»"));

    out = filed(30, "", "«Bajo» – A", 10);
    EXPECT_EQ(out.text, u8("\"Bajo\" - A"));
    EXPECT_EQ(hintText(out, 30), u8("Caracteres que Industria no admite: ««» por «\"»; «»» por «\"»; «–» por «-»"));

    out = filed(4, "12", "12 €", 4); // replaced, then cut at the limit
    EXPECT_EQ(out.text, "12 E");
    EXPECT_EQ(hintText(out, 4), u8("Caracteres que Industria no admite: «€» por «EUR». Máximo 4 caracteres"));

    // Another field takes them as they are.
    EXPECT_EQ(judgeEdit(KeyFilter::Any, 30, "3", u8("3º"), 2).text, u8("3º"));
    // A box of several lines the same way.
    const auto box = judgeBoxInsertion(BoxLines::Several, u8("Caja «A»\n"), common::Characters::Department);
    EXPECT_EQ(box.text, u8("Caja \"A\"\n"));
    EXPECT_EQ(box.hint, EditHint::Department);
}

TEST(FieldRulesTest, FillingAFreeTextFieldByTypingShowsItsLimit)
{
    auto out = judgeEdit(KeyFilter::Any, 4, "Por", "Port", 4);
    EXPECT_FALSE(out.refused);
    EXPECT_EQ(out.hint, EditHint::Limit);
    EXPECT_TRUE(out.reachedLimit);
    EXPECT_EQ(judgeEdit(KeyFilter::Any, 4, "Po", "Por", 3).hint, EditHint::None);
    // A number of fixed length is complete when full: no hint for it.
    EXPECT_EQ(judgeEdit(KeyFilter::Digits, 9, "94412345", "944123456", 9).hint, EditHint::None);
    // Deleting down to the limit is no filling.
    EXPECT_EQ(judgeEdit(KeyFilter::Any, 4, "12345", "1234", 4).hint, EditHint::None);
}

} // namespace
