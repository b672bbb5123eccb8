#pragma once

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <vector>

namespace zixue::hanziku {

constexpr int kPictureSize = 250;

// One sweep of a stroke record: a rectangle and its direction, 1 right, 2 down, 3 up, 4 left.
struct SweepBox {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int direction = 1;

    bool operator==(const SweepBox&) const = default;
};

// The pixels a stroke's outline turns black on the painter's mask: polygon edge included,
// interior by the even-odd rule, clipped to the picture and without its one-pixel frame (the
// mask's frame is black whatever the outline, so it is no part of the stroke).
class StrokeMask
{
public:
    StrokeMask() = default;
    explicit StrokeMask(const QList<QPoint>& outline);

    QRect bounds() const { return m_bounds; }
    bool at(int x, int y) const
    {
        return m_bounds.contains(x, y) && m_bits[size_t((y - m_bounds.top()) * m_bounds.width() + x - m_bounds.left())];
    }
    int count() const { return m_count; }

private:
    QRect m_bounds;
    std::vector<unsigned char> m_bits;
    int m_count = 0;
};

// One straight run of a median: its points (picture coordinates) and dominant direction.
struct MedianRun {
    QList<QPointF> points;
    int direction = 1;
};

// The direction code of a move: right 1, down 2, up 3, left 4 (y grows downwards).
int dominantDirection(const QPointF& delta);
// Splits a median into straight runs: corners kept by Douglas-Peucker within `tolerance` pixels,
// then neighbouring segments of the same direction joined.
QList<MedianRun> medianRuns(const QList<QPointF>& median, double tolerance = 3.0);

// For each pixel of the mask in row order, the step of the reveal in which the sweeps first
// uncover it (the painter's loop order), or -1 when no sweep does.
std::vector<int> revealTimes(const StrokeMask& mask, const QList<SweepBox>& sweeps);

// Spearman rank correlation between the reveal step of each pixel and the position along the
// median of the median point nearest to it. NaN when fewer than two pixels or no spread.
double revealCorrelation(const StrokeMask& mask, const QList<SweepBox>& sweeps, const QList<QPointF>& median);

struct StrokeSweeps {
    QList<SweepBox> sweeps;
    int filled = 0;       // pixels of the mask
    int covered = 0;      // pixels the sweeps uncover
    int coveringSweeps = 0; // sweeps added because the runs left pixels out
    double correlation = 0.0;
};

// The sweeps of a stroke: one per median run, its rectangle the bounds of the mask pixels
// nearest to that run; a covering sweep is added for any pixel left out.
StrokeSweeps makeSweeps(const StrokeMask& mask, const QList<QPointF>& median);

// The record text: "x,y;x,y;...}x1,y1,x2,y2,d;...".
QString formatRecord(const QList<QPoint>& outline, const QList<SweepBox>& sweeps);

} // namespace zixue::hanziku
