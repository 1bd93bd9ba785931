#include "common/DepartmentText.h"

#include <gtest/gtest.h>

namespace {

namespace dep = common::department;

TEST(DepartmentText, WhatTravelsAndWhatIsWrittenInstead)
{
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"CALLE NAGUSIA 3º", "CALLE NAGUSIA 3"},
        {"1ª PLANTA", "1 PLANTA"},
        {"«EL ROBLE»", "\"EL ROBLE\""},
        {"2010–2012 — obra", "2010-2012 - obra"},
        {"Presupuesto 1.850 €", "Presupuesto 1.850 EUR"},
        {"“Bajo” y ‘A’…", "\"Bajo\" y 'A'..."},
        {"¿Qué? ¡Sí!", "Qué? Sí!"},
        {"Łódź Čačak", "Lódz Cacak"}, // letters with marks the code page lacks
        {"Ñandú, pingüino, ç, ·", "Ñandú, pingüino, ç, ·"}, // what travels stays
        {"中", ""}, // nothing near to write
        {"😀x", "x"},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        const QString written = dep::readableText(typed);
        EXPECT_EQ(written, QString::fromUtf8(c.written)) << c.typed;
        EXPECT_FALSE(dep::firstUnreadable(written)) << c.typed;
    }
}

// Whatever the fields write instead is text the department reads, so that the filing's check
// never refuses what a field let in.
TEST(DepartmentText, EveryReplacementIsReadable)
{
    for (char32_t c = 0x20; c < 0x3000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString by = dep::replacement(c);
        EXPECT_FALSE(dep::firstUnreadable(by)) << quint32(c);
        if (dep::reads(c))
            EXPECT_EQ(by, QString::fromUcs4(&c, 1));
    }
    EXPECT_FALSE(dep::reads(QChar(0xD83D))); // half of an emoji
}

TEST(DepartmentText, TheSuggestionNamesEachReplacementOnce)
{
    std::vector<dep::Replacement> replaced;
    dep::readableText(QString::fromUtf8("3º y 4º por 20 €"), &replaced);
    ASSERT_EQ(replaced.size(), 2u);
    EXPECT_EQ(dep::describe(replaced), QString::fromUtf8("«º» quitado; «€» por «EUR»"));
}

} // namespace
