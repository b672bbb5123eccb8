#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QString>
#include <optional>

namespace zixue::hanziku {

// An affine map from the outline data's box to picture pixels: x' = sx * x + dx, y' = sy * y + dy.
struct Transform {
    double sx = 1.0;
    double sy = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    QPointF map(const QPointF& p) const { return {sx * p.x() + dx, sy * p.y() + dy}; }
    // Make Me a Hanzi's 1024 box (y up, baseline at 900) onto the 250 x 250 picture.
    static Transform makeMeAHanzi(int size = 250);
    // this after first: first.then(second) maps p to second.map(first.map(p)).
    Transform then(const Transform& second) const;
};

// Flattens an SVG path of absolute M, L, Q, C and Z commands to one closed polygon in picture
// coordinates; curves are subdivided until they stay within `tolerance` pixels of the chords.
// Nothing (and the reason) for any other command or a malformed number.
std::optional<QList<QPointF>> flattenPath(const QString& path, const Transform& transform, double tolerance = 0.5,
                                          QString* error = nullptr);

// Douglas-Peucker on an open polyline (both ends kept).
QList<QPointF> simplifyPolyline(const QList<QPointF>& points, double tolerance);
// Douglas-Peucker on a closed ring (the first point is not repeated at the end).
QList<QPointF> simplifyRing(const QList<QPointF>& ring, double tolerance);

// Rounds to whole pixels and drops repeated points.
QList<QPoint> toPixels(const QList<QPointF>& points);

// The outline of one stroke as the record stores it: flattened, simplified, whole pixels.
std::optional<QList<QPoint>> strokeOutline(const QString& path, const Transform& transform, QString* error = nullptr);

// Maps a median (list of points in the data's box) to picture coordinates.
QList<QPointF> mapMedian(const QList<QPointF>& median, const Transform& transform);

} // namespace zixue::hanziku
