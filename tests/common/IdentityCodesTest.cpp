#include "common/IdentityCodes.h"

#include <gtest/gtest.h>

namespace {

namespace id = common::identity;
using Verdict = id::CodeCheck::Verdict;
using Kind = id::CodeKind;

TEST(IdentityCodes, NifLetterAndPadding)
{
    EXPECT_EQ(id::nifLetter(12345678), "Z");
    EXPECT_EQ(id::nifLetter(1), "R");
    EXPECT_EQ(id::nifLetter(0), ""); // no letter: no number
    EXPECT_EQ(id::nifLetter(-5), "");
    EXPECT_EQ(id::nifLetter(99999999), "R");

    const struct {
        const char* typed;
        const char* padded;
    } cases[] = {
        {"1234567L", "01234567L"}, {"1234567", "01234567"}, {"5R", "00000005R"}, {"12345678Z", "12345678Z"},
        {"X1234567L", "X1234567L"}, // a NIE or a CIF is never padded
        {"B5818093", "B5818093"}, {"", ""}, {"12A4", "12A4"}, // not a NIF: as it is
    };
    for (const auto& c : cases)
        EXPECT_EQ(id::paddedNif(QString::fromLatin1(c.typed)), QString::fromLatin1(c.padded)) << c.typed;
}

// A holder types a NIF, a NIE or a CIF; each is told apart and its control worked out.
TEST(IdentityCodes, TaxCodesOfEachKindWithTheirRightControl)
{
    const struct {
        const char* typed;
        Verdict verdict;
        Kind kind;
        const char* expected; // the right control
        const char* normalized;
    } cases[] = {
        {"", Verdict::Empty, Kind::Nif, "", ""},
        // NIF: eight digits and the letter of the number modulo 23.
        {"12345678Z", Verdict::Valid, Kind::Nif, "Z", "12345678Z"},
        {"12345678A", Verdict::WrongControl, Kind::Nif, "Z", "12345678A"},
        {"12345678z", Verdict::Valid, Kind::Nif, "Z", "12345678Z"}, // read as a capital
        {"12345678", Verdict::MissingControl, Kind::Nif, "Z", "12345678"},
        {"1234567L", Verdict::Valid, Kind::Nif, "L", "01234567L"}, // its leading zero left out
        {"00000000T", Verdict::BadForm, Kind::Nif, "", "00000000T"}, // 0 is no number
        {"123456789", Verdict::BadForm, Kind::Nif, "", "123456789"}, // nine digits
        {"1234A678Z", Verdict::BadForm, Kind::Nif, "", "1234A678Z"},
        // NIE: X, Y, Z stand for 0, 1, 2 before seven digits.
        {"X1234567L", Verdict::Valid, Kind::Nie, "L", "X1234567L"},
        {"Y1234567X", Verdict::Valid, Kind::Nie, "X", "Y1234567X"},
        {"Z1234567R", Verdict::Valid, Kind::Nie, "R", "Z1234567R"},
        {"X1234567A", Verdict::WrongControl, Kind::Nie, "L", "X1234567A"},
        {"Y1234567", Verdict::MissingControl, Kind::Nie, "X", "Y1234567"},
        {"X123456L", Verdict::BadForm, Kind::Nie, "", "X123456L"},
        // K, L, M: a Spaniard without DNI, the NIF letter of the seven digits.
        {"K1234567L", Verdict::Valid, Kind::Nif, "L", "K1234567L"},
        // CIF: the letter of the company's kind, seven digits and the control.
        {"B58180936", Verdict::Valid, Kind::Cif, "6", "B58180936"}, // B ends in a digit
        {"B5818093F", Verdict::WrongControl, Kind::Cif, "6", "B5818093F"},
        {"B58180930", Verdict::WrongControl, Kind::Cif, "6", "B58180930"},
        {"Q2815903F", Verdict::Valid, Kind::Cif, "F", "Q2815903F"}, // Q ends in a letter
        {"Q28159036", Verdict::WrongControl, Kind::Cif, "F", "Q28159036"},
        {"G12345674", Verdict::Valid, Kind::Cif, "4D", "G12345674"}, // G ends in either
        {"G1234567D", Verdict::Valid, Kind::Cif, "4D", "G1234567D"},
        {"A0000000J", Verdict::WrongControl, Kind::Cif, "0", "A0000000J"},
        {"B5818093", Verdict::MissingControl, Kind::Cif, "6", "B5818093"},
        {"B123456AB", Verdict::BadForm, Kind::Cif, "", "B123456AB"},
        {"I12345678", Verdict::BadForm, Kind::Nif, "", "I12345678"}, // no such kind
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const id::CodeCheck got = id::checkTaxCode(QString::fromLatin1(c.typed));
        EXPECT_EQ(got.verdict, c.verdict);
        EXPECT_EQ(got.kind, c.kind);
        if (c.verdict != Verdict::BadForm && c.verdict != Verdict::Empty)
            EXPECT_EQ(got.expected, QString::fromLatin1(c.expected));
        EXPECT_EQ(got.normalized, QString::fromLatin1(c.normalized));
        EXPECT_EQ(got.ok(), c.verdict == Verdict::Valid || c.verdict == Verdict::Empty);
    }
}

TEST(IdentityCodes, NifDigitsWhoseLetterTheProgramWorksOut)
{
    EXPECT_EQ(id::checkNifDigits("12345678").verdict, Verdict::Valid);
    EXPECT_EQ(id::checkNifDigits("12345678").normalized, "12345678Z");
    EXPECT_EQ(id::checkNifDigits("1234567").normalized, "01234567L");
    EXPECT_EQ(id::checkNifDigits("0").verdict, Verdict::BadForm);
    EXPECT_EQ(id::checkNifDigits("").verdict, Verdict::Empty);
}

// ES, sixteen digits and two control letters: the number modulo 529, its quotient and
// remainder by 23 in the NIF letters.
TEST(IdentityCodes, CupsControlLetters)
{
    EXPECT_EQ(id::cupsControl("0021000000000001"), "RK");
    EXPECT_EQ(id::cupsControl("1234567890123456"), "TP");
    EXPECT_EQ(id::cupsControl("0031405968956002"), "BN");
    const struct {
        const char* typed;
        Verdict verdict;
        const char* expected;
    } cases[] = {
        {"ES0021000000000001RK", Verdict::Valid, "RK"}, {"es0021000000000001rk", Verdict::Valid, "RK"},
        {"ES0031405968956002BN0F", Verdict::Valid, "BN"}, // with the border point
        {"ES0021000000000001AB", Verdict::WrongControl, "RK"},
        {"ES0021000000000001KR", Verdict::WrongControl, "RK"}, // the two letters swapped
        {"ES0021000000000001", Verdict::MissingControl, "RK"}, {"ES0021000000000001RK0", Verdict::BadForm, ""},
        {"ES0021000000000001RKFF", Verdict::BadForm, ""}, {"FR0021000000000001RK", Verdict::BadForm, ""},
        {"ES00210000000000A1RK", Verdict::BadForm, ""}, {"ES 0021 0000 0000 0001 RK", Verdict::BadForm, ""},
        {" ", Verdict::Empty, ""}, // stored for no CUPS
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const id::CodeCheck got = id::checkCups(QString::fromLatin1(c.typed));
        EXPECT_EQ(got.verdict, c.verdict);
        if (*c.expected)
            EXPECT_EQ(got.expected, QString::fromLatin1(c.expected));
    }
}

TEST(IdentityCodes, TheExplanationNamesTheRightControl)
{
    EXPECT_EQ(id::problemText(id::checkTaxCode("12345678A"), "El NIF"),
        QString::fromUtf8("El NIF tiene mal la letra: con esos dígitos es «Z»."));
    EXPECT_EQ(id::problemText(id::checkTaxCode("G12345670"), "El CIF"),
        QString::fromUtf8("El CIF tiene mal el carácter de control: con esos dígitos es «4» o «D»."));
    EXPECT_EQ(id::problemText(id::checkCups("ES0021000000000001"), "El CUPS"),
        QString::fromUtf8("El CUPS no tiene las letras de control: con esos dígitos son «RK»."));
    EXPECT_EQ(id::problemText(id::checkTaxCode("12345678Z"), "El NIF"), QString());
}

} // namespace
