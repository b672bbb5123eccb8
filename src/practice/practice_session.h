#pragma once

#include "practice/stroke_matcher.h"

namespace zixue::practice {

// One practice run of a character: which stroke comes next, misses and mistakes. No widgets: the
// practice board feeds it the learner's strokes and shows what it answers.
class PracticeSession
{
public:
    // Misses on one stroke before its outline is shown as a hint.
    static constexpr int kMissesBeforeHint = 3;

    struct Outcome
    {
        StrokeVerdict verdict;
        bool hint = false;     // this miss is the third (or later) on the stroke
        bool finished = false; // the last stroke was just written
    };

    explicit PracticeSession(QList<Polyline> medians, Tolerances tolerances = {});

    Outcome submit(const Polyline& drawn);

    int strokeCount() const { return int(m_medians.size()); }
    int nextStroke() const { return m_next; } // 0-based; == strokeCount() when finished
    int mistakes() const { return m_mistakes; }
    int missesOnStroke() const { return m_misses; }
    bool finished() const { return m_next >= strokeCount(); }
    // "10 strokes, 2 mistakes"
    QString resultText() const;

private:
    QList<Polyline> m_medians;
    Tolerances m_tolerances;
    int m_next = 0;
    int m_mistakes = 0;
    int m_misses = 0;
};

// "1 stroke, 0 mistakes", "10 strokes, 1 mistake".
QString resultLine(int strokes, int mistakes);

} // namespace zixue::practice
