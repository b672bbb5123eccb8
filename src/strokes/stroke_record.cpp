/*
 * Reads and writes the text form of a stroke record. The text is split at "}" into parts: the
 * first part's ";" pieces become outline points, and the second part's ";" pieces become five-item
 * sweeps. Parsing stops at the first bad piece and returns nothing, leaving the reason in the
 * caller's optional error string. formatStrokeRecord joins the same pieces with the same
 * separators.
 */
#include "strokes/stroke_record.h"

#include "services/procedures.h"

#include <QStringList>

namespace zixue {
namespace {

// Base 10 only. A failed conversion reports false, and the caller then drops the whole record.
bool toInt(const QString& item, int& value)
{
    bool ok = false;
    value = item.toInt(&ok, 10);
    return ok;
}

// The error string is optional: a null pointer means the caller does not want the reason.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

} // namespace

// All or nothing: one bad point discards the points already read. For example, "10,20;30,40" gives
// (10,20) and (30,40), and a third item such as "10,20,7" is ignored.
std::optional<QList<QPoint>> parseOutline(const QString& part, QString* error)
{
    QStringList pieces;
    SplitText(part, QLatin1Char(';'), pieces);
    QList<QPoint> points;
    points.reserve(pieces.size());
    QStringList items;
    for (const QString& piece : pieces) {
        SplitText(piece, QLatin1Char(','), items);
        int x = 0;
        int y = 0;
        // The size test comes first so that items[1] is never read past the end.
        if (items.size() < 2) {
            setError(error, QStringLiteral("outline point \"%1\" has fewer than two items").arg(piece));
            return std::nullopt;
        }
        if (!toInt(items[0], x) || !toInt(items[1], y)) {
            setError(error, QStringLiteral("outline point \"%1\" is not two integers").arg(piece));
            return std::nullopt;
        }
        points.append(QPoint(x, y));
    }
    return points;
}

std::optional<StrokeRecord> parseStrokeRecord(const QString& text, QString* error)
{
    StrokeRecord record;
    QStringList parts;
    SplitText(text, QLatin1Char('}'), parts);
    // Every part is counted, not just the two that are read. "a}b}c" gives 3 passes, though the
    // third part is never looked at.
    record.passes = int(parts.size());
    // An empty text gives no outline, no sweeps and 0 passes.
    if (parts.isEmpty())
        return record;
    // A lone outline part with no "}" after it is rejected.
    if (parts.size() < 2) {
        setError(error, QStringLiteral("the record has no sweep part"));
        return std::nullopt;
    }
    auto outline = parseOutline(parts[0], error);
    if (!outline)
        return std::nullopt;
    record.outline = std::move(*outline);

    QStringList sweeps;
    SplitText(parts[1], QLatin1Char(';'), sweeps);
    QStringList items;
    for (const QString& text : sweeps) {
        SplitText(text, QLatin1Char(','), items);
        if (items.size() < 5) {
            setError(error, QStringLiteral("sweep \"%1\" has fewer than five items").arg(text));
            return std::nullopt;
        }
        Sweep sweep;
        if (!toInt(items[0], sweep.x1) || !toInt(items[1], sweep.y1) || !toInt(items[2], sweep.x2) ||
            !toInt(items[3], sweep.y2)) {
            setError(error, QStringLiteral("sweep \"%1\" has a coordinate that is not an integer").arg(text));
            return std::nullopt;
        }
        // The direction is kept as text and not checked here, so an unknown direction parses and
        // simply uncovers nothing.
        sweep.direction = items[4];
        record.sweeps.append(sweep);
    }
    return record;
}

// The passes field is not written; only the outline and the sweeps are.
QString formatStrokeRecord(const StrokeRecord& record)
{
    QStringList points;
    points.reserve(record.outline.size());
    for (const QPoint& p : record.outline)
        points.append(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    QStringList sweeps;
    sweeps.reserve(record.sweeps.size());
    for (const Sweep& s : record.sweeps) {
        QString sweep = QStringLiteral("%1,%2,%3,%4,%5").arg(s.x1).arg(s.y1).arg(s.x2).arg(s.y2).arg(s.direction);
        // An empty direction would be the dropped trailing piece: one more comma keeps it an item.
        if (s.direction.isEmpty())
            sweep += QLatin1Char(',');
        sweeps.append(sweep);
    }
    QString text = points.join(QLatin1Char(';')) + QLatin1Char('}') + sweeps.join(QLatin1Char(';'));
    // The splitter drops a trailing empty piece: an empty sweep part keeps a closing "}" so that it
    // is still read as a part.
    if (record.sweeps.isEmpty())
        text += QLatin1Char('}');
    return text;
}

} // namespace zixue
