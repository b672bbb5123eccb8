/*
 * Reads the reference content (stroke rows, component rows and shape sources) from three JSON
 * files into Content, and builtIn caches the compiled-in copy. highlightNumbers turns a highlight
 * text such as "[5][2]" into its numbers. check cross-checks the content without the database:
 * shape keys defined and used exactly once, key format, form kinds, highlight sets and unique
 * object names. It also counts rows and items into Figures.
 */
#include "reference/reference_content.h"

#include "services/resources.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace zixue::reference {

namespace {

// The file must hold a top-level object with an array under member. The error gives the file name
// and then either the JSON parse message or the missing member.
std::optional<QJsonArray> readArray(const QString& file, const QString& member, QString* error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file + QStringLiteral(": cannot be read");
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parseError);
    if (doc.isNull() || !doc.object().value(member).isArray()) {
        if (error)
            *error = file + QStringLiteral(": ") +
                     (doc.isNull() ? parseError.errorString() : QStringLiteral("no array \"%1\"").arg(member));
        return std::nullopt;
    }
    return doc.object().value(member).toArray();
}

// A value that is not an array gives an empty list, and an entry that is not a number becomes 0;
// check then rejects an empty or zero stroke list.
QList<int> intList(const QJsonValue& value)
{
    QList<int> out;
    for (const QJsonValue& v : value.toArray())
        out.append(v.toInt());
    return out;
}

} // namespace

// A linear search that returns the first shape with the key; duplicate keys are left for check to
// report.
const ShapeSource* Content::shape(const QString& key) const
{
    for (const ShapeSource& s : shapes)
        if (s.key == key)
            return &s;
    return nullptr;
}

// All three files are read before any result is tested, so when several fail, error holds the
// message of the last one that failed.
std::optional<Content> load(const QString& dir, QString* error)
{
    const auto strokes = readArray(dir + QStringLiteral("/strokes.json"), QStringLiteral("strokes"), error);
    const auto components = readArray(dir + QStringLiteral("/components.json"), QStringLiteral("components"), error);
    const auto shapes = readArray(dir + QStringLiteral("/shapes.json"), QStringLiteral("shapes"), error);
    if (!strokes || !components || !shapes)
        return std::nullopt;

    Content content;
    for (const QJsonValue& v : *strokes) {
        const QJsonObject o = v.toObject();
        // The braces fill StrokeRow in its declaration order (name, label, clip, picture, key,
        // examples), so reordering its fields silently mixes up these values. Missing fields read
        // as empty strings.
        StrokeRow row{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("label")).toString(),
                      o.value(QStringLiteral("clip")).toString(), o.value(QStringLiteral("picture")).toString(),
                      o.value(QStringLiteral("key")).toString(), {}};
        for (const QJsonValue& e : o.value(QStringLiteral("examples")).toArray()) {
            const QJsonObject eo = e.toObject();
            row.examples.append({eo.value(QStringLiteral("word")).toString(),
                                 eo.value(QStringLiteral("position")).toInt(-1),
                                 eo.value(QStringLiteral("label")).toString()});
        }
        content.strokes.append(row);
    }
    for (const QJsonValue& v : *components) {
        const QJsonObject o = v.toObject();
        ComponentRow row{o.value(QStringLiteral("name")).toString(), o.value(QStringLiteral("clip")).toString(), {}, {}};
        for (const QJsonValue& f : o.value(QStringLiteral("forms")).toArray()) {
            const QJsonObject fo = f.toObject();
            row.forms.append({fo.value(QStringLiteral("caption")).toString(),
                              fo.value(QStringLiteral("picture")).toString(), fo.value(QStringLiteral("key")).toString()});
        }
        for (const QJsonValue& e : o.value(QStringLiteral("examples")).toArray()) {
            const QJsonObject eo = e.toObject();
            row.examples.append({eo.value(QStringLiteral("word")).toString(),
                                 eo.value(QStringLiteral("highlight")).toString(),
                                 eo.value(QStringLiteral("note")).toString()});
        }
        content.components.append(row);
    }
    for (const QJsonValue& v : *shapes) {
        const QJsonObject o = v.toObject();
        content.shapes.append({o.value(QStringLiteral("key")).toString(), o.value(QStringLiteral("word")).toString(),
                               intList(o.value(QStringLiteral("strokes"))), intList(o.value(QStringLiteral("marked")))});
    }
    return content;
}

const Content& builtIn()
{
    // A function-local static is built once, on the first call, and C++ makes that first build
    // safe across threads. Resources are registered before reading. A failed read logs a warning
    // and leaves empty lists, not an error, for every caller.
    static const Content content = [] {
        ensureContentResources();
        QString error;
        auto loaded = load(QStringLiteral(":/content/reference"), &error);
        if (!loaded)
            qWarning("reference content: %s", qPrintable(error));
        return loaded.value_or(Content{});
    }();
    return content;
}

std::optional<QList<int>> highlightNumbers(const QString& set)
{
    // \G anchors each match at the offset passed in, so items must follow one another with nothing
    // between them. "[5][2]" matches "[5]" at 0 and ends at 3, then "[2]" at 3 and ends at 6,
    // giving {5, 2}. "[0]", "[5] " or "5" give nothing. An empty text skips the loop and gives an
    // empty list.
    static const QRegularExpression item(QStringLiteral("\\G\\[([1-9][0-9]*)\\]"));
    QList<int> numbers;
    int at = 0;
    while (at < set.size()) {
        const QRegularExpressionMatch m = item.match(set, at);
        if (!m.hasMatch())
            return std::nullopt;
        numbers.append(m.captured(1).toInt());
        at = int(m.capturedEnd());
    }
    return numbers;
}

QStringList check(const Content& content, Figures* figures)
{
    QStringList problems;
    Figures f;
    QHash<QString, int> defined;
    for (const ShapeSource& s : content.shapes) {
        // A duplicate is reported once, when its count reaches 2; a third definition adds no
        // further problem.
        if (++defined[s.key] == 2)
            problems << QStringLiteral("shape %1 is defined twice").arg(s.key);
        // A single character is one UTF-16 unit, or two when the first is a high surrogate.
        if (s.word.size() != 1 && !(s.word.size() == 2 && s.word.at(0).isHighSurrogate()))
            problems << QStringLiteral("shape %1: the source is not one character").arg(s.key);
        if (s.strokes.isEmpty() || *std::min_element(s.strokes.begin(), s.strokes.end()) < 1)
            problems << QStringLiteral("shape %1: stroke positions must be 1 or more").arg(s.key);
        // Marked numbers count within the shape's own stroke list, so a shape with 3 strokes
        // accepts 1 to 3.
        for (int m : s.marked)
            if (m < 1 || m > s.strokes.size())
                problems << QStringLiteral("shape %1: marked stroke %2 is not one of its strokes").arg(s.key).arg(m);
    }

    QSet<QString> used;
    QSet<QString> names;
    // One used set covers both stroke rows and component forms, so a key cannot serve in both; the
    // second and every later use is reported.
    const auto useKey = [&](const QString& key, const QString& where) {
        if (!defined.contains(key))
            problems << QStringLiteral("%1: shape %2 has no definition").arg(where, key);
        if (used.contains(key))
            problems << QStringLiteral("%1: shape %2 is used twice").arg(where, key);
        used.insert(key);
    };
    // Object names from stroke labels, stroke pictures, stroke examples and picture forms share
    // one set. An empty name is reported every time it occurs.
    const auto useName = [&](const QString& name, const QString& where) {
        if (name.isEmpty() || names.contains(name))
            problems << QStringLiteral("%1: control name \"%2\" is empty or taken").arg(where, name);
        names.insert(name);
    };

    // Accepts b001 to b250. The first two branches cover 001–099 without 000 (b010 passes through
    // the second branch), then 100–199, 200–249 and 250.
    static const QRegularExpression componentKey(QStringLiteral("^b(0[0-9][1-9]|0[1-9]0|1[0-9][0-9]|2[0-4][0-9]|250)$"));
    for (const StrokeRow& row : content.strokes) {
        ++f.strokeRows;
        useKey(row.key, row.name);
        useName(row.label, row.name);
        useName(row.picture, row.name);
        if (row.examples.isEmpty())
            problems << QStringLiteral("%1: no example").arg(row.name);
        for (const StrokeExample& e : row.examples) {
            ++f.strokeExamples;
            useName(e.label, row.name);
            if (e.position < 0)
                problems << QStringLiteral("%1: %2 has no stroke position").arg(row.name, e.word);
        }
    }
    for (const ComponentRow& row : content.components) {
        ++f.componentRows;
        // Rows need one to four forms and one to four examples.
        if (row.forms.isEmpty() || row.forms.size() > 4 || row.examples.isEmpty() || row.examples.size() > 4)
            problems << QStringLiteral("%1: one to four forms and examples expected").arg(row.name);
        for (const ComponentForm& form : row.forms) {
            ++f.formItems;
            useKey(form.key, row.name);
            if (!componentKey.match(form.key).hasMatch())
                problems << QStringLiteral("%1: %2 is not a component key (b001 to b250)").arg(row.name, form.key);
            // Exactly one of caption and picture must be set. isPicture looks only at caption, so
            // a form with both set would otherwise count as a caption.
            if (form.caption.isEmpty() == form.picture.isEmpty())
                problems << QStringLiteral("%1: a form is either a caption or a picture").arg(row.name);
            if (form.isPicture())
                useName(form.picture, row.name);
        }
        for (const ComponentExample& e : row.examples) {
            ++f.examples;
            const auto numbers = highlightNumbers(e.highlight);
            // An empty highlight set parses as an empty list but is still reported.
            if (!numbers || numbers->isEmpty())
                problems << QStringLiteral("%1: %2 has a malformed highlight set \"%3\"").arg(row.name, e.word, e.highlight);
        }
    }
    for (auto it = defined.cbegin(); it != defined.cend(); ++it)
        if (!used.contains(it.key()))
            problems << QStringLiteral("shape %1 is defined but not used").arg(it.key());
    // Figures are written only after every check, and shapesDefined counts distinct keys, not
    // definitions.
    f.shapesDefined = int(defined.size());
    f.shapesUsed = int(used.size());
    if (figures)
        *figures = f;
    return problems;
}

} // namespace zixue::reference
