/*
 * Checks that Arial, Times New Roman and Courier New are replaced by their Liberation counterparts
 * despite differences in case or outer blanks, while other names, even Arial Narrow, and an empty
 * one come back unchanged.
 */
#include "common/FontFamilies.h"

#include <gtest/gtest.h>

TEST(FontFamilies, TheOfficeFamiliesAreDrawnInTheirMetricTwinsAndOthersAsTheyAre)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Liberation Sans"},
        {"ARIAL", "Liberation Sans"},
        {" Arial ", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Arial Narrow", "Arial Narrow"},
        {"", ""},
    };
    for (const auto& [named, drawn] : cases)
        EXPECT_EQ(common::drawnFontFamily(QString::fromUtf8(named)), QString::fromUtf8(drawn)) << named;
}
