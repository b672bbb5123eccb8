/*
 * Reads per-character stroke data from JSON files in an outline directory and uses it in two ways.
 * checkContentAgainstData checks the reference content's source and example characters against
 * those files and against a per-character stroke-type table, which readCncharOrders takes from a
 * script bundle; it counts matches and collects problems in a ShapeReport. buildShapeRows turns
 * each shape's chosen strokes into records: it fits them together into the picture, rasterises
 * each outline into a mask, derives sweeps from the stroke's median and checks that the formatted
 * record parses again. Both read files through readSource, so a character has outlines only when
 * its strokes and medians agree in number.
 */
#include "hanziku-build/shapes.h"

#include "hanziku-build/outline.h"
#include "hanziku-build/sweeps.h"
#include "strokes/stroke_record.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPolygonF>
#include <QRegularExpression>
#include <algorithm>
#include <map>

namespace zixue::hanziku {

namespace {

// One character's strokes as read from file: paths[i] is the SVG outline of stroke i + 1 and
// medians[i] is its centre line, both in the data's own box.
struct SourceStrokes {
    QStringList paths;
    QList<QList<QPointF>> medians; // in the data's 1024 box
};

std::optional<SourceStrokes> readSource(const QString& outlineDir, const QString& character)
{
    // The file is <outlineDir>/<character>.json; a missing or unreadable file gives nothing.
    QFile file(outlineDir + QLatin1Char('/') + character + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Invalid JSON gives an empty object, which has no strokes and is rejected below.
    const QJsonObject obj = QJsonDocument::fromJson(file.readAll()).object();
    SourceStrokes out;
    for (const QJsonValue& s : obj.value(QLatin1String("strokes")).toArray())
        out.paths.append(s.toString());
    for (const QJsonValue& m : obj.value(QLatin1String("medians")).toArray()) {
        QList<QPointF> median;
        for (const QJsonValue& p : m.toArray())
            median.append(QPointF(p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble()));
        out.medians.append(median);
    }
    // A file without strokes, or whose paths and medians differ in count, counts as having no
    // data, so callers may index medians by a path's index.
    if (out.paths.isEmpty() || out.paths.size() != out.medians.size())
        return std::nullopt;
    return out;
}

// cnchar writes 点 with two letters (k and d); everything else compares letter for letter.
QString typesOf(const QString& code, QList<int> strokes, bool sorted)
{
    // Sorting puts highlighted stroke numbers into stroke order; shape strokes keep the order they
    // are listed in.
    if (sorted)
        std::sort(strokes.begin(), strokes.end());
    QString out;
    for (int s : strokes) {
        // Stroke numbers are 1-based, and a number outside the code gives '?'. Example: code "jfd"
        // with strokes {3, 1} gives "kj" unsorted and "jk" sorted.
        const QChar c = s >= 1 && s <= code.size() ? code.at(s - 1) : QLatin1Char('?');
        out += c == QLatin1Char('d') ? QLatin1Char('k') : c;
    }
    return out;
}

} // namespace

QString ShapeReport::text() const
{
    // Three fixed summary lines come first, then one "problem:" line per problem in the order
    // found.
    QStringList lines;
    lines << QStringLiteral("reference content: stroke rows %1 (examples %2), rows %3, form items %4, examples %5")
                 .arg(figures.strokeRows)
                 .arg(figures.strokeExamples)
                 .arg(figures.componentRows)
                 .arg(figures.formItems)
                 .arg(figures.examples);
    lines << QStringLiteral("shape keys defined %1 and used %2; wordbp rows %3")
                 .arg(figures.shapesDefined)
                 .arg(figures.shapesUsed)
                 .arg(shapeStrokes);
    lines << QStringLiteral("examples whose highlighted stroke types match: components %1 of %2 (%3 noted as differing), "
                            "strokes %4 of %5")
                 .arg(componentTypesMatch)
                 .arg(figures.examples)
                 .arg(componentTypesNoted)
                 .arg(strokeTypesMatch)
                 .arg(figures.strokeExamples);
    for (const QString& p : problems)
        lines << QStringLiteral("problem: ") + p;
    return lines.join(QLatin1Char('\n'));
}

QJsonObject readCncharOrders(const QString& bundleFile, QString* error)
{
    QFile file(bundleFile);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = bundleFile + QStringLiteral(": cannot be read");
        return {};
    }
    // The table is a JSON literal inside the bundle: JSON.parse('{"一":"j",...}').
    static const QRegularExpression literal(QStringLiteral("JSON\\.parse\\('(\\{\"一\".*?\\})'\\)"));
    // The lazy match ends at the first "}')" after the opening {"一". Because . does not match a
    // line break by default, the table must sit on one line of the bundle.
    const QRegularExpressionMatch m = literal.match(QString::fromUtf8(file.readAll()));
    // No match and text that is not a JSON object both give an empty object; error is set only
    // when the caller passed one.
    const QJsonObject orders = m.hasMatch() ? QJsonDocument::fromJson(m.captured(1).toUtf8()).object() : QJsonObject{};
    if (orders.isEmpty() && error)
        *error = bundleFile + QStringLiteral(": no stroke table found");
    return orders;
}

int outlineStrokeCount(const QString& outlineDir, const QString& character)
{
    const auto source = readSource(outlineDir, character);
    // 0 covers a missing file, bad JSON, no strokes, and a mismatch in count between strokes and
    // medians.
    return source ? int(source->paths.size()) : 0;
}

void checkContentAgainstData(const reference::Content& content, const QString& outlineDir, const QJsonObject& orders,
                             ShapeReport& report)
{
    // The content's own checks run first and fill report.figures, which text() prints.
    report.problems += reference::check(content, &report.figures);

    // counts caches each character's stroke count, so its file is read once however often the
    // character appears.
    QHash<QString, int> counts;
    // Returns the character's type code only when its length equals the outline stroke count, and
    // an empty string otherwise. The problem is added on every call, so a character used in
    // several places is reported once per place. Example: three outlines and code "jf" give a
    // problem and "".
    const auto codeOf = [&](const QString& word, const QString& where) -> QString {
        if (!counts.contains(word))
            counts.insert(word, outlineStrokeCount(outlineDir, word));
        const int count = counts.value(word);
        const QString code = orders.value(word).toString();
        if (count == 0)
            report.problems << QStringLiteral("%1: %2 has no outlines").arg(where, word);
        else if (code.size() != count)
            report.problems << QStringLiteral("%1: %2 has %3 strokes but a type code of %4").arg(where, word).arg(count).arg(code.size());
        return code.size() == count ? code : QString();
    };
    // Reads the count that codeOf cached, so codeOf must run first for the same word; otherwise
    // the count is 0 and every stroke number is reported missing. Every number outside 1..count is
    // reported, not just the first.
    const auto withinCount = [&](const QString& word, const QList<int>& strokes, const QString& where) {
        bool within = true;
        for (int s : strokes)
            if (s < 1 || s > counts.value(word)) {
                report.problems << QStringLiteral("%1: %2 has no stroke %3").arg(where, word).arg(s);
                within = false;
            }
        return within;
    };

    // Maps a shape key to the type letters of its strokes in listed order. A shape with a bad
    // stroke number or no code is left out, so rows that use it look up an empty string.
    QHash<QString, QString> shapeTypes;
    for (const reference::ShapeSource& s : content.shapes) {
        const QString code = codeOf(s.word, QStringLiteral("shape ") + s.key);
        if (withinCount(s.word, s.strokes, QStringLiteral("shape ") + s.key) && !code.isEmpty())
            shapeTypes.insert(s.key, typesOf(code, s.strokes, false));
    }

    for (const reference::StrokeRow& row : content.strokes) {
        for (const reference::StrokeExample& e : row.examples) {
            const QString code = codeOf(e.word, row.name);
            // Example positions are 0-based and stroke numbers 1-based, so position 0 is stroke 1.
            if (!withinCount(e.word, {e.position + 1}, row.name) || code.isEmpty())
                continue;
            // One stroke always gives one letter, so a row whose shape is missing from shapeTypes
            // never matches its empty string and is reported.
            if (typesOf(code, {e.position + 1}, false) == shapeTypes.value(row.key))
                ++report.strokeTypesMatch;
            else
                report.problems << QStringLiteral("%1: stroke %2 of %3 is not a %1").arg(row.name).arg(e.position + 1).arg(e.word);
        }
    }

    for (const reference::ComponentRow& row : content.components) {
        for (const reference::ComponentExample& e : row.examples) {
            const QString code = codeOf(e.word, row.name);
            // Highlight text that does not read as numbers gives an empty list.
            const QList<int> numbers = reference::highlightNumbers(e.highlight).value_or(QList<int>{});
            if (!withinCount(e.word, numbers, row.name) || code.isEmpty())
                continue;
            // The letters are sorted into stroke order, whatever order the highlight lists the
            // strokes in, before they are compared with each form's shape letters.
            const QString types = typesOf(code, numbers, true);
            // True when any form's shape has exactly these letters in this order.
            const bool match = std::any_of(row.forms.begin(), row.forms.end(), [&](const reference::ComponentForm& f) {
                return shapeTypes.value(f.key) == types;
            });
            // There are four outcomes. A match without a note and a difference with a note are
            // counted; a match with a note and a difference without one are problems.
            if (match && e.note.isEmpty())
                ++report.componentTypesMatch;
            else if (!match && !e.note.isEmpty())
                ++report.componentTypesNoted;
            else if (match)
                report.problems << QStringLiteral("%1: %2 is noted as differing but matches").arg(row.name, e.word);
            else
                report.problems << QStringLiteral("%1: the strokes %2 of %3 are not those of any form of the row")
                                       .arg(row.name, e.highlight, e.word);
        }
    }
}

QList<QVariantList> buildShapeRows(const reference::Content& content, const QString& outlineDir, ShapeReport& report)
{
    // std::map orders the shapes by key, so rows come out in key order; emplace keeps the first of
    // several shapes that share a key. The pointers are valid only while content lives.
    std::map<QString, const reference::ShapeSource*> byKey;
    for (const reference::ShapeSource& s : content.shapes)
        byKey.emplace(s.key, &s);

    QList<QVariantList> rows;
    // Maps the data's box into picture pixels; the fit below is applied after it.
    const Transform toPicture = Transform::makeMeAHanzi(kPictureSize);
    for (const auto& [key, shape] : byKey) {
        const auto source = readSource(outlineDir, shape->word);
        if (!source) {
            report.problems << QStringLiteral("shape %1: no outlines for %2").arg(key, shape->word);
            continue;
        }
        // The bounds of the chosen strokes together, so that they keep their places to each other.
        QRectF bounds;
        bool ok = true;
        // This first pass only measures. A stroke number outside the character, or a path that
        // does not flatten, drops the whole shape; only the first case adds a problem line.
        for (int s : shape->strokes) {
            if (s < 1 || s > source->paths.size()) {
                report.problems << QStringLiteral("shape %1: %2 has no stroke %3").arg(key, shape->word).arg(s);
                ok = false;
                break;
            }
            const auto outline = flattenPath(source->paths[s - 1], toPicture);
            if (!outline) {
                ok = false;
                break;
            }
            // Uniting with the initial null rectangle gives the first stroke's bounds.
            bounds = bounds.united(QPolygonF(*outline).boundingRect());
        }
        if (!ok || bounds.isEmpty())
            continue;
        // With the 250 picture and a margin of 20, room is 210 pixels. Example: bounds of 140 x 60
        // give a scale of 1.5, while a dot of 20 x 18 would give 10.5 and is held to 3.
        const double room = kPictureSize - 2.0 * kShapeMargin;
        // A dot filled to the margins is a blob: no shape grows more than kShapeMaxScale.
        const double scale = std::min(kShapeMaxScale, room / std::max(bounds.width(), bounds.height()));
        const QPointF centre = bounds.center();
        // Moves the centre of the bounds to the picture centre: scale * c + size / 2 - scale * c =
        // size / 2.
        const Transform fit{scale, scale, kPictureSize / 2.0 - scale * centre.x(), kPictureSize / 2.0 - scale * centre.y()};
        // toPicture is applied first, so the fit works on the picture coordinates in which the
        // bounds were measured.
        const Transform transform = toPicture.then(fit);

        // number counts the rows written for this shape (1, 2, …), not the source's stroke
        // numbers; a shape of strokes 3 and 5 gives rows 1 and 2.
        int number = 0;
        for (int s : shape->strokes) {
            QString why;
            const auto outline = strokeOutline(source->paths[s - 1], transform, &why);
            // A failing stroke ends the shape; rows already added for its earlier strokes stay.
            if (!outline) {
                report.problems << QStringLiteral("shape %1 stroke %2: %3").arg(key).arg(s).arg(why);
                break;
            }
            const StrokeMask mask(*outline);
            // The median is mapped with the same transform as the outline, so the sweeps and the
            // outline share coordinates.
            const StrokeSweeps sweeps = makeSweeps(mask, mapMedian(source->medians[s - 1], transform));
            // Uncovered pixels are reported, but the record is still written.
            if (sweeps.covered != sweeps.filled)
                report.problems << QStringLiteral("shape %1 stroke %2: sweeps cover %3 of %4 pixels")
                                       .arg(key)
                                       .arg(s)
                                       .arg(sweeps.covered)
                                       .arg(sweeps.filled);
            const QString record = formatRecord(*outline, sweeps.sweeps);
            // Reading the record back checks that the formatted text is accepted by the stroke
            // record parser.
            if (!parseStrokeRecord(record))
                report.problems << QStringLiteral("shape %1 stroke %2: the record does not read back").arg(key).arg(s);
            rows.append({key, ++number, record});
        }
    }
    // The count runs over all shapes and includes only strokes that produced a row.
    report.shapeStrokes = int(rows.size());
    return rows;
}

} // namespace zixue::hanziku
