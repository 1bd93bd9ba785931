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
    EXPECT_EQ(common::spanishSortKey("ññññ").size(), 8);
    EXPECT_EQ(common::spanishSortKey(""), "");
    EXPECT_TRUE(common::spanishLess("abc", "Abc") != common::spanishLess("Abc", "abc")); // a strict order
}

} // namespace
