/*
 * Pins the order and the search keys used for Spanish names: case and accents are folded away,
 * while ñ stays a letter between n and o. Sorting uses spanishLess or compares keys from
 * spanishSortKey; searching looks for one spanishSearchKey inside another. The two kinds of key
 * are not interchangeable, since they encode ñ differently.
 */
#include "common/SpanishOrder.h"
#include "support/QtPrint.h"

#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(SpanishOrder, AccentsAndCaseDoNotCountAndEnyeIsALetterOfItsOwn)
{
    QStringList names = {"Zuia", "Ávila", "ñandú", "Nuñez", "Araba/Álava", "Olite", "Navarra", "álamo", "Albacete",
        "NUÑO", "Ñoño", "Úbeda", "Urkabustaiz", "O'Donnell"};
    std::sort(names.begin(), names.end(), common::spanishLess);
    EXPECT_EQ(names,
        (QStringList{"álamo", "Albacete", "Araba/Álava", "Ávila", "Navarra", "Nuñez", "NUÑO", "ñandú", "Ñoño",
            "O'Donnell", "Olite", "Úbeda", "Urkabustaiz", "Zuia"}));
}

TEST(SpanishOrder, KeysCompareLikeTheNames)
{
    EXPECT_EQ(common::spanishSortKey("Álava"), common::spanishSortKey("ALAVA"));
    EXPECT_LT(common::spanishSortKey("Nu"), common::spanishSortKey("Ña"));
    EXPECT_LT(common::spanishSortKey("Ñz"), common::spanishSortKey("Oa"));
    // In a sort key each ñ takes two characters, so sort keys cannot be matched to a name position
    // by position.
    EXPECT_EQ(common::spanishSortKey("ññññ").size(), 8);
    EXPECT_EQ(common::spanishSortKey(""), "");
    // Exactly one of the two calls must be true: names that differ only in case still have a fixed
    // order, beyond what their keys can tell.
    EXPECT_TRUE(common::spanishLess("abc", "Abc") != common::spanishLess("Abc", "abc")); // a strict order
}

TEST(SpanishOrder, SearchKeysFoldLikeSortKeysOneCharacterForEach)
{
    using common::spanishSearchKey;
    EXPECT_EQ(spanishSearchKey("Araba/Álava"), "ARABA/ALAVA");
    EXPECT_EQ(spanishSearchKey("Nuñez Güeñes ÑANDÚ"), "NUÑEZ GUEÑES ÑANDU");
    // One character in, one character out, even for ñ, unlike the sort key.
    EXPECT_EQ(spanishSearchKey("ñ").size(), 1);
    EXPECT_EQ(spanishSearchKey("01/03/2026 12  A"), "01/03/2026 12  A");
    EXPECT_EQ(spanishSearchKey(""), "");
    // A search of keys: "n" never stands for "ñ", whatever follows it.
    EXPECT_TRUE(spanishSearchKey("AÑO").contains(spanishSearchKey("año")));
    // An Ñ written as N plus a mark would make this search succeed by matching the first half of
    // the letter.
    EXPECT_FALSE(spanishSearchKey("AÑO").contains(spanishSearchKey("an")));
    EXPECT_FALSE(spanishSearchKey("NÚÑEZ").contains(spanishSearchKey("nunez")));
    for (const char* text : {"ÁLAVA", "álava", "Alava"})
        EXPECT_EQ(spanishSearchKey(text), "ALAVA") << text;
}

} // namespace
