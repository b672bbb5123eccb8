/*
 * Turns stroke centre lines into strokemedian rows, rounding each point to whole pixels and
 * numbering strokes from 1 within each character.
 */
#include "medians.h"

#include <QStringList>
#include <cmath>

namespace zixue::hanziku {

QString formatMedian(const QList<QPointF>& median)
{
    QStringList points;
    points.reserve(median.size());
    for (const QPointF& p : median)
        points.append(QStringLiteral("%1,%2").arg(std::lround(p.x())).arg(std::lround(p.y())));
    return points.join(QLatin1Char(';'));
}

QList<QVariantList> medianRows(const std::map<QString, QList<StrokeShape>>& shapes)
{
    QList<QVariantList> rows;
    for (const auto& [character, strokes] : shapes)
        for (qsizetype i = 0; i < strokes.size(); ++i)
            rows.append({character, int(i + 1), formatMedian(strokes[i].median)});
    return rows;
}

} // namespace zixue::hanziku
