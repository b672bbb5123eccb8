#pragma once

#include "handwriting/recognizer.h"

#include <random>

namespace zixue::handwriting {

// How the made-up drawings of a trial depart from the medians, besides size, place, slant and
// a trembling hand.
enum class Liberty { None, Swapped, Joined };

// A learner's drawing of a character made up from its medians (250 x 250, y down): the whole
// scaled 0.85-1.15 per axis, turned up to 6 degrees and shifted up to 10 % of the box, every
// stroke traced with its own number of points and jittered by 2 % of the box.
class DrawingDistorter
{
public:
    explicit DrawingDistorter(quint32 seed) : m_random(seed) {}
    // Nothing when the liberty cannot be taken with this character (one stroke; no two strokes
    // where the pen would run on).
    std::optional<QList<Polyline>> draw(const QList<Polyline>& medians, Liberty liberty);

private:
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    std::mt19937 m_random;
};

// The consecutive strokes a hurried hand joins: the pair whose gap from the end of one to the
// start of the next is shortest, if under 30 % of the box; -1 when none is.
int runOnPair(const QList<Polyline>& medians);

struct TrialResult
{
    int drawings = 0;
    int first = 0;
    int topTen = 0;
    double milliseconds = 0; // total recognition time (CPU)
    QStringList misses;      // "character: first candidate" where another came first

    double firstPercent() const { return drawings ? 100.0 * first / drawings : 0; }
    double topTenPercent() const { return drawings ? 100.0 * topTen / drawings : 0; }
    QString text() const;
};

// Draws each character once (fixed seed, so figures repeat) and looks it up.
TrialResult runTrial(const Recognizer& recognizer, const QList<QPair<QString, QList<Polyline>>>& characters,
                     Liberty liberty, quint32 seed = 15);

} // namespace zixue::handwriting
