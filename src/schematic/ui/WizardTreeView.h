#pragma once

#include "schematic/WizardModel.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace schematic {

// The wizard's tree area: the boxes of Redistribuir at 15 twips to the pixel (the rows
// centred across the area), each showing its element's picture on white, or on its level's
// grey when selected.
//
// A click on a box selects it (a click beside every box changes nothing); a double click
// selects it and asks for its texts. From the keyboard, Left and Right move the selection
// along its level's row, Up to the parent, Down to the first child (with nothing selected,
// any arrow selects the first level-1 element), and Enter asks for the selected element's
// texts.
class WizardTreeView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kTwipsPerPixel = 15;

    explicit WizardTreeView(WizardModel& model, QWidget* parent = nullptr);

    // The boxes as painted, their rectangles in pixels of this widget.
    std::vector<ElementBox> boxes() const;
    // The box of an element in pixels; null when it has none.
    QRect boxRect(const ElementPath& path) const;
    // The element whose box holds a point of the widget.
    std::optional<ElementPath> elementAt(QPoint point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The user changed the selection.
    void selectionChanged();
    // The user asked for the texts of an element (double click or Enter).
    void textsRequested(const schematic::ElementPath& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectFromKeyboard(int key);

    WizardModel& m_model;
};

} // namespace schematic
