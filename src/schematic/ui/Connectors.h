#pragma once

#include "schematic/Drawing.h"

#include <QList>
#include <QObject>
#include <QPointF>

#include <optional>

namespace schematic {

class DrawingView;
class FontTable;

// The editor's connectors between the symbols' connection points: straight ones (two
// clicks; the end element is lined up with the start) and angled ones (the points clicked,
// made orthogonal, entering the end element on its axis), with the blue snap marker that
// follows the pointer onto the nearest connection point.
//
// An angled connector is one polyline: its point 0 on the connection point under the marker
// at the first click, then the points clicked after it, made orthogonal, and two last points
// that enter the end element on its axis (along its input wire); it is grouped with an end
// marker at each end. The surface's polyline tool shows it while it is drawn; the polyline
// the tool makes at the double click gives way to it.
class Connectors : public QObject {
    Q_OBJECT
public:
    Connectors(Drawing& drawing, DrawingView& view, FontTable& fonts, QObject* parent = nullptr);

    enum State { Idle = 0, WaitingFirstClick = 1, FirstEndFixed = 2 };
    int ConnectorState() const { return m_state; }
    bool Angled() const { return m_angled; }
    int SnapShape() const { return m_snap ? m_snap->shape : 0; }
    int SnapPoint() const { return m_snap ? m_snap->point : 0; }
    int SnapMarker() const { return m_marker; }
    int ConnectorLine() const { return m_line; }
    const QList<QPointF>& clickedPoints() const { return m_clicked; }

    // The most points an angled connector records: ten segments.
    static constexpr int kMaxPoints = 11;

    void startStraight();
    void startAngled();
    // Drops a connector in progress, its marker and provisional line (Escape).
    void cancel();

    // The surface's events, forwarded by the editor while no element is being placed. A
    // double click with no connector in progress on the newest shape the user drew (not a
    // text) gives it a text label to type.
    void WorldMouseMove(double x, double y);
    void Click(double x, double y);
    void DblClick();

private:
    void moveMarker(QPointF at);
    void deleteMarker();
    void finishStraight();
    void finishAngled();
    void labelNewest();

    Drawing& m_drawing;
    DrawingView& m_view;
    FontTable& m_fonts;
    bool m_addingOwn = false; // the marker, the provisional line and the connectors made here
    int m_surfacePolyline = 0; // the one the surface's polyline tool made while angled
    QPointF m_lastClick;
    int m_state = Idle;
    bool m_angled = false;
    std::optional<ConnectionRef> m_snap;
    std::optional<ConnectionRef> m_start;
    int m_marker = 0;
    int m_line = 0;
    QList<QPointF> m_clicked;
    int m_newest = 0; // the newest shape the user drew
};

} // namespace schematic
