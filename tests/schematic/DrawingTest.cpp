#include "schematic/Drawing.h"

#include <gtest/gtest.h>

namespace {

using namespace schematic;

TEST(Drawing, ShapesAreNumberedFromOneInTheOrderAdded)
{
    Drawing d;
    EXPECT_EQ(d.LastShapeNumber(), 0);
    EXPECT_EQ(d.AddShape(kGroup), 1);
    EXPECT_EQ(d.AddLine(0, 0, 1, 1), 2);
    d.DeleteShape(2);
    EXPECT_EQ(d.AddShape(kRectangle), 3);
    EXPECT_EQ(d.LastShapeNumber(), 3);
}

} // namespace
