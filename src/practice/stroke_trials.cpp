/*
 * Makes up learner strokes from character medians and runs them through judgeStroke to count how
 * often the matcher accepts a stroke's own distorted attempt, refuses that attempt drawn
 * backwards, and refuses a distorted copy of a clearly different stroke. One StrokeDistorter, with
 * its single seeded mt19937, serves a whole run, so every figure depends on the exact sequence of
 * distort calls: adding, removing or reordering a call changes the results for the same seed.
 * commonCharacters picks the most frequent single characters from a frequency table, giving the
 * list of characters to try.
 */
#include "practice/stroke_trials.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace zixue::practice {

// The centre is the plain mean of the median's vertices, not weighted by length. At strength 1 the
// stroke is scaled within ±12 % per axis, turned within ±7°, shifted within ±6 px and jittered
// with σ = 1.2 px; strength 2 doubles each of these. The point count is a truncated uniform draw,
// so it falls between 6 and 59, which keeps resample's count ≥ 2.
Polyline StrokeDistorter::distort(const Polyline& median)
{
    QPointF centre;
    for (const QPointF& p : median)
        centre += p;
    centre /= double(median.size());
    const double k = m_strength;
    const double sx = 1.0 + uniform(-0.12, 0.12) * k;
    const double sy = 1.0 + uniform(-0.12, 0.12) * k;
    const double turn = uniform(-7.0, 7.0) * k * std::numbers::pi / 180.0;
    const QPointF shift(uniform(-6.0, 6.0) * k, uniform(-6.0, 6.0) * k);
    const int points = int(uniform(6.0, 60.0));
    std::normal_distribution<double> tremor(0.0, 1.2 * k);
    Polyline out = resample(median, points);
    const double c = std::cos(turn), s = std::sin(turn);
    for (QPointF& p : out) {
        const QPointF d = p - centre;
        const QPointF scaled(d.x() * sx, d.y() * sy);
        // Each point's offset from the centre is scaled along the picture's axes first and then
        // turned, so the stretch follows x and y rather than the turned stroke; shift and tremor
        // are added last.
        p = centre + shift + QPointF(scaled.x() * c - scaled.y() * s, scaled.x() * s + scaled.y() * c) +
            QPointF(tremor(m_random), tremor(m_random));
    }
    return out;
}

// Medians are resampled to 33 points only to compare them with each other, so point count does not
// affect the likeness test between two strokes.
TrialFigures runTrials(const QList<QList<Polyline>>& characters, quint32 seed, const Tolerances& t, double strength)
{
    TrialFigures f;
    StrokeDistorter distorter(seed, strength);
    for (const QList<Polyline>& medians : characters) {
        ++f.characters;
        QList<Polyline> resampled;
        for (const Polyline& m : medians)
            resampled.append(resample(m, 33));
        for (qsizetype i = 0; i < medians.size(); ++i) {
            const Polyline drawn = distorter.distort(medians[i]);
            ++f.own;
            f.ownAccepted += judgeStroke(medians, int(i), drawn, t).matched ? 1 : 0;
            // The reversed trial reuses the same drawn points in backward order, so it differs
            // from the own trial only in direction.
            Polyline backwards(drawn.rbegin(), drawn.rend());
            ++f.reversed;
            f.reversedRefused += judgeStroke(medians, int(i), backwards, t).matched ? 0 : 1;
            for (qsizetype j = 0; j < medians.size(); ++j) {
                if (j == i)
                    continue;
                // Pairs whose medians lie within kDifferentStrokes (25 px) are counted in
                // otherAlike and are not judged. A distortion of stroke j is then judged as if the
                // learner had been asked for stroke i.
                if (discreteFrechet(resampled[i], resampled[j]) <= kDifferentStrokes) {
                    ++f.otherAlike;
                    continue;
                }
                const Polyline drawn = distorter.distort(medians[j]);
                const StrokeVerdict v = judgeStroke(medians, int(i), drawn, t);
                ++f.other;
                // otherOutOfTolerance counts only failures against the expected stroke.
                // otherRefused also counts strokes that pass but are refused because another
                // median fits clearly better.
                f.otherOutOfTolerance += v.comparison.passes() ? 0 : 1;
                f.otherRefused += v.matched ? 0 : 1;
                // Only later strokes (j > i) that the verdict names as j count, because only those
                // are stroke-order mistakes.
                f.orderNamed += (!v.matched && j > i && v.resembles == j) ? 1 : 0;
            }
        }
    }
    return f;
}

QString TrialFigures::text() const
{
    // Each .arg fills the lowest-numbered placeholder still left, so the calls must run %1 to %14
    // in that order, even though %13 and %14 appear earlier in the text. percent gives 100 when
    // the whole is 0.
    return QStringLiteral("characters: %1\n"
                          "own stroke, mildly distorted, accepted: %2 of %3 (%4 %)\n"
                          "own stroke drawn in reverse, refused: %5 of %6 (%7 %)\n"
                          "another stroke that differs in shape or place, refused: %8 of %9 (%10 %), by the "
                          "tolerances alone %13 (%14 %); %11 later strokes named; %12 pairs too alike to tell apart "
                          "left out")
        .arg(characters)
        .arg(ownAccepted)
        .arg(own)
        .arg(percent(ownAccepted, own), 0, 'f', 2)
        .arg(reversedRefused)
        .arg(reversed)
        .arg(percent(reversedRefused, reversed), 0, 'f', 2)
        .arg(otherRefused)
        .arg(other)
        .arg(percent(otherRefused, other), 0, 'f', 2)
        .arg(orderNamed)
        .arg(otherAlike)
        .arg(otherOutOfTolerance)
        .arg(percent(otherOutOfTolerance, other), 0, 'f', 2);
}

// A file that cannot be opened sets the error and returns an empty list. Unreadable JSON gives an
// empty object and takes the same path as a table with no single characters.
QStringList commonCharacters(const QString& packagesJson, qsizetype count, QString* error)
{
    QFile file(packagesJson);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(packagesJson);
        return {};
    }
    const QJsonObject frequencies =
        QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("frequencies")).toObject();
    QList<std::pair<double, QString>> single;
    for (auto it = frequencies.begin(); it != frequencies.end(); ++it)
        if (it.key().toUcs4().size() == 1)
            single.append({it.value().toDouble(), it.key()});
    if (single.isEmpty() && error)
        *error = QStringLiteral("%1 has no character frequencies").arg(packagesJson);
    std::sort(single.begin(), single.end(), [](const auto& a, const auto& b) {
        // Higher counts come first, and equal counts are ordered by the character, so the list
        // repeats from run to run.
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QStringList out;
    // A negative count takes every entry; a count larger than the table takes what there is.
    for (qsizetype i = 0; i < single.size() && (count < 0 || i < count); ++i)
        out.append(single[i].second);
    return out;
}

} // namespace zixue::practice
