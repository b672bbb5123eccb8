#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace zixue::pinyin {

// One toned syllable of the course's sound set.
struct ToneSyllable {
    QString toneless; // letters without tone mark, ü written as ü
    int tone = 0;     // 1-4, 0 for the light tone
    QString marked;   // with its tone mark: "bā", "lǜ", "ma"
    QString clip;     // "p0001" .. "p1210", in the word clip folder
    QChar page;       // the syllable page it stands on: 'a' .. 'z'
    QString spelling; // spelling clips in the pinyin clip folder ("b;a", "j;u1;an"), empty when it has none
    int row = 0;      // 0-based row on its page
    int column = 0;   // 0-based column on its page
};

struct SyllableRow {
    QString toneless;
    QList<int> tones; // in column order
    QChar page;
};

// The 398 syllables and 1210 toned syllables with their clip numbering.
class SyllableInventory final
{
public:
    // Parses the inventory text (one line per page: "b 57: ba 12340, bai 1234, ...").
    static std::optional<SyllableInventory> parse(const QString& text, QString* error = nullptr);
    // The inventory compiled into the program.
    static const SyllableInventory& instance();

    const QList<SyllableRow>& rows() const { return m_rows; }
    // Every toned syllable, in clip order (p0001 first).
    const QList<ToneSyllable>& syllables() const { return m_syllables; }
    QList<ToneSyllable> page(QChar letter) const;
    const ToneSyllable* byClip(const QString& clip) const;
    const ToneSyllable* find(const QString& toneless, int tone) const;
    const ToneSyllable* byMarked(const QString& marked) const;

private:
    QList<SyllableRow> m_rows;
    QList<ToneSyllable> m_syllables;
};

// Pinyin with its tone mark placed by the standard rule (a or e; o of ou; else the last vowel).
QString markTone(const QString& toneless, int tone);
// The spelling clip list of a toneless syllable, empty for syllables without one.
QString spellingOf(const QString& toneless);
// The sort key of the numbering: letters with ü read as u, then u before ü.
QString numberingKey(const QString& toneless);

} // namespace zixue::pinyin
