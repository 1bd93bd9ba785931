// The editor's one-step undo, on a drawing without a window.

#include "schematic/UndoCopy.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace schematic;

const Layer& drawingLayer(const Drawing& d)
{
    return d.content().layers.at(kDrawingLayer);
}

// The shapes a layer holds, each with its number (a number once given is not given again, so
// the layer may keep room for more).
std::vector<Shape> shapesOf(const Layer& layer)
{
    std::vector<Shape> out;
    for (const std::optional<Shape>& s : layer.shapes)
        if (s)
            out.push_back(*s);
    return out;
}

TEST(UndoCopyTest, OneStepBackToTheDrawingAsItWasWhenTheCopyWasTaken)
{
    Drawing d;
    UndoCopy undo(d);
    d.AddLine(0, 0, 10, 10);
    const int kept = d.AddLine(0, 10, 10, 0);
    const Layer before = drawingLayer(d);

    undo.take();
    ASSERT_TRUE(undo.available());
    ASSERT_NE(undo.layer(), 0);
    EXPECT_EQ(d.content().layers.at(undo.layer()).name, "patras");
    EXPECT_EQ(d.LayerFlags(undo.layer()), 0) << "hidden";
    EXPECT_EQ(d.content().layers.at(undo.layer()).shapes, before.shapes);

    d.DeleteShape(kept);
    d.AddLine(5, 5, 50, 50);
    d.SetLayerFlags(kDrawingLayer, kLayerShown);
    EXPECT_TRUE(undo.restore());
    EXPECT_EQ(shapesOf(drawingLayer(d)), shapesOf(before)) << "numbers included";
    EXPECT_EQ(d.AddLine(1, 1, 2, 2), 4) << "the numbers given since stay given";
    EXPECT_EQ(d.LayerFlags(kDrawingLayer), kLayerShownAndEditable);
    EXPECT_EQ(d.content().layers.size(), 1u) << "the copy is dropped";
    EXPECT_FALSE(undo.available());
    EXPECT_EQ(undo.layer(), 0);

    // Only one step: a second undo changes nothing.
    const Layer after = drawingLayer(d);
    EXPECT_FALSE(undo.restore());
    EXPECT_EQ(drawingLayer(d), after);
}

TEST(UndoCopyTest, ANewCopyReplacesTheOldOneAndOnlyTheLastStepIsUndone)
{
    Drawing d;
    UndoCopy undo(d);
    d.AddLine(0, 0, 10, 10);
    undo.take();
    d.AddLine(0, 10, 10, 0);
    const Layer second = drawingLayer(d);
    undo.take();
    EXPECT_EQ(d.content().layers.size(), 2u) << "one copy, not two";
    d.ClearLayer(kDrawingLayer);

    EXPECT_TRUE(undo.restore());
    EXPECT_EQ(shapesOf(drawingLayer(d)), shapesOf(second));
    EXPECT_FALSE(undo.restore());
    EXPECT_EQ(shapesOf(drawingLayer(d)), shapesOf(second));
}

TEST(UndoCopyTest, NothingToUndoWhenEmptyDroppedOrForgotten)
{
    Drawing d;
    UndoCopy undo(d);
    d.AddLine(0, 0, 10, 10);
    const Layer drawn = drawingLayer(d);
    EXPECT_FALSE(undo.available());
    EXPECT_EQ(undo.layer(), 0);
    EXPECT_FALSE(undo.restore());
    EXPECT_EQ(drawingLayer(d), drawn);

    undo.take();
    undo.discard();
    EXPECT_EQ(d.content().layers.size(), 1u);
    EXPECT_FALSE(undo.restore());

    // The drawing's content replaced (a file loaded): the copy's layer number now means nothing.
    undo.take();
    DrawingContent loaded;
    loaded.layers[kDrawingLayer].shapes.resize(1);
    d.replaceContent(loaded);
    EXPECT_FALSE(undo.available());
    EXPECT_FALSE(undo.restore());

    // A loaded drawing that happens to have a layer under the old number is not the copy.
    undo.take();
    const int number = undo.layer();
    DrawingContent withLayer = d.content();
    undo.forget();
    d.replaceContent(withLayer);
    EXPECT_TRUE(d.layerExists(number));
    EXPECT_FALSE(undo.available());
    EXPECT_FALSE(undo.restore());
    EXPECT_TRUE(d.layerExists(number)) << "forgotten, not deleted";
}

} // namespace
