/*
 * Turns one stroke's outline into a pixel mask and a list of rectangular sweeps that reveal it,
 * and measures how well their reveal order follows the stroke's median. StrokeMask rasterises the
 * outline, and medianRuns splits the simplified median into runs of one dominant direction.
 * makeSweeps gives each mask pixel to its nearest run, makes one sweep per run's pixel box, adds
 * one covering sweep for anything still hidden, and scores the result. revealTimes replays the
 * sweeps in list order to number pixels by when they first show, and correlationOf compares that
 * order with each pixel's arc-length position along the median. formatRecord writes the outline
 * and sweeps as a stroke record.
 */
#include "sweeps.h"

#include "outline.h"
#include "strokes/stroke_record.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numeric>

namespace zixue::hanziku {

namespace {

// Squared distance from p to segment ab, using the foot of the perpendicular clamped to the
// segment; a zero-length segment measures to a. along receives the distance from a to that foot.
// Example: p (3, 4) with a (0, 0) and b (10, 0) gives t 0.3, along 3 and a squared distance of 16.
double segmentDistance2(const QPointF& p, const QPointF& a, const QPointF& b, double* along = nullptr)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
    if (along)
        *along = t * std::sqrt(len2);
    const QPointF d = p - (a + t * ab);
    return QPointF::dotProduct(d, d);
}

// A one-point line measures to that point; an empty line returns the largest double.
double polylineDistance2(const QPointF& p, const QList<QPointF>& line)
{
    if (line.size() == 1) {
        const QPointF d = p - line[0];
        return QPointF::dotProduct(d, d);
    }
    double best = std::numeric_limits<double>::max();
    for (qsizetype i = 1; i < line.size(); ++i)
        best = std::min(best, segmentDistance2(p, line[i - 1], line[i]));
    return best;
}

// Arc-length position of the point of the polyline nearest to p.
double positionAlong(const QPointF& p, const QList<QPointF>& line)
{
    // Strict < keeps the first segment when two are equally near. walked is the arc length up to
    // the start of segment i, so the result runs from 0 to the line's length.
    double best = std::numeric_limits<double>::max(), position = 0.0, walked = 0.0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        double along = 0.0;
        const double d = segmentDistance2(p, line[i - 1], line[i], &along);
        if (d < best) {
            best = d;
            position = walked + along;
        }
        const QPointF step = line[i] - line[i - 1];
        walked += std::sqrt(QPointF::dotProduct(step, step));
    }
    return position;
}

// Zero-based ranks, with tied values given their mean rank. Example: values {5, 3, 5} sort to
// indices 1, 0, 2, so 3 gets rank 0 and both 5s get (1 + 2) / 2 = 1.5.
std::vector<double> ranks(const std::vector<double>& values)
{
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> out(values.size());
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]])
            ++j;
        const double rank = (double(i) + double(j)) / 2.0;
        for (size_t k = i; k <= j; ++k)
            out[order[k]] = rank;
        i = j + 1;
    }
    return out;
}

// Pearson correlation of two samples of equal length; applied to ranks, it gives the rank
// correlation that correlationOf needs.
double pearson(const std::vector<double>& a, const std::vector<double>& b)
{
    const double n = double(a.size());
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / n;
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // A constant sample has no spread and gives NaN instead of a division by zero.
    if (saa <= 0 || sbb <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    return sab / std::sqrt(saa * sbb);
}

// The rectangle a sweep must have so that it uncovers exactly the box `r` (directions 3 and 4
// leave their first row or column out).
SweepBox sweepFor(const QRect& r, int direction)
{
    // Example: r with top 10 and direction 3 gives y1 = 9; revealTimes then stops at row 9 + 1 =
    // 10, so row 10 is still uncovered.
    SweepBox s{r.left(), r.top(), r.right(), r.bottom(), direction};
    if (direction == 3)
        s.y1 -= 1;
    if (direction == 4)
        s.x1 -= 1;
    return s;
}

} // namespace

StrokeMask::StrokeMask(const QList<QPoint>& outline)
{
    // inner leaves out a one-pixel border, so no pixel on the picture's edge is part of the mask;
    // an outline lying wholly outside inner leaves the mask empty.
    const QRect inner(1, 1, kPictureSize - 2, kPictureSize - 2);
    const QRect box = QPolygon(outline).boundingRect().intersected(inner);
    if (box.isEmpty())
        return;
    // Drawn the way the painter draws its mask, on a canvas the size of the picture.
    static thread_local QImage canvas(kPictureSize, kPictureSize, QImage::Format_RGB32);
    // The canvas is shared per thread and reused. Only box grown by one pixel is whitened, which
    // is enough because only pixels inside box are read back.
    QPainter p(&canvas);
    p.fillRect(box.adjusted(-1, -1, 1, 1), Qt::white);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A pen of width 0 also draws the outline's own edge pixels, along with the odd-even fill.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon(outline), Qt::OddEvenFill);
    p.end();

    // The first scan finds the tight bounds of the dark pixels. The second stores them as 1 bytes
    // in a row-major array over those bounds, of size used.width × used.height.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = box.left(); x <= box.right(); ++x)
            if (qGray(line[x]) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    // If nothing within box is dark, a null rectangle is stored as the bounds and no bits are
    // kept.
    const QRect used = left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
    m_bounds = used;
    if (used.isEmpty())
        return;
    m_bits.assign(size_t(used.width() * used.height()), 0);
    for (int y = used.top(); y <= used.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = used.left(); x <= used.right(); ++x)
            if (qGray(line[x]) < 128) {
                m_bits[size_t((y - used.top()) * used.width() + x - used.left())] = 1;
                ++m_count;
            }
    }
}

// Direction codes are 1 for increasing x, 4 for decreasing x, 2 for increasing y and 3 for
// decreasing y. Equal magnitudes count as horizontal, and a zero delta gives 1.
int dominantDirection(const QPointF& delta)
{
    if (std::abs(delta.x()) >= std::abs(delta.y()))
        return delta.x() >= 0 ? 1 : 4;
    return delta.y() > 0 ? 2 : 3;
}

QList<MedianRun> medianRuns(const QList<QPointF>& median, double tolerance)
{
    QList<MedianRun> runs;
    if (median.isEmpty())
        return runs;
    // Corners are the points left after simplifying with tolerance; a median that collapses to one
    // point becomes one run in direction 1.
    const QList<QPointF> corners = simplifyPolyline(median, tolerance);
    if (corners.size() == 1)
        return {MedianRun{corners, 1}};
    // Consecutive segments with the same direction share a run. Example: corners (0,0), (10,1),
    // (20,3), (21,30) give a direction-1 run of three points and a direction-2 run from (20,3) to
    // (21,30).
    for (qsizetype i = 1; i < corners.size(); ++i) {
        const int d = dominantDirection(corners[i] - corners[i - 1]);
        if (!runs.isEmpty() && runs.last().direction == d)
            runs.last().points.append(corners[i]);
        else
            runs.append(MedianRun{{corners[i - 1], corners[i]}, d});
    }
    return runs;
}

std::vector<int> revealTimes(const StrokeMask& mask, const QList<SweepBox>& sweeps)
{
    const QRect b = mask.bounds();
    // One entry per pixel of the mask's bounds, with -1 for pixels not yet shown.
    std::vector<int> times(size_t(std::max(0, b.width() * b.height())), -1);
    int step = 0;
    // Only mask pixels get a time, and only when first reached, so times run 0, 1, 2, … in reveal
    // order with no repeats, and an earlier sweep wins over a later one.
    auto visit = [&](int x, int y) {
        if (!mask.at(x, y))
            return;
        int& t = times[size_t((y - b.top()) * b.width() + x - b.left())];
        if (t < 0)
            t = step++;
    };
    for (const SweepBox& s : sweeps) {
        // Only the part of the rectangle over the mask can uncover anything.
        const int x1 = std::max(s.x1, b.left()), x2 = std::min(s.x2, b.right());
        const int y1 = std::max(s.y1, b.top()), y2 = std::min(s.y2, b.bottom());
        // Visiting order: 1 goes column by column with increasing x, each column with increasing
        // y; 2 goes row by row with increasing y; 3 goes through rows with decreasing y, ending at
        // the row after s.y1; 4 goes through columns with decreasing x, ending at the column after
        // s.x1. Any other direction code reveals nothing.
        switch (s.direction) {
        case 1:
            for (int x = x1; x <= x2; ++x)
                for (int y = y1; y <= y2; ++y)
                    visit(x, y);
            break;
        case 2:
            for (int y = y1; y <= y2; ++y)
                for (int x = x1; x <= x2; ++x)
                    visit(x, y);
            break;
        case 3:
            for (int y = y2; y >= std::max(y1, s.y1 + 1); --y)
                for (int x = x1; x <= x2; ++x)
                    visit(x, y);
            break;
        case 4:
            for (int x = x2; x >= std::max(x1, s.x1 + 1); --x)
                for (int y = y1; y <= y2; ++y)
                    visit(x, y);
            break;
        default:
            break;
        }
    }
    return times;
}

namespace {

double correlationOf(const StrokeMask& mask, const std::vector<int>& times, const QList<QPointF>& median)
{
    const QRect b = mask.bounds();
    // Reveal steps are distinct whole numbers, so they are their own ranks.
    std::vector<double> when, where;
    // Pixels are taken only where a time exists, in the same row-major walk as the array built by
    // revealTimes.
    for (int y = b.top(); y <= b.bottom(); ++y)
        for (int x = b.left(); x <= b.right(); ++x) {
            const int t = times[size_t((y - b.top()) * b.width() + x - b.left())];
            if (t < 0)
                continue;
            when.push_back(t);
            where.push_back(median.size() > 1 ? positionAlong(QPointF(x, y), median) : 0.0);
        }
    // Fewer than two shown pixels cannot be correlated. A one-point median also gives NaN, because
    // every position is 0 and pearson sees no spread.
    if (when.size() < 2)
        return std::numeric_limits<double>::quiet_NaN();
    // Near 1 when pixels are shown in the order they lie along the median, and near -1 when they
    // are shown backwards.
    return pearson(when, ranks(where));
}

} // namespace

double revealCorrelation(const StrokeMask& mask, const QList<SweepBox>& sweeps, const QList<QPointF>& median)
{
    return correlationOf(mask, revealTimes(mask, sweeps), median);
}

StrokeSweeps makeSweeps(const StrokeMask& mask, const QList<QPointF>& median)
{
    StrokeSweeps out;
    // filled is the mask's pixel count and covered is the number of pixels the sweeps reveal;
    // callers compare the two.
    out.filled = mask.count();
    if (mask.count() == 0)
        return out;
    const QList<MedianRun> runs = medianRuns(median);
    const QRect b = mask.bounds();

    // Each pixel goes to its nearest run; each run's sweep bounds its pixels.
    struct Box {
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    };
    std::vector<Box> boxes(size_t(runs.size()));
    for (int y = b.top(); y <= b.bottom(); ++y)
        for (int x = b.left(); x <= b.right(); ++x) {
            if (!mask.at(x, y) || runs.isEmpty())
                continue;
            // A pixel at equal distance from two runs goes to the earlier run.
            size_t nearest = 0;
            double best = std::numeric_limits<double>::max();
            for (qsizetype r = 0; r < runs.size(); ++r) {
                const double d = polylineDistance2(QPointF(x, y), runs[r].points);
                if (d < best) {
                    best = d;
                    nearest = size_t(r);
                }
            }
            Box& box = boxes[nearest];
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    // A run that received no pixels gets no sweep, so sweep i need not belong to run i.
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const Box& box = boxes[size_t(r)];
        if (box.left <= box.right)
            out.sweeps.append(sweepFor(QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom)), runs[r].direction));
    }

    std::vector<int> times = revealTimes(mask, out.sweeps);
    // missing is the bounding rectangle of every hidden mask pixel, so the extra sweep may also
    // pass over shown pixels, which keep their earlier times. With no runs at all, every pixel is
    // hidden and this one direction-1 sweep covers the whole mask.
    QRect missing;
    for (int y = b.top(); y <= b.bottom(); ++y)
        for (int x = b.left(); x <= b.right(); ++x)
            if (mask.at(x, y) && times[size_t((y - b.top()) * b.width() + x - b.left())] < 0)
                missing |= QRect(x, y, 1, 1);
    if (!missing.isEmpty()) {
        out.sweeps.append(sweepFor(missing, runs.isEmpty() ? 1 : runs.last().direction));
        ++out.coveringSweeps;
        // The sweeps are replayed with the added sweep last, so covered and the correlation
        // include it.
        times = revealTimes(mask, out.sweeps);
    }
    out.covered = int(std::count_if(times.begin(), times.end(), [](int t) { return t >= 0; }));
    out.correlation = correlationOf(mask, times, median);
    return out;
}

QString formatRecord(const QList<QPoint>& outline, const QList<SweepBox>& sweeps)
{
    StrokeRecord record;
    record.outline = outline;
    for (const SweepBox& s : sweeps)
        record.sweeps.append(Sweep{s.x1, s.y1, s.x2, s.y2, QString::number(s.direction)});
    return formatStrokeRecord(record);
}

} // namespace zixue::hanziku
