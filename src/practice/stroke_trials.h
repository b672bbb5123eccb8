#pragma once

#include "practice/stroke_matcher.h"

#include <QHash>
#include <QString>
#include <random>

namespace zixue::practice {

// A learner's honest attempt at a median, made up: the stroke scaled, turned and shifted a little
// about its centre, traced with more or fewer points than the median has, and jittered.
class StrokeDistorter
{
public:
    // strength scales every deviation: 1 is a careful learner, 2 a hasty one.
    explicit StrokeDistorter(quint32 seed, double strength = 1.0) : m_random(seed), m_strength(strength) {}
    Polyline distort(const Polyline& median);

private:
    double uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(m_random); }
    std::mt19937 m_random;
    double m_strength;
};

// Share of strokes the matcher treats as it should, over many characters.
struct TrialFigures
{
    int characters = 0;
    int own = 0, ownAccepted = 0;                 // own median, distorted: accepted
    int reversed = 0, reversedRefused = 0;        // the same, drawn backwards: refused
    int other = 0, otherRefused = 0;              // another stroke that differs: refused
    int otherOutOfTolerance = 0;                  // ... by the tolerances alone, before any comparison
    int otherAlike = 0;                           // pairs left out as too alike to tell apart
    int orderNamed = 0;                           // later strokes refused and named ("that is stroke N")

    static double percent(int part, int whole) { return whole ? 100.0 * part / whole : 100.0; }
    QString text() const;
};

// Two strokes differ in shape or place when their medians are further apart than this.
inline constexpr double kDifferentStrokes = 0.1 * kCanvas;

// Runs the three trials over each character's medians (one distorted attempt per stroke and per
// pair of strokes), with a fixed seed so that figures repeat.
TrialFigures runTrials(const QList<QList<Polyline>>& characters, quint32 seed = 14, const Tolerances& t = {},
                       double strength = 1.0);

// The count most frequent single characters of the package export's "frequencies" table
// (word -> count), most frequent first; all of them for a negative count.
QStringList commonCharacters(const QString& packagesJson, qsizetype count, QString* error = nullptr);

} // namespace zixue::practice
