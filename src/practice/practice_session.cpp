/*
 * PracticeSession steps through the medians in order and judges each submitted line against the
 * next stroke only, with judgeStroke. A match advances and resets the per-stroke miss count; a
 * miss raises both the per-stroke and the total counts and asks for a hint from the third miss on.
 * resultLine formats the final counts.
 */
#include "practice/practice_session.h"

#include <utility>

namespace zixue::practice {

PracticeSession::PracticeSession(QList<Polyline> medians, Tolerances tolerances)
    : m_medians(std::move(medians)), m_tolerances(tolerances)
{
}

PracticeSession::Outcome PracticeSession::submit(const Polyline& drawn)
{
    Outcome out;
    // Once finished, a submission changes nothing and returns a default verdict marked finished.
    if (finished()) {
        out.finished = true;
        return out;
    }
    out.verdict = judgeStroke(m_medians, m_next, drawn, m_tolerances);
    if (out.verdict.matched) {
        ++m_next;
        m_misses = 0;
        out.finished = finished();
    } else {
        // Every stroke drawn wrong is a mistake, also a second try at the same stroke.
        ++m_mistakes;
        ++m_misses;
        // The hint stays on for the third and every later miss until the stroke is matched.
        out.hint = m_misses >= kMissesBeforeHint;
    }
    return out;
}

QString PracticeSession::resultText() const
{
    return resultLine(strokeCount(), m_mistakes);
}

QString resultLine(int strokes, int mistakes)
{
    // Only a count of exactly 1 takes the singular, so zero reads "0 mistakes".
    return QStringLiteral("%1 %2, %3 %4")
        .arg(strokes)
        .arg(strokes == 1 ? QStringLiteral("stroke") : QStringLiteral("strokes"))
        .arg(mistakes)
        .arg(mistakes == 1 ? QStringLiteral("mistake") : QStringLiteral("mistakes"));
}

} // namespace zixue::practice
