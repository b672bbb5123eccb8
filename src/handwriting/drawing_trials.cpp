/*
 * Builds synthetic learner drawings from stroke medians and measures the recogniser on them.
 * DrawingDistorter::draw can first take a liberty: it swaps a random neighbouring pair of strokes,
 * or it joins the pair chosen by runOnPair. After that it scales and turns the whole drawing about
 * the box centre, shifts it, resamples each stroke to a random point count and jitters every
 * point. When a liberty cannot be taken, draw returns before using any random numbers. So one seed
 * and one character list always give the same drawings. runTrial draws each character once, times
 * only the recognise call in thread CPU time, and tallies first-place hits, top-ten hits and
 * misses.
 */
#include "handwriting/drawing_trials.h"

#include <cmath>
#include <ctime>
#include <numbers>

namespace zixue::handwriting {

namespace {

constexpr double kBox = 250.0;

// The thread's CPU time: other work on a busy machine does not count.
double cpuMilliseconds()
{
    // POSIX per-thread CPU clock, converted to milliseconds.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Resamples by arc length. at[i] is the length walked up to point i, and each of the count targets
// is placed at an equal share of the total. Example: a straight line of length 10 with count 3
// gives points at lengths 0, 5 and 10. Lines with fewer than two points are returned unchanged.
Polyline resampled(const Polyline& line, int count)
{
    if (line.size() < 2)
        return line;
    std::vector<double> at(size_t(line.size()), 0.0);
    for (qsizetype i = 1; i < line.size(); ++i)
        at[size_t(i)] = at[size_t(i - 1)] + std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y());
    Polyline out;
    qsizetype seg = 0;
    for (int k = 0; k < count; ++k) {
        const double target = at.back() * k / (count - 1);
        // seg stops at the last segment, so seg + 1 always indexes a point.
        while (seg + 2 < line.size() && at[size_t(seg + 1)] < target)
            ++seg;
        const double len = at[size_t(seg + 1)] - at[size_t(seg)];
        // A zero-length segment, from a repeated point, yields its start point instead of dividing
        // by zero.
        const double f = len > 0 ? std::clamp((target - at[size_t(seg)]) / len, 0.0, 1.0) : 0.0;
        out.append(line[seg] + f * (line[seg + 1] - line[seg]));
    }
    return out;
}

} // namespace

// The gap must be strictly below the best so far, starting at 0.3 * 250 = 75, so an earlier pair
// wins a tie. Example: gaps 80, 20, 40 give 1.
int runOnPair(const QList<Polyline>& medians)
{
    int best = -1;
    double gap = 0.3 * kBox;
    for (qsizetype i = 0; i + 1 < medians.size(); ++i) {
        const QPointF d = medians[i + 1].first() - medians[i].last();
        const double g = std::hypot(d.x(), d.y());
        if (g < gap) {
            gap = g;
            best = int(i);
        }
    }
    return best;
}

std::optional<QList<Polyline>> DrawingDistorter::draw(const QList<Polyline>& medians, Liberty liberty)
{
    QList<Polyline> strokes = medians;
    if (liberty == Liberty::Swapped) {
        if (strokes.size() < 2)
            return std::nullopt;
        // i lies in 0..size-2, so i + 1 is always a stroke.
        const int i = std::uniform_int_distribution<int>(0, int(strokes.size()) - 2)(m_random);
        strokes.swapItemsAt(i, i + 1);
    } else if (liberty == Liberty::Joined) {
        const int i = runOnPair(strokes);
        if (i < 0)
            return std::nullopt;
        strokes[i] = joinStrokes(strokes[i], strokes[i + 1]);
        strokes.removeAt(i + 1);
    }
    // The random draws always come in this order, which keeps drawings repeatable for a given
    // seed.
    const double sx = uniform(0.85, 1.15);
    const double sy = uniform(0.85, 1.15);
    const double turn = uniform(-6.0, 6.0) * std::numbers::pi / 180.0;
    const QPointF shift(uniform(-0.1, 0.1) * kBox, uniform(-0.1, 0.1) * kBox);
    const double c = std::cos(turn), s = std::sin(turn);
    const QPointF centre(kBox / 2, kBox / 2);
    std::normal_distribution<double> jitter(0.0, 0.02 * kBox);
    for (Polyline& stroke : strokes) {
        // Truncation gives 6 to 59 points per stroke, since the real draw never reaches 60.
        stroke = resampled(stroke, int(uniform(6.0, 60.0)));
        for (QPointF& p : stroke) {
            const QPointF d = p - centre;
            const QPointF scaled(d.x() * sx, d.y() * sy);
            // Each point is scaled per axis about the centre, rotated by turn, shifted, and then
            // jittered on each axis.
            p = centre + shift + QPointF(scaled.x() * c - scaled.y() * s, scaled.x() * s + scaled.y() * c) +
                QPointF(jitter(m_random), jitter(m_random));
        }
    }
    return strokes;
}

QString TrialResult::text() const
{
    return QStringLiteral("%1 drawings: first %2 %, among the first ten %3 %, %4 ms a drawing")
        .arg(drawings)
        .arg(firstPercent(), 0, 'f', 1)
        .arg(topTenPercent(), 0, 'f', 1)
        .arg(drawings ? milliseconds / drawings : 0.0, 0, 'f', 2);
}

TrialResult runTrial(const Recognizer& recognizer, const QList<QPair<QString, QList<Polyline>>>& characters,
                     Liberty liberty, quint32 seed)
{
    TrialResult r;
    DrawingDistorter distorter(seed);
    for (const auto& [character, medians] : characters) {
        const auto drawing = distorter.draw(medians, liberty);
        // Characters the liberty cannot apply to are skipped and do not count as drawings.
        if (!drawing)
            continue;
        ++r.drawings;
        const double before = cpuMilliseconds();
        const QList<Candidate> found = recognizer.recognize(*drawing, 10);
        r.milliseconds += cpuMilliseconds() - before;
        for (qsizetype i = 0; i < found.size(); ++i)
            if (found[i].character == character) {
                // found holds at most ten candidates. A match at index 0 counts toward both first
                // and topTen; the loop stops at the first match.
                r.first += i == 0 ? 1 : 0;
                ++r.topTen;
                break;
            }
        // A miss is recorded whenever another character leads, including when the right one is
        // absent. An empty result records nothing.
        if (!found.isEmpty() && found.first().character != character)
            r.misses.append(character + QStringLiteral(": ") + found.first().character);
    }
    return r;
}

} // namespace zixue::handwriting
