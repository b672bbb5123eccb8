/*
 * A drawn stroke is compared with a median by resampling both to 33 evenly spaced points. The
 * comparison measures the distances between their ends, the direction agreement and length along
 * four quarter chords, and the discrete Fréchet distance, and every limit from Tolerances that is
 * crossed adds a readable failure. judgeStroke compares the drawing with the expected stroke, and
 * also quickly checks every other stroke to find the closest one it fits. It refuses a match when
 * that other stroke is closer by more than closerBy. The parsers turn "x,y;x,y" rows into
 * polylines.
 */
#include "practice/stroke_matcher.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <vector>

namespace zixue::practice {

namespace {

// Both curves are compared at this many evenly spaced points: enough for hooks and turns, few
// enough that a comparison stays far below a millisecond.
constexpr int kSamples = 33;
// 33 samples make 32 gaps, so each quarter spans 8 of them: sample indices 0, 8, 16, 24 and 32.
constexpr int kQuarters = 4;

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Length-weighted agreement of the headings of matching quarters: a reversed stroke scores -1
// however short it is, and a little jitter barely moves the score.
double directionAgreement(const Polyline& a, const Polyline& b)
{
    // Summing dot products and norm products over all quarters weights each quarter by its length.
    // If every quarter vector in one curve has zero length, the score is 0.
    double dot = 0;
    double norms = 0;
    const int step = (kSamples - 1) / kQuarters;
    for (int q = 0; q < kQuarters; ++q) {
        const QPointF va = a[(q + 1) * step] - a[q * step];
        const QPointF vb = b[(q + 1) * step] - b[q * step];
        dot += va.x() * vb.x() + va.y() * vb.y();
        norms += std::hypot(va.x(), va.y()) * std::hypot(vb.x(), vb.y());
    }
    return norms > 0 ? dot / norms : 0.0;
}

// Length along the quarters' chords: a trembling hand's zigzag adds to the path but not to this.
double chordLength(const Polyline& resampled)
{
    double length = 0;
    const int step = (kSamples - 1) / kQuarters;
    for (int q = 0; q < kQuarters; ++q)
        length += distance(resampled[(q + 1) * step], resampled[q * step]);
    return length;
}

// Whole pixels for failure texts.
QString pixels(double value)
{
    return QString::number(value, 'f', 0);
}

} // namespace

std::optional<Polyline> parseMedian(const QString& text)
{
    Polyline line;
    // Empty pieces, such as a trailing ";", are skipped. Each remaining piece must be exactly two
    // finite numbers: "10,20;30,40" gives two points, while "10,20,5" or "10,x" fails the whole
    // row.
    for (const QString& point : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList xy = point.split(QLatin1Char(','));
        bool okX = false;
        bool okY = false;
        const double x = xy.value(0).trimmed().toDouble(&okX);
        const double y = xy.value(1).trimmed().toDouble(&okY);
        if (xy.size() != 2 || !okX || !okY || !std::isfinite(x) || !std::isfinite(y))
            return std::nullopt;
        line.append({x, y});
    }
    // A text with no points is rejected, so every parsed median has at least one point.
    if (line.isEmpty())
        return std::nullopt;
    return line;
}

double polylineLength(const Polyline& line)
{
    double length = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        length += distance(line[i - 1], line[i]);
    return length;
}

Polyline resample(const Polyline& line, int count)
{
    Polyline out;
    // With a non-empty line and count of two or more, the result always has exactly count points,
    // with both ends kept exactly.
    if (line.isEmpty() || count < 2)
        return out;
    out.reserve(count);
    const double total = polylineLength(line);
    // A line of zero length, such as a single point, becomes count copies of its first point.
    if (total <= 0) {
        for (int i = 0; i < count; ++i)
            out.append(line.first());
        return out;
    }
    // Example: (0,0)-(10,0) with count 3 gives a spacing of 5 and the points (0,0), (5,0) and
    // (10,0).
    const double spacing = total / (count - 1);
    out.append(line.first());
    // walked is in fact the length up to line[segment - 1], the start of the current piece.
    double walked = 0; // along the line up to line[segment]
    qsizetype segment = 1;
    for (int i = 1; i < count - 1; ++i) {
        const double target = spacing * i;
        // segment never passes the last index, and clamping f absorbs rounding, so the final
        // points never overshoot the line's end.
        while (segment < line.size() - 1 && walked + distance(line[segment - 1], line[segment]) < target) {
            walked += distance(line[segment - 1], line[segment]);
            ++segment;
        }
        const double piece = distance(line[segment - 1], line[segment]);
        const double f = piece > 0 ? std::clamp((target - walked) / piece, 0.0, 1.0) : 0.0;
        out.append(line[segment - 1] + (line[segment] - line[segment - 1]) * f);
    }
    out.append(line.last());
    return out;
}

double discreteFrechet(const Polyline& a, const Polyline& b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0;
    // Each cell keeps the smallest, over all monotone pairings of a[0..i] with b[0..j], of the
    // largest pair distance. It takes the larger of the current distance and the best of its three
    // predecessors.
    const qsizetype m = b.size();
    // One row at a time: the coupling distance of a[0..i] with b[0..j].
    std::vector<double> previous(static_cast<std::size_t>(m)), current(static_cast<std::size_t>(m));
    for (qsizetype i = 0; i < a.size(); ++i) {
        for (qsizetype j = 0; j < m; ++j) {
            const double d = distance(a[i], b[j]);
            double reach;
            if (i == 0 && j == 0)
                reach = d;
            else if (i == 0)
                reach = std::max(current[std::size_t(j - 1)], d);
            else if (j == 0)
                reach = std::max(previous[0], d);
            else
                reach = std::max(std::min({previous[std::size_t(j)], previous[std::size_t(j - 1)],
                                           current[std::size_t(j - 1)]}),
                                 d);
            current[std::size_t(j)] = reach;
        }
        // After the swap, previous holds the row just finished; after the last row it holds the
        // answer in its final cell.
        std::swap(previous, current);
    }
    return previous[std::size_t(m - 1)];
}

namespace {

// Both curves already resampled. A quick comparison stops at ends that are out of reach: it is
// only asked whether the stroke could be another one.
StrokeComparison compareSampled(const Polyline& m, const Polyline& d, const Tolerances& t, bool quick)
{
    StrokeComparison c;
    c.startDistance = distance(d.first(), m.first());
    c.endDistance = distance(d.last(), m.last());
    // A quick comparison leaves the length, direction and Fréchet fields at their defaults, and
    // its one failure keeps the stroke from being chosen as a resemblance.
    if (quick && (c.startDistance > t.ends || c.endDistance > t.ends)) {
        c.failures.append(QStringLiteral("ends out of reach"));
        return c;
    }
    c.medianLength = chordLength(m);
    c.drawnLength = chordLength(d);
    c.direction = directionAgreement(d, m);
    c.frechet = discreteFrechet(d, m);

    if (c.startDistance > t.ends)
        c.failures.append(QStringLiteral("starts %1 px from the stroke's start (at most %2)")
                              .arg(pixels(c.startDistance), pixels(t.ends)));
    if (c.endDistance > t.ends)
        c.failures.append(QStringLiteral("ends %1 px from the stroke's end (at most %2)")
                              .arg(pixels(c.endDistance), pixels(t.ends)));
    if (c.direction < t.direction)
        c.failures.append(c.direction < 0 ? QStringLiteral("wrong direction") : QStringLiteral("heads elsewhere"));
    if (c.frechet > t.frechet)
        c.failures.append(QStringLiteral("shape or place differs by %1 px (at most %2)")
                              .arg(pixels(c.frechet), pixels(t.frechet)));
    // The drawn chord length must lie between shortest × median − lengthSlack and longest × median
    // + lengthSlack; outside that range only one of the two length failures is added.
    if (c.drawnLength < t.shortest * c.medianLength - t.lengthSlack)
        c.failures.append(QStringLiteral("too short (%1 of %2 px)").arg(pixels(c.drawnLength), pixels(c.medianLength)));
    else if (c.drawnLength > t.longest * c.medianLength + t.lengthSlack)
        c.failures.append(QStringLiteral("too long (%1 of %2 px)").arg(pixels(c.drawnLength), pixels(c.medianLength)));
    return c;
}

} // namespace

StrokeComparison compareStroke(const Polyline& median, const Polyline& drawn, const Tolerances& t)
{
    if (median.isEmpty() || drawn.isEmpty()) {
        StrokeComparison c;
        c.failures.append(QStringLiteral("nothing to compare"));
        return c;
    }
    // Both inputs are non-empty here, so each resampled curve has all 33 points that
    // compareSampled indexes.
    return compareSampled(resample(median, kSamples), resample(drawn, kSamples), t, false);
}

StrokeVerdict judgeStroke(const QList<Polyline>& medians, int expected, const Polyline& drawn, const Tolerances& t)
{
    StrokeVerdict v;
    v.expected = expected;
    // An index out of range gives an unmatched verdict with resembles still at its default.
    if (expected < 0 || expected >= medians.size()) {
        v.comparison.failures.append(QStringLiteral("no such stroke"));
        return v;
    }
    v.comparison = compareStroke(medians[expected], drawn, t);
    if (drawn.isEmpty())
        return v;
    // The closest other stroke that the drawing also fits.
    const Polyline sampled = resample(drawn, kSamples);
    // Each other non-empty median is compared quickly. The one that passes with the smallest
    // Fréchet distance becomes resembles, and best holds that distance.
    double best = 0;
    for (qsizetype k = 0; k < medians.size(); ++k) {
        if (k == expected || medians[k].isEmpty())
            continue;
        const StrokeComparison other = compareSampled(resample(medians[k], kSamples), sampled, t, true);
        if (other.passes() && (v.resembles < 0 || other.frechet < best)) {
            v.resembles = int(k);
            best = other.frechet;
        }
    }
    if (v.comparison.passes()) {
        // Example: the expected stroke passes at 20 px and another at 8 px. With closerBy below 12
        // the drawing counts as the other stroke, and it stays unmatched.
        if (v.resembles >= 0 && best + t.closerBy < v.comparison.frechet)
            return v; // clearly another stroke
        // On a match resembles is cleared. On a failed comparison it is kept, so a caller can name
        // the stroke that was drawn instead.
        v.resembles = -1;
        v.matched = true;
    }
    return v;
}

QString StrokeVerdict::explanation() const
{
    if (matched)
        return QStringLiteral("matched");
    QStringList why = comparison.failures;
    // The comparison may pass and still lose to a closer stroke; then the failure list is empty
    // and this line supplies the reason.
    if (why.isEmpty() && resembles >= 0)
        why.append(QStringLiteral("closer to another stroke"));
    if (resembles > expected)
        why.append(QStringLiteral("stroke order: that is stroke %1").arg(resembles + 1));
    else if (resembles >= 0)
        why.append(QStringLiteral("that is stroke %1, already written").arg(resembles + 1));
    return why.join(QStringLiteral("; "));
}

} // namespace zixue::practice

namespace zixue::practice {

// One bad row rejects the whole character, while an empty row list gives an empty list rather than
// nullopt.
std::optional<QList<Polyline>> parseMedians(const QStringList& rows)
{
    QList<Polyline> out;
    for (const QString& row : rows) {
        auto line = parseMedian(row);
        if (!line)
            return std::nullopt;
        out.append(*line);
    }
    return out;
}

} // namespace zixue::practice
