#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

namespace zixue::hanziku {

// The geometry the code conversion looks at for one stroke (picture coordinates).
struct StrokeShape {
    QList<QPointF> median;
    QRectF box; // bounds of the outline
};

// Largest turn, in degrees, at an inner point of a polyline.
double largestTurn(const QList<QPointF>& line);

// cnchar's letter for one stroke turned into ours. Its grouped letters b (竖折/竖弯) and
// w (横折折折钩/横撇弯钩) are told apart by the stroke's shape; nothing for an unknown letter.
std::optional<QChar> strokeLetter(QChar cncharLetter, const StrokeShape& shape);

// A whole cnchar code in our alphabet; shapes may be shorter than the code (then b and w fall back
// to their more common member). Nothing when a letter is unknown.
std::optional<QString> strokeCode(const QString& cncharCode, const QList<StrokeShape>& shapes, QString* error = nullptr);

// Classifies strokes of characters that have outlines but no stroke-type data, from a table learnt
// on the characters that have both: a stroke's key is the turn sequence of its median, and a key
// counts only when the known strokes with that key almost all carry one letter.
class StrokeClassifier final
{
public:
    static QString shapeKey(const StrokeShape& shape);
    void learn(const StrokeShape& shape, QChar letter);
    // The letter when the key is reliable (seen often enough, one letter dominant).
    std::optional<QChar> classify(const StrokeShape& shape) const;
    std::optional<QString> classify(const QList<StrokeShape>& shapes) const;

    static constexpr int kMinimumSeen = 20;
    static constexpr double kMinimumShare = 0.98;

private:
    QHash<QString, QHash<QChar, int>> m_counts;
};

} // namespace zixue::hanziku
