#pragma once

#include "stroke_codes.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <map>

namespace zixue::hanziku {

// A stroke's centre line as stored in strokemedian.points: "x,y;x,y;..." in the 250 x 250
// picture, whole pixels, first point where the stroke starts.
QString formatMedian(const QList<QPointF>& median);

// One row (wordname, strokenumber from 1, points) per stroke, characters in the map's order.
QList<QVariantList> medianRows(const std::map<QString, QList<StrokeShape>>& shapes);

} // namespace zixue::hanziku
