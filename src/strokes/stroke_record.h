#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

namespace zixue {

// One rectangle of a stroke, uncovered in one direction: "1" columns left to right, "2" rows top
// to bottom, "3" rows bottom to top, "4" columns right to left. Any other text uncovers nothing.
struct Sweep
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    QString direction;

    bool operator==(const Sweep&) const = default;
};

// One stroke in the 250 x 250 picture: the outline polygon and the sweeps that uncover it.
// Stored as text: "x,y;x,y;...}x1,y1,x2,y2,d;...".
struct StrokeRecord
{
    QList<QPoint> outline;
    QList<Sweep> sweeps;
    // How many "}" pieces the text had: the painter paints the record that many times
    // (2 for a well-formed record, 0 for an empty text).
    int passes = 2;

    bool operator==(const StrokeRecord&) const = default;
};

// Parses the outline part ("x,y;x,y;..."); nothing when a point is short or not integer.
std::optional<QList<QPoint>> parseOutline(const QString& part, QString* error = nullptr);

// Parses a whole record. An empty text is a valid record with no passes. Nothing (and the reason
// in error) for a non-integer coordinate, a point with fewer than two items, a sweep with fewer
// than five items, or a missing sweep part. Items beyond the ones used are ignored.
std::optional<StrokeRecord> parseStrokeRecord(const QString& text, QString* error = nullptr);

// The text form of a record (outline "}" sweeps), read back the same by parseStrokeRecord.
QString formatStrokeRecord(const StrokeRecord& record);

} // namespace zixue
