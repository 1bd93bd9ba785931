#pragma once

#include "Drawing.h"

// The editor's one-step undo. Before a change the drawing layer is copied onto a hidden layer
// of its own, named "patras"; undoing copies it back onto the drawing layer and drops it.
// Only the last copy is kept, so only one step can be undone.
namespace schematic {

class UndoCopy {
public:
    explicit UndoCopy(Drawing& drawing) : m_drawing(drawing) { }
    UndoCopy(const UndoCopy&) = delete;
    UndoCopy& operator=(const UndoCopy&) = delete;

    // Takes the copy of the drawing as it is now, in place of the one kept before.
    void take();
    // Puts the copy back (the drawing layer shown and editable again) and drops it. False,
    // changing nothing, when there is no copy.
    bool restore();
    // Drops the copy, if any, leaving the drawing layer as it is.
    void discard();
    // Forgets the copy without touching the drawing: its content was replaced (a file was
    // loaded) and the layers it has now are not this copy's.
    void forget() { m_layer = 0; }

    bool available() const { return m_layer != 0 && m_drawing.layerExists(m_layer); }
    // The hidden layer that holds the copy; 0 when there is none.
    int layer() const { return available() ? m_layer : 0; }

private:
    Drawing& m_drawing;
    int m_layer = 0;
};

} // namespace schematic
