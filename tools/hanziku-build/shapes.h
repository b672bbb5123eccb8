#pragma once

#include "reference/reference_content.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zixue::hanziku {

// The stroke and component shapes of table wordbp, made from the reference content: the chosen
// strokes of each shape's source character, scaled and centred together to fill the picture with
// a margin, turned into records by the same outline and sweep code as wordstroke.

// What the content check and the shape build found.
struct ShapeReport {
    reference::Figures figures;
    int componentTypesMatch = 0; // component examples whose highlighted stroke types are a form's
    int componentTypesNoted = 0; // differing, and noted as such in the content
    int strokeTypesMatch = 0;    // stroke examples whose highlighted stroke is the shape's type
    int shapeStrokes = 0;        // rows written
    QStringList problems;        // empty when sound

    QString text() const;
};

// cnchar-order's stroke-type table (character -> one letter per stroke) from its bundle.
QJsonObject readCncharOrders(const QString& bundleFile, QString* error = nullptr);

// The number of strokes of a character in the outline data; 0 when it has none.
int outlineStrokeCount(const QString& outlineDir, const QString& character);

// Checks the content against the stroke data and the stroke types: every source and example
// character has outlines and a type code of the same length, highlighted strokes exist, and the
// types of an example's highlighted strokes (in stroke order) are those of its row's shape or of
// one of its row's forms. Adds what it finds to report.
void checkContentAgainstData(const reference::Content& content, const QString& outlineDir, const QJsonObject& orders,
                             ShapeReport& report);

// The wordbp rows {key, strokenumber, record} of every shape, in key order. Problems go to report.
QList<QVariantList> buildShapeRows(const reference::Content& content, const QString& outlineDir, ShapeReport& report);

// The margin kept free on each side of a shape in the 250 x 250 picture.
constexpr int kShapeMargin = 20;
// The largest enlargement of a shape against its size in the character.
constexpr double kShapeMaxScale = 3.0;

} // namespace zixue::hanziku
