/*
 * Reads a lesson unit's JSON into the LessonUnit structures, checking the type of every field and
 * naming the JSON path of the first fault it finds. The helpers in the anonymous namespace throw
 * Failure with paths such as "course[0].items[2].clips", and parseLessonUnit turns that into its
 * error string and an empty result. loadLessonUnit reads one compiled-in resource. loadLessonUnits
 * walks units 2 to 20 from the resources or from a folder, and keeps only files whose stated unit
 * number matches their name. The remaining functions map clip names to sound folders, flatten
 * sections, count Han characters and split pinyin into toned syllables.
 */
#include "lessons/lesson_content.h"

#include "services/procedures.h"
#include "services/resources.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zixue::lessons {

namespace {

// Carries the message out of the nested parse helpers. It is thrown only in this file and caught
// in parseLessonUnit, so it never reaches callers.
struct Failure {
    QString text;
};

QString stringAt(const QJsonObject& object, const char* key, const QString& path, bool required)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Here an explicit null counts as absent. stringsAt and arrayAt instead treat null as a value
    // of the wrong type.
    if (value.isUndefined() || value.isNull()) {
        if (required)
            throw Failure{QStringLiteral("%1.%2 is missing").arg(path, QLatin1String(key))};
        return {};
    }
    if (!value.isString())
        throw Failure{QStringLiteral("%1.%2 is not a string").arg(path, QLatin1String(key))};
    return value.toString();
}

QStringList stringsAt(const QJsonObject& object, const char* key, const QString& path)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined())
        return {};
    // A single string is taken as a one-element list, so "english": "x" and "english": ["x"] give
    // the same result.
    if (value.isString())
        return {value.toString()};
    if (!value.isArray())
        throw Failure{QStringLiteral("%1.%2 is neither a string nor a list").arg(path, QLatin1String(key))};
    QStringList out;
    const QJsonArray array = value.toArray();
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString())
            throw Failure{QStringLiteral("%1.%2[%3] is not a string").arg(path, QLatin1String(key)).arg(i)};
        out.append(array.at(i).toString());
    }
    return out;
}

QJsonObject objectAt(const QJsonValue& value, const QString& path)
{
    if (!value.isObject())
        throw Failure{QStringLiteral("%1 is not an object").arg(path)};
    return value.toObject();
}

QJsonArray arrayAt(const QJsonObject& object, const char* key, const QString& path)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // An absent list gives an empty array, so every list in a unit file is optional.
    if (value.isUndefined())
        return {};
    if (!value.isArray())
        throw Failure{QStringLiteral("%1.%2 is not a list").arg(path, QLatin1String(key))};
    return value.toArray();
}

Bilingual bilingualAt(const QJsonObject& object, const char* key, const QString& path, bool required)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // Only an absent key counts as missing. A null value goes on to objectAt and fails there as
    // "is not an object". Once the object is present, both of its strings are required, although
    // they may be empty.
    if (value.isUndefined()) {
        if (required)
            throw Failure{QStringLiteral("%1.%2 is missing").arg(path, QLatin1String(key))};
        return {};
    }
    // The path grows with the key, for example "root.title", so a fault reads "root.title.chinese
    // is missing".
    const QString inner = path + QLatin1Char('.') + QLatin1String(key);
    const QJsonObject o = objectAt(value, inner);
    return {stringAt(o, "chinese", inner, true), stringAt(o, "english", inner, true)};
}

// Maps the "kind" strings of the file to ItemKind. The table is built once, on the first call.
const QList<std::pair<QString, ItemKind>>& kindNames()
{
    static const QList<std::pair<QString, ItemKind>> names{
        {QStringLiteral("text"), ItemKind::Text},         {QStringLiteral("expression"), ItemKind::Expression},
        {QStringLiteral("line"), ItemKind::Line},         {QStringLiteral("direction"), ItemKind::Direction},
        {QStringLiteral("scene"), ItemKind::Scene},       {QStringLiteral("word"), ItemKind::Word},
        {QStringLiteral("number"), ItemKind::Number},
    };
    return names;
}

LessonItem parseItem(const QJsonObject& o, const QString& path)
{
    LessonItem item;
    const QString kind = stringAt(o, "kind", path, true);
    // The loop does not break early. The names are distinct, so at most one entry matches.
    bool known = false;
    for (const auto& [name, k] : kindNames())
        if (name == kind) {
            item.kind = k;
            known = true;
        }
    if (!known)
        throw Failure{QStringLiteral("%1.kind \"%2\" is not an item kind").arg(path, kind)};

    // Audible kinds must carry pinyin and clips. English is optional only for numbers.
    const bool audible = item.kind == ItemKind::Expression || item.kind == ItemKind::Line ||
                         item.kind == ItemKind::Word || item.kind == ItemKind::Number;
    item.chinese = stringAt(o, "chinese", path, true);
    item.english = stringAt(o, "english", path, item.kind != ItemKind::Number);
    item.pinyin = stringAt(o, "pinyin", path, audible);
    item.clips = stringAt(o, "clips", path, audible);
    // A silent kind such as text or scene may not name clips. For these kinds an absent "clips"
    // key reads as empty.
    if (!audible && !item.clips.isEmpty())
        throw Failure{QStringLiteral("%1 is a %2 and cannot have clips").arg(path, kind)};
    if (item.kind == ItemKind::Line)
        item.role = bilingualAt(o, "role", path, true);
    if (item.kind == ItemKind::Number)
        item.digits = stringAt(o, "digits", path, true);
    if (audible) {
        QStringList clips;
        // Each ';'-separated piece must name a clip in the same folder as the first piece.
        // "m001;w002" passes because m and w share the dialogue folder. A piece like "x1" or "c"
        // gives an empty folder and is rejected.
        SplitText(item.clips, QLatin1Char(';'), clips);
        if (clips.isEmpty())
            throw Failure{QStringLiteral("%1.clips is empty").arg(path)};
        // The folder is taken from the first clip and stored so the page can play the item's clips
        // without working it out again.
        item.folder = folderOfClip(clips.first());
        for (const QString& clip : clips)
            if (clip.isEmpty() || folderOfClip(clip) != item.folder || item.folder.isEmpty())
                throw Failure{QStringLiteral("%1.clips \"%2\" mixes folders or names no clip").arg(path, item.clips)};
    }
    return item;
}

LessonSection parseSection(const QJsonObject& o, const QString& path, int depth)
{
    LessonSection section;
    section.heading = bilingualAt(o, "heading", path, false);
    const QJsonArray items = arrayAt(o, "items", path);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString inner = QStringLiteral("%1.items[%2]").arg(path).arg(i);
        section.items.append(parseItem(objectAt(items.at(i), inner), inner));
    }
    const QJsonArray subs = arrayAt(o, "sections", path);
    // Nesting stops at two levels: top sections may hold sub-sections, but sub-sections may not.
    // The check runs before any sub-section is parsed.
    if (!subs.isEmpty() && depth > 0)
        throw Failure{QStringLiteral("%1.sections: sub-sections cannot have sub-sections").arg(path)};
    for (qsizetype i = 0; i < subs.size(); ++i) {
        const QString inner = QStringLiteral("%1.sections[%2]").arg(path).arg(i);
        section.sections.append(parseSection(objectAt(subs.at(i), inner), inner, depth + 1));
    }
    return section;
}

QList<LessonSection> parseTab(const QJsonObject& root, const char* key)
{
    QList<LessonSection> out;
    // The path starts empty, so fault paths begin with the tab key, as in "words[3]".
    const QJsonArray sections = arrayAt(root, key, QString());
    for (qsizetype i = 0; i < sections.size(); ++i) {
        const QString path = QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i);
        out.append(parseSection(objectAt(sections.at(i), path), path, 0));
    }
    return out;
}

} // namespace

std::optional<LessonUnit> parseLessonUnit(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // This rejects both malformed JSON and valid JSON whose top level is not an object, such as an
    // array.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("not a JSON object: %1 at offset %2")
                         .arg(parseError.errorString())
                         .arg(parseError.offset);
        return std::nullopt;
    }
    try {
        const QJsonObject root = doc.object();
        LessonUnit unit;
        const QJsonValue number = root.value(QLatin1String("unit"));
        // Units 1 to 20 are accepted here, although loadLessonUnits asks only for 2 to 20.
        if (!number.isDouble() || number.toInt() < 1 || number.toInt() > 20)
            throw Failure{QStringLiteral("unit is not a number from 1 to 20")};
        unit.unit = number.toInt();
        unit.title = bilingualAt(root, "title", QStringLiteral("root"), true);
        // The introduction is optional. When present it must be an object, and both of its lists
        // may be absent.
        if (root.contains(QLatin1String("introduction"))) {
            const QJsonObject intro = objectAt(root.value(QLatin1String("introduction")), QStringLiteral("introduction"));
            unit.introductionChinese = stringsAt(intro, "chinese", QStringLiteral("introduction"));
            unit.introductionEnglish = stringsAt(intro, "english", QStringLiteral("introduction"));
        }
        unit.course = parseTab(root, "course");
        unit.words = parseTab(root, "words");
        // Every note needs a letter, a Chinese text and an English text.
        const QJsonArray notes = arrayAt(root, "notes", QString());
        for (qsizetype i = 0; i < notes.size(); ++i) {
            const QString path = QStringLiteral("notes[%1]").arg(i);
            const QJsonObject o = objectAt(notes.at(i), path);
            unit.notes.append({stringAt(o, "letter", path, true), stringAt(o, "chinese", path, true),
                               stringAt(o, "english", path, true)});
        }
        return unit;
    } catch (const Failure& failure) {
        if (error)
            *error = failure.text;
        return std::nullopt;
    }
}

QString unitFileName(int unit)
{
    // The number is zero-padded to two digits: 2 gives "unit02.json" and 20 gives "unit20.json".
    return QStringLiteral("unit%1.json").arg(unit, 2, 10, QLatin1Char('0'));
}

std::optional<LessonUnit> loadLessonUnit(int unit, QString* error)
{
    ensureContentResources();
    QFile file(QStringLiteral(":/content/lessons/") + unitFileName(unit));
    // Any failure to open the resource is reported as "is not written". loadLessonUnits relies on
    // that wording to tell an absent unit from a broken one.
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("%1 is not written").arg(unitFileName(unit));
        return std::nullopt;
    }
    return parseLessonUnit(file.readAll(), error);
}

QMap<int, LessonUnit> loadLessonUnits(const QString& folder, QStringList* errors)
{
    QMap<int, LessonUnit> units;
    for (int n = 2; n <= 20; ++n) {
        QString error;
        std::optional<LessonUnit> unit;
        if (folder.isEmpty()) {
            unit = loadLessonUnit(n, &error);
            // An absent compiled-in unit is skipped silently. A parse error falls through and is
            // recorded in errors.
            if (!unit && error.endsWith(QStringLiteral("is not written")))
                continue;
        } else {
            QFile file(folder + QLatin1Char('/') + unitFileName(n));
            // In a folder, a missing file is skipped, while a file that exists but cannot be
            // opened is reported with the file's error text.
            if (!file.exists())
                continue;
            if (file.open(QIODevice::ReadOnly))
                unit = parseLessonUnit(file.readAll(), &error);
            else
                error = file.errorString();
        }
        // The contents must agree with the file name. If unit03.json says "unit": 4, it is dropped
        // and reported as "the file says unit 4".
        if (unit && unit->unit != n) {
            error = QStringLiteral("the file says unit %1").arg(unit->unit);
            unit.reset();
        }
        if (unit)
            units.insert(n, *unit);
        else if (errors)
            errors->append(unitFileName(n) + QStringLiteral(": ") + error);
    }
    return units;
}

QString folderOfClip(const QString& clip)
{
    // A clip is one letter followed by at least one ASCII digit. "c001" is accepted, but "c",
    // "c1a" and any name with a non-ASCII digit are rejected. That last case is why the unicode >
    // 127 test follows isDigit.
    if (clip.size() < 2)
        return {};
    for (qsizetype i = 1; i < clip.size(); ++i)
        if (!clip.at(i).isDigit() || clip.at(i).unicode() > 127)
            return {};
    // The letter is case-sensitive, so "C001" gives an empty folder. Only c, m, w, k and p map to
    // a folder.
    switch (clip.at(0).unicode()) {
    case 'c':
        return kDailyFolder;
    case 'm':
    case 'w':
    case 'k':
        return kDialogueFolder;
    case 'p':
        return kWordFolder;
    default:
        return {};
    }
}

// Walks depth-first, taking each section's items before its sub-sections. The pointers point into
// the given sections, so they stay usable only while that list lives and is unchanged.
QList<const LessonItem*> flatItems(const QList<LessonSection>& sections)
{
    QList<const LessonItem*> out;
    for (const LessonSection& section : sections) {
        for (const LessonItem& item : section.items)
            out.append(&item);
        out.append(flatItems(section.sections));
    }
    return out;
}

int hanCount(const QString& text)
{
    int count = 0;
    for (QChar c : text)
        if (c.script() == QChar::Script_Han)
            ++count;
    return count;
}

// For example, "[Bāng Zhù]" gives "Bāng" (toneless "bang", tone 1) and "Zhù" (toneless "zhu", tone
// 4). ù sits at index 19 of marked, so 19/4 = 4 picks 'u' and 19%4 + 1 = 4 gives the tone.
QList<PinyinSyllable> pinyinSyllables(const QString& pinyin)
{
    // Marked vowel -> plain vowel and tone.
    static const QString marked = QStringLiteral("āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜ");
    static const QString plain = QStringLiteral("aeiouü");
    QList<PinyinSyllable> out;
    PinyinSyllable current;
    // Appends the syllable built so far, if any, and resets it, so the next syllable starts at
    // tone 0.
    auto flush = [&] {
        if (!current.text.isEmpty())
            out.append(current);
        current = {};
    };
    for (QChar c : pinyin) {
        // Any non-letter ends a syllable: spaces, brackets, apostrophes and digits. So "Xī'ān"
        // gives two syllables.
        if (!c.isLetter()) {
            flush();
            continue;
        }
        current.text.append(c);
        const QChar lower = c.toLower();
        // The letter is lowered before the lookup, so capital marked vowels such as "Ā" are found.
        // If a syllable has two marked vowels, the last one sets the tone.
        const qsizetype at = marked.indexOf(lower);
        if (at >= 0) {
            current.toneless.append(plain.at(at / 4));
            current.tone = int(at % 4) + 1;
        } else {
            current.toneless.append(lower);
        }
    }
    // The final flush keeps the last syllable when the text does not end in a separator.
    flush();
    return out;
}

} // namespace zixue::lessons
