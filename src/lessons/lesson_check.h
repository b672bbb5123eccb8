#pragma once

#include "lessons/lesson_content.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace zixue::pinyin {
class SyllableInventory;
}

namespace zixue::lessons {

// The fixed shape of units 2 to 20: titles, item counts and the recordings each unit introduces.
struct CatalogueRow {
    int unit = 0;
    QString englishTitle;
    QString chineseTitle;
    int expressions = 0;
    int scenes = 0;
    int lines = 0;
    int words = 0;
    int numbers = 0;
    QString newExpressionClips; // "c001 to c028"
    QString newDialogueClips;   // "m001 to m010; w001 to w007"
};
// Units 2 to 20, in order.
const QList<CatalogueRow>& catalogue();
const CatalogueRow* catalogueRow(int unit);

// "c001 to c028; m034" -> every clip named; "" -> nothing.
QStringList expandClipRanges(const QString& ranges);
// The reverse: sorted clips as ranges, letter groups joined by "; ", ranges by ", " inside a letter.
QString compressClips(QStringList clips);

// Whether a clip belongs to the recorded expression set or to one of the dialogue voices.
bool isExpressionClip(const QString& clip);
bool isDialogueClip(const QString& clip);

// Figures of one unit as found in its content.
struct UnitFigures {
    int unit = 0;
    bool written = false;
    int expressions = 0;
    int scenes = 0;
    int lines = 0;
    int words = 0;
    int numbers = 0;
    QStringList newExpressionClips;
    QStringList newDialogueClips;
    bool matches = false; // equal to the catalogue row
};

struct CheckReport {
    QList<UnitFigures> units; // 2 to 20
    QStringList errors;
    bool ok() const { return errors.isEmpty(); }
    // One row per unit with its figures next to the catalogue's.
    QString table() const;
};

// Checks the written units (keyed by unit number, 2 to 20) against the catalogue and the syllable
// numbering. Units not written are listed as such and are not an error.
CheckReport checkLessons(const QMap<int, LessonUnit>& units, const pinyin::SyllableInventory& inventory);

// The syllable clips that voice a pinyin text: the toned syllable's clip; for a light tone the
// syllable's light-tone clip, else its first full tone. Empty when a syllable is not in the inventory
// (missing then names the first such syllable).
QStringList voiceClips(const QString& pinyin, const pinyin::SyllableInventory& inventory, QString* missing = nullptr);

} // namespace zixue::lessons
