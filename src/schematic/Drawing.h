#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The drawing surface of the single-line schematic, without widgets: numbered shapes on
// numbered layers, in world units (x to the right, y downwards). The view (schematic/ui)
// shows it and turns the mouse into its calls; the painter, the ".cad" files and the
// pictures read the same content.
//
// Shapes are numbered from 1 on their layer, in the order they are added; a deleted shape's
// number is not given again. Every shape call addresses layer 1, the drawing; the other
// layers only hold copies (CopyLayer), such as the hidden copy of the one-step undo, and a
// copy keeps the numbers of its shapes, so that copying it back restores them.
namespace schematic {

// The kinds of shape. The numbers are those callers pass to AddShape.
enum ShapeKind : int {
    kRectangle = 1, // points 0 and 1: opposite corners
    kLine = 3, // points 0 and 1: its ends
    kPolyline = 5, // any number of points, open
    kPolygon = 6, // any number of points, closed; filled when it has a fill colour
    kText = 11, // point 0: where it stands (see TextAnchor); drawn in its font, turned by its angle
    kEndMarker = 17, // point 0: the end of a connector; drawn only while the links are shown
    kGroup = 18, // its members; points 0 and 1 are the corners of their box
    kEllipse = 20, // points 0 and 1: the corners of its box
    kDot = 21, // point 0: its centre; a filled disc of its dot size
};

// Whether a number is one of the kinds.
bool isShapeKind(int kind);
// How many points a kind holds: 2, 1, 0 for a group (its box comes from its members), -1
// for any number.
int pointCapacity(int kind);

// Text anchors: where point 0 of a text lies along it. The text is centred vertically on it.
enum TextAnchor : int { kAnchorStart = 0, kAnchorCentre = 1, kAnchorEnd = 2 };

// Line styles.
enum LineStyle : int { kSolid = 0, kDotted = 1, kDashed = 2, kDashDot = 3 };

// Layer flags: 15 shown and editable, 0 hidden. The drawing paints the layers whose flags
// have kLayerShown.
inline constexpr int kLayerShown = 1;
inline constexpr int kLayerShownAndEditable = 15;
inline constexpr int kDrawingLayer = 1;

// Connection points: nine per shape on the box of the shape, k = 3 * column + row, where
// column 0, 1, 2 is the least x, the centre and the greatest x, and the row likewise for y.
inline constexpr int kConnectionPoints = 9;

// The pick radius of NearestConnectionPoint, in pixels of the view: it feels the same at
// every zoom. Converted to world units with the view's scale (viewportSize).
inline constexpr double kPickRadiusPixels = 8.0;

// The size of the pictures of a drawing (ExportBitmap, ExportGif), in pixels.
inline constexpr QSize kPictureSize{787, 439};

// A font: a family, a size in world units (the height of its em) and a style, "N" normal,
// or any of "B" bold, "I" italic, "U" underlined.
struct FontSpec {
    QString family;
    double size = 4;
    QString style = QStringLiteral("N");
    bool operator==(const FontSpec&) const = default;
};

// Handle 0 is the drawing's default font, used by texts that were given none.
inline const FontSpec kDefaultFont{QStringLiteral("Times New Roman"), 3, QStringLiteral("N")};

// A connector end kept on a connection point of another shape.
struct Glue {
    int shape = 0; // 0: not glued
    int point = 0;
    bool operator==(const Glue&) const = default;
};

struct Shape {
    int number = 0;
    int kind = kLine;
    QList<QPointF> points;
    QString name;
    QString text;
    int font = 0;
    int anchor = kAnchorCentre;
    double angle = 0; // degrees, counter-clockwise as seen, of a text
    QRgb lineColour = qRgb(0, 0, 0);
    std::optional<QRgb> fillColour;
    int lineStyle = kSolid;
    double dotSize = 1;
    QList<int> members; // of a group, the first added first
    int owner = -1; // the group that holds it, -1 if none
    quint16 disabledPoints = 0; // bit k: connection point k disabled
    std::array<Glue, 2> glue; // of its first (0) and last (1) point
    bool operator==(const Shape&) const = default;
};

struct Layer {
    QString name;
    int flags = kLayerShownAndEditable;
    std::vector<std::optional<Shape>> shapes; // index = number; index 0 unused
    bool operator==(const Layer&) const = default;
};

struct Grid {
    double spacing = 5;
    QRgb colour = qRgb(0, 0, 255);
    bool visible = false;
    int mode = 0; // 0 off, 1 snap to it, 2 shown
    bool operator==(const Grid&) const = default;
};

struct Window {
    double x1 = 0, y1 = 0, x2 = 200, y2 = 200;
    QRectF rect() const { return QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized(); }
    bool operator==(const Window&) const = default;
};

// Everything a ".cad" file holds.
struct DrawingContent {
    std::map<int, Layer> layers{{kDrawingLayer, Layer{QStringLiteral("Dibujo"), kLayerShownAndEditable, {}}}};
    std::vector<FontSpec> fonts; // handle h is fonts[h - 1]
    Window window;
    Grid grid;
    bool operator==(const DrawingContent&) const = default;
};

struct ConnectionRef {
    int shape = 0;
    int point = 0;
    bool operator==(const ConnectionRef&) const = default;
};

// A call with a shape, point, layer or font that does not exist, or a kind that cannot take
// it, throws errors::AppError with this number and a Spanish description.
inline constexpr int kBadDrawingCall = 380;

class Drawing : public QObject {
    Q_OBJECT
public:
    explicit Drawing(QObject* parent = nullptr);

    // --- View
    void SetWindow(double x1, double y1, double x2, double y2);
    double WindowX1() const { return m_content.window.x1; }
    double WindowY1() const { return m_content.window.y1; }
    double WindowX2() const { return m_content.window.x2; }
    double WindowY2() const { return m_content.window.y2; }
    void SetWindowX1(double v);
    void SetWindowY1(double v);
    void SetWindowX2(double v);
    void SetWindowY2(double v);
    const Window& window() const { return m_content.window; }
    // Shows 1 / (1 + f) of the window about its centre: f = 0.25 shows 80 %, f = -0.5 twice
    // as much. f <= -1 is refused.
    void ZoomBy(double f);
    // The size of what shows the drawing, in pixels; the pick radius follows from it. The
    // view sets it; without a view it is the size of the pictures.
    void setViewportSize(QSize size);
    QSize viewportSize() const { return m_viewport; }
    // Pixels per world unit: the window fitted whole into the viewport, its centre in the
    // middle.
    double scale() const;

    // --- Grid
    void SetGrid(double spacing, QRgb colour);
    bool GridVisible() const { return m_content.grid.visible; }
    void SetGridVisible(bool visible);
    int GridMode() const { return m_content.grid.mode; }
    void SetGridMode(int mode);
    const Grid& grid() const { return m_content.grid; }
    // The grid point nearest to p.
    QPointF nearestGridPoint(QPointF p) const;

    // --- Fonts
    // "Arial, 4, N": family, size in world units (a decimal point or comma), style.
    // Returns its handle, from 1; the same font registered twice gets the same handle.
    int AddFont(const QString& description);
    // The font of a handle; handle 0 (or one that does not exist) is the default font.
    FontSpec font(int handle) const;

    // --- Shapes
    int AddShape(int kind);
    int AddEllipse(double cx, double cy, double rx, double ry);
    int AddDot(double x, double y, double size);
    int AddLine(double x1, double y1, double x2, double y2);
    void DeleteShape(int shape); // a group with its members
    // A copy of a shape (a group with copies of its members) under new numbers, outside any
    // group and glued to nothing; returns its number.
    int Duplicate(int shape);
    int LastShapeNumber() const; // the greatest number in use on the drawing, 0 when empty
    bool exists(int shape) const;
    const Shape& shape(int number) const;
    // The numbers of the drawing's shapes, in order; topLevelOnly leaves out group members.
    QList<int> shapeNumbers(bool topLevelOnly = false) const;
    void ClearLayer(int layer);

    // Points. A rectangle, line or ellipse holds two, a text, dot or end marker one, a
    // polyline or polygon any number: setting the point at PointCount adds it (beyond,
    // the points between take the same place). Setting a point of a group moves the group
    // so that that corner of its box lands there.
    void SetPoint(int shape, int i, double x, double y);
    void SetPointX(int shape, int i, double x);
    void SetPointY(int shape, int i, double y);
    double PointX(int shape, int i) const;
    double PointY(int shape, int i) const;
    int PointCount(int shape) const;
    // The box of a shape: of its points, of its text, or of its members.
    QRectF box(int shape) const;

    // Attributes.
    int ShapeKind(int shape) const;
    QString ShapeName(int shape) const;
    void SetShapeName(int shape, const QString& name);
    QString ShapeText(int shape) const;
    void SetShapeText(int shape, const QString& text);
    int TextFont(int shape) const;
    void SetTextFont(int shape, int handle);
    int GetTextAnchor(int shape) const;
    void SetTextAnchor(int shape, int anchor);
    QRgb LineColour(int shape) const;
    void SetLineColour(int shape, QRgb colour);
    std::optional<QRgb> FillColour(int shape) const;
    void SetFillColour(int shape, std::optional<QRgb> colour);
    int GetLineStyle(int shape) const;
    void SetLineStyle(int shape, int style);

    // Geometry. Turning is counter-clockwise as seen for positive degrees; a rectangle or
    // an ellipse stays upright (its corners turn). A text turns its point and its angle.
    // Mirror axis 0 flips x about cx, axis 1 flips y about cy; a text keeps its angle, so it
    // stays readable. A group moves its members.
    // Glued ends follow every move.
    void MoveBy(int shape, double dx, double dy);
    void Rotate(int shape, double degrees, double cx, double cy);
    void Mirror(int shape, int axis, double cx, double cy);

    // Groups.
    void AddToGroup(int group, int shape);
    QList<int> GroupMembers(int group) const;
    int OwnerGroup(int shape) const;
    // The group that holds a shape through every level, or the shape itself.
    int outermost(int shape) const;

    // Connection points.
    void DisableConnectionPoint(int shape, int k);
    void EnableConnectionPoint(int shape, int k);
    bool connectionPointEnabled(int shape, int k) const;
    double ConnectionPointX(int shape, int k) const;
    double ConnectionPointY(int shape, int k) const;
    QPointF connectionPoint(int shape, int k) const;
    // The enabled connection point nearest to (x, y) within the pick radius, the lower
    // shape number first on a tie. Texts and groups offer none; inside a group only its
    // first member (a symbol's frame carries the symbol's points) and its end markers do.
    // The shapes in `skip` are not looked at.
    std::optional<ConnectionRef> NearestConnectionPoint(double x, double y, const QList<int>& skip = {}) const;
    double pickRadius() const; // in world units
    // Keeps end 0 (first point) or 1 (last point) of a connector on connection point k of
    // a shape, from now on. A shape of 0 unglues the end.
    void GlueEnd(int connector, int end, int shape, int k);

    // Selection, of the drawing's shapes, in the order selected.
    void SelectShape(int shape, bool add);
    void SelectAll(); // every shape outside a group
    void ClearSelection();
    void deselect(int shape);
    const QList<int>& Selection() const { return m_selection; }
    bool isSelected(int shape) const { return m_selection.contains(shape); }
    void DeleteSelection();

    // Layers.
    int AddLayer(const QString& name);
    void DeleteLayer(int layer); // not the drawing
    // Makes layer `to` a copy of the shapes of layer `from`, numbers included.
    void CopyLayer(int from, int to);
    int LayerFlags(int layer) const;
    void SetLayerFlags(int layer, int flags);
    bool layerExists(int layer) const;

    // The link display: glued ends and connection points drawn.
    bool linksShown() const { return m_linksShown; }
    void setLinksShown(bool shown);

    // The whole content, for the painter and the ".cad" files. Replacing it clears the
    // selection.
    const DrawingContent& content() const { return m_content; }
    void replaceContent(DrawingContent content);

Q_SIGNALS:
    void ShapeNumberAdded(int kind, int number);
    void ShapeNumberSelected(int kind, int number);
    // The content changed: the view paints again.
    void changed();
    // The window changed.
    void windowChanged();
    void selectionChanged();

private:
    Layer& drawingLayer();
    const Layer& drawingLayer() const;
    Shape& at(int number);
    const Shape& at(int number) const;
    Layer& layerAt(int layer);
    const Layer& layerAt(int layer) const;
    int newShape(int kind);
    void movePoints(Shape& s, double dx, double dy);
    void transformPoints(int shape, const std::function<QPointF(QPointF)>& f, double turn);
    void refreshGlue();
    void rebuildGlued();
    void touch();

    DrawingContent m_content;
    QList<int> m_selection;
    std::set<int> m_glued; // connectors with a glued end
    QSize m_viewport = kPictureSize;
    bool m_linksShown = false;
};

} // namespace schematic
