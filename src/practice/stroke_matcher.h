#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>

namespace zixue::practice {

using Polyline = QList<QPointF>;

// The practice picture's side: every tolerance below is a fraction of it.
inline constexpr double kCanvas = 250.0;

// How far a drawn stroke may stray from the median and still be the stroke. Defaults are tuned so
// that an honest attempt passes and a neighbouring or reversed stroke does not.
struct Tolerances
{
    double ends = 0.13 * kCanvas;   // start and end point distance
    double frechet = 0.13 * kCanvas; // discrete Frechet distance of the whole curve
    double direction = 0.35;        // least length-weighted cosine of the four quarters' headings
    double shortest = 0.45;         // least drawn/median length ratio ...
    double longest = 1.8;           // ... and greatest, both with a slack for very short strokes
    double lengthSlack = 0.05 * kCanvas;
    // Another stroke wins over the expected one when it is this much closer (Frechet, pixels).
    double closerBy = 0.03 * kCanvas;
};

// Measures of one drawn stroke against one median, and what failed.
struct StrokeComparison
{
    double startDistance = 0;
    double endDistance = 0;
    double direction = 0; // 1 same way, -1 reversed
    double frechet = 0;
    double medianLength = 0;
    double drawnLength = 0;
    QStringList failures; // empty when the stroke passes

    bool passes() const { return failures.isEmpty(); }
};

// What one drawn stroke is, judged against the stroke the learner should write next.
struct StrokeVerdict
{
    bool matched = false;
    int expected = 0;   // 0-based
    int resembles = -1; // another stroke it matches (0-based), or -1
    StrokeComparison comparison; // against the expected stroke
    // "matched", or why not, ending with "stroke order: that is stroke N" for a later stroke.
    QString explanation() const;
};

// Median text "x,y;x,y;..." (as the database stores it); nothing when a point does not read.
std::optional<Polyline> parseMedian(const QString& text);

double polylineLength(const Polyline& line);
// count points evenly spaced along the line (count >= 2); a line with no length repeats its point.
Polyline resample(const Polyline& line, int count);
// Discrete Frechet distance of two point sequences (both non-empty).
double discreteFrechet(const Polyline& a, const Polyline& b);

StrokeComparison compareStroke(const Polyline& median, const Polyline& drawn, const Tolerances& t = {});

// The drawn stroke against stroke `expected` of a character's medians; a stroke that fits another
// median clearly better is a miss that names that stroke.
StrokeVerdict judgeStroke(const QList<Polyline>& medians, int expected, const Polyline& drawn,
                          const Tolerances& t = {});

} // namespace zixue::practice

namespace zixue::practice {

// A character's medians from its rows of strokemedian, in stroke order; nothing when a row does not
// read.
std::optional<QList<Polyline>> parseMedians(const QStringList& rows);

} // namespace zixue::practice
