/*
 * Keeps one earlier state of the drawing as a layer inside the drawing itself, so undoing is the
 * same layer copy in the opposite direction.
 */
#include "UndoCopy.h"

namespace schematic {

void UndoCopy::take()
{
    discard();
    const int layer = m_drawing.AddLayer(QStringLiteral("patras"));
    m_drawing.CopyLayer(kDrawingLayer, layer);
    m_drawing.SetLayerFlags(layer, 0);
    m_layer = layer;
}

bool UndoCopy::restore()
{
    // Also false when the remembered layer no longer exists in the drawing.
    if (!available())
        return false;
    m_drawing.CopyLayer(m_layer, kDrawingLayer);
    discard();
    m_drawing.SetLayerFlags(kDrawingLayer, kLayerShownAndEditable);
    return true;
}

void UndoCopy::discard()
{
    if (available())
        m_drawing.DeleteLayer(m_layer);
    m_layer = 0;
}

} // namespace schematic
