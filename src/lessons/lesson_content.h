#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace zixue::lessons {

// The course content of units 2 to 20 as read from content/lessons/unitNN.json (see content/README.md).
// Positions are not stored: the page lays the items out in their order.

struct Bilingual {
    QString chinese;
    QString english;
};

enum class ItemKind {
    Text,       // explanatory paragraph, no sound
    Expression, // useful expression: pinyin, Chinese, English; one "c" clip
    Line,       // dialogue line: role, pinyin, Chinese, English; one "m"/"w"/"k" clip or an expression clip
    Direction,  // stage direction between lines, no sound
    Scene,      // scene heading ("a.在飞机上"), no sound
    Word,       // word row: Chinese, "[Bāng Zhù]", English meanings; one syllable clip per syllable
    Number,     // number row (digits label, numeral, "[Shí èr]"); one syllable clip per syllable
};

struct LessonItem {
    ItemKind kind = ItemKind::Text;
    QString chinese; // without spaces between characters; for a line, without the role
    QString pinyin;  // syllables capitalised and separated by spaces; in square brackets for words
    QString english;
    Bilingual role;  // dialogue line: the speaker ("旅客", "Passenger")
    QString digits;  // number: "12.235"
    QString clips;   // ";"-separated clip names
    QString folder;  // the SoundFolder the clips live in, from their letter

    bool audible() const { return !clips.isEmpty(); }
};

struct LessonSection {
    Bilingual heading;
    QList<LessonItem> items;
    QList<LessonSection> sections; // lettered sub-sections, after the items
};

struct LessonNote {
    QString letter; // "A"
    QString chinese;
    QString english;
};

struct LessonUnit {
    int unit = 0;
    Bilingual title;
    QStringList introductionChinese;
    QStringList introductionEnglish;
    QList<LessonSection> course; // "Course and Dialogues"
    QList<LessonSection> words;  // "New Words and Expressions"
    QList<LessonNote> notes;     // "Notes"

    bool hasBody() const { return !course.isEmpty() || !words.isEmpty() || !notes.isEmpty(); }
};

// Parses one unit file; on failure returns nothing and says why (with the JSON path of the fault).
std::optional<LessonUnit> parseLessonUnit(const QByteArray& json, QString* error = nullptr);
// The unit compiled into the program (":/content/lessons/unitNN.json"); nothing when it is not written.
std::optional<LessonUnit> loadLessonUnit(int unit, QString* error = nullptr);
// Units 2 to 20 from a folder of unitNN.json files, or from the compiled-in content when folder is
// empty. Units not written are absent; a file that does not parse is absent and named in errors.
QMap<int, LessonUnit> loadLessonUnits(const QString& folder, QStringList* errors);
// The unit's file name: "unit02.json".
QString unitFileName(int unit);

// "sound\daily\" for "c...", "sound\dialogue\" for "m/w/k...", "sound\word\" for "p...", else empty.
QString folderOfClip(const QString& clip);

// Every item of a tab in page order (section items first, then its sub-sections).
QList<const LessonItem*> flatItems(const QList<LessonSection>& sections);

// Number of Chinese characters (Han script) in a text.
int hanCount(const QString& text);

// One syllable of a pinyin text: "Bāng" -> toneless "bang", tone 1; "Ma" -> "ma", tone 0.
struct PinyinSyllable {
    QString text;
    QString toneless;
    int tone = 0;
};
// The syllables of a pinyin text (runs of letters; punctuation, brackets and spaces separate them).
QList<PinyinSyllable> pinyinSyllables(const QString& pinyin);

} // namespace zixue::lessons
