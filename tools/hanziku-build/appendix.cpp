/*
 * Turns the appendix's daily-word and sentence JSON into table rows. parse reports malformed JSON
 * with the file name and byte offset. Each reader stops at the first bad topic, word or sentence
 * and returns an error with an empty row list, discarding rows gathered before it.
 */
#include "appendix.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zixue::hanziku {

namespace {

bool parse(const QByteArray& json, const QString& fileName, QJsonObject& out, QString& error)
{
    QJsonParseError parsed;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parsed);
    if (doc.isNull()) {
        error = QStringLiteral("%1: %2 at offset %3").arg(fileName, parsed.errorString()).arg(parsed.offset);
        return false;
    }
    // A document that parses but is not an object, such as a top-level array, gives an empty
    // object, so the readers find nothing and return zero rows with no error.
    out = doc.object();
    return true;
}

} // namespace

AppendixRows dailyWordRows(const QByteArray& json, const QString& fileName)
{
    AppendixRows out;
    QJsonObject root;
    if (!parse(json, fileName, root, out.error))
        return out;
    for (const QJsonValue& t : root.value(QLatin1String("topics")).toArray()) {
        const QJsonObject topic = t.toObject();
        const QString code = topic.value(QLatin1String("code")).toString();
        // A missing code reads as an empty string and is rejected, as is any code longer than one
        // UTF-16 unit, such as "AB".
        if (code.size() != 1) {
            return {{}, QStringLiteral("%1: topic code '%2' is not one letter").arg(fileName, code)};
        }
        // Numbering restarts for each topic: topic A's words get 1, 2, 3…, and topic B's start
        // again at 1.
        int xuhao = 0;
        for (const QJsonValue& w : topic.value(QLatin1String("words")).toArray()) {
            const QJsonObject o = w.toObject();
            const QString word = o.value(QLatin1String("word")).toString();
            if (word.isEmpty()) {
                return {{}, QStringLiteral("%1: topic %2 has a word without text").arg(fileName, code)};
            }
            // A missing pinyin or english reads as a null QString, not as an error.
            out.rows.append({code, ++xuhao, word, o.value(QLatin1String("pinyin")).toString(),
                             o.value(QLatin1String("english")).toString()});
        }
    }
    return out;
}

AppendixRows sentenceRows(const QByteArray& json, const QString& fileName)
{
    AppendixRows out;
    QJsonObject root;
    if (!parse(json, fileName, root, out.error))
        return out;
    for (const QJsonValue& s : root.value(QLatin1String("sentences")).toArray()) {
        const QJsonObject o = s.toObject();
        const QString sentence = o.value(QLatin1String("sentence")).toString();
        // A missing or empty sentence rejects the whole file, not just that entry.
        if (sentence.isEmpty()) {
            return {{}, QStringLiteral("%1: a sentence without text").arg(fileName)};
        }
        out.rows.append({sentence, o.value(QLatin1String("pinyin")).toString(), o.value(QLatin1String("english")).toString()});
    }
    return out;
}

} // namespace zixue::hanziku
