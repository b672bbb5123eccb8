/*
 * Parses the course's syllable inventory text into toned syllables and the rows they came from,
 * and answers lookups on them. While parsing, each entry gets its tone-marked form from markTone
 * and its spelling-clip list from spellingOf. Afterwards all toned syllables are sorted by
 * numberingKey and then by tone rank, and numbered p0001 upward in that order; byClip depends on
 * that numbering. instance() parses the resource file once and aborts the program if it is missing
 * or malformed. page() returns one page's syllables re-sorted by row and column for display.
 */
#include "pinyin/syllable_inventory.h"

#include "services/resources.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

namespace zixue::pinyin {

namespace {

const QChar kUmlaut(0x00FC); // ü

// Marked vowels for tones 1 to 4.
QString markedVowel(QChar vowel, int tone)
{
    // Each plain vowel maps to its four marked forms in tone order; a with tone 3 gives ǎ. A
    // character outside the table comes back unmarked.
    static const QHash<QChar, QString> kMarks{
        {QLatin1Char('a'), QStringLiteral("āáǎà")}, {QLatin1Char('e'), QStringLiteral("ēéěè")},
        {QLatin1Char('i'), QStringLiteral("īíǐì")}, {QLatin1Char('o'), QStringLiteral("ōóǒò")},
        {QLatin1Char('u'), QStringLiteral("ūúǔù")}, {kUmlaut, QStringLiteral("ǖǘǚǜ")},
    };
    const QString marks = kMarks.value(vowel);
    return marks.isEmpty() ? QString(vowel) : QString(marks.at(tone - 1));
}

bool isVowel(QChar c) { return QStringLiteral("aeiou").contains(c) || c == kUmlaut; }

// Order of tones within one syllable: light, second, fourth, third, first.
int toneRank(int tone)
{
    // Indexed by tone 0 to 4: light gets 0, second 1, fourth 2, third 3 and first 4.
    static constexpr int kRank[] = {0, 4, 1, 3, 2};
    return kRank[tone];
}

} // namespace

QString markTone(const QString& toneless, int tone)
{
    // Light tone 0 and out-of-range tones leave the syllable as it is, which also keeps
    // markedVowel's index tone - 1 within 0 to 3.
    if (tone < 1 || tone > 4)
        return toneless;
    // The vowel is found by the tone-mark rule: a first, then e, then the o of ou, else the last
    // vowel. "gou" with tone 3 marks index 1 and gives "gǒu"; "liu" with tone 2 falls to the last
    // vowel and gives "liú".
    qsizetype at = toneless.indexOf(QLatin1Char('a'));
    if (at < 0)
        at = toneless.indexOf(QLatin1Char('e'));
    if (at < 0 && toneless.contains(QLatin1String("ou")))
        at = toneless.indexOf(QLatin1String("ou"));
    if (at < 0)
        for (qsizetype i = toneless.size() - 1; i >= 0; --i)
            if (isVowel(toneless.at(i))) {
                at = i;
                break;
            }
    // A syllable with no vowel at all comes back unmarked.
    if (at < 0)
        return toneless;
    QString out = toneless;
    out.replace(at, 1, markedVowel(toneless.at(at), tone));
    return out;
}

QString spellingOf(const QString& toneless)
{
    static const QStringList kWhole{QStringLiteral("wu"),  QStringLiteral("ye"),  QStringLiteral("yi"),
                                    QStringLiteral("yin"), QStringLiteral("ying"), QStringLiteral("yu"),
                                    QStringLiteral("yue"), QStringLiteral("yun")};
    static const QStringList kFinals = QStringLiteral("a o e i u ü ai ei ui ao ou iu ie üe er an en in un ün ang eng ing ong")
                                           .split(QLatin1Char(' '));
    // Whole-read syllables have no spelling clips, so they return empty.
    if (kWhole.contains(toneless))
        return {};
    // "yuan" has its own list, made of the ü clip and "an".
    if (toneless == QLatin1String("yuan"))
        return QStringLiteral("u1;an");
    QString initial;
    // Two-letter initials are tested before single letters, so "zhang" takes "zh" rather than "z".
    for (const char* two : {"zh", "ch", "sh"})
        if (toneless.startsWith(QLatin1String(two)))
            initial = QString::fromLatin1(two);
    // y and w count as initials here, so "ya" spells as "y;a".
    if (initial.isEmpty() && !toneless.isEmpty() && QStringLiteral("bpmfdtnlgkhjqxrzcsyw").contains(toneless.at(0)))
        initial = toneless.left(1);
    if (initial.isEmpty())
        return {}; // a, ai, an, ang, ao, e, en, er, o, ou
    QString rest = toneless.mid(initial.size());
    // After j, q, x or y, a written u stands for ü: for "jue" the rest becomes "üe", which is then
    // clipped as "u1e".
    if (QStringLiteral("jqxy").contains(initial.at(0)) && rest.startsWith(QLatin1Char('u')))
        rest.replace(0, 1, kUmlaut);
    auto clipName = [](QString s) { return s.replace(kUmlaut, QStringLiteral("u1")); };
    // A known final gives two clips, as in "b;a". Otherwise the rest splits into its first letter
    // and the remainder: "guang" gives "g;u;ang", and "juan" gives "j;u1;an".
    if (kFinals.contains(rest))
        return initial + QLatin1Char(';') + clipName(rest);
    return initial + QLatin1Char(';') + clipName(rest.left(1)) + QLatin1Char(';') + clipName(rest.mid(1));
}

QString numberingKey(const QString& toneless)
{
    // Primary: ü read as u; secondary: u before ü ("{" sorts after every letter).
    QString primary = toneless;
    // "lu" gives "lu lu" and "lü" gives "lu lu{"; the first is a prefix of the second, so lu sorts
    // before lü.
    primary.replace(kUmlaut, QLatin1Char('u'));
    QString secondary = toneless;
    secondary.replace(kUmlaut, QLatin1Char('{'));
    return primary + QLatin1Char(' ') + secondary;
}

std::optional<SyllableInventory> SyllableInventory::parse(const QString& text, QString* error)
{
    // Reports the reason only when the caller passed an error string; the parse always yields
    // nullopt.
    auto fail = [error](const QString& why) -> std::optional<SyllableInventory> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // A line is page letter, declared count, colon and a comma list. An entry is toneless letters,
    // then one digit per tone in column order.
    static const QRegularExpression kLine(QStringLiteral("^([a-z]) (\\d+): (.*)$"));
    static const QRegularExpression kEntry(QStringLiteral("^([a-zü]+) ([0-4]+)$"));
    SyllableInventory inv;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        // Lines are trimmed; blank lines and lines starting with # are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto m = kLine.match(line);
        if (!m.hasMatch())
            return fail(QStringLiteral("bad line: ") + line);
        const QChar page = m.captured(1).at(0);
        const int declared = m.captured(2).toInt();
        int count = 0;
        int row = 0;
        // row restarts at 0 on each line: each entry is one row of its page, and each tone digit
        // is one column.
        for (const QString& item : m.captured(3).split(QLatin1Char(','))) {
            const auto e = kEntry.match(item.trimmed());
            if (!e.hasMatch())
                return fail(QStringLiteral("bad entry: ") + item);
            SyllableRow r{e.captured(1), {}, page};
            const QString tones = e.captured(2);
            for (int column = 0; column < tones.size(); ++column) {
                const int tone = tones.at(column).digitValue();
                // A tone repeated within one entry is rejected; "ba 11" fails.
                if (r.tones.contains(tone))
                    return fail(QStringLiteral("tone twice: ") + item);
                r.tones.append(tone);
                // Syllables are appended in file order; clip stays empty until the numbering
                // below.
                inv.m_syllables.append(
                    {r.toneless, tone, markTone(r.toneless, tone), {}, page, spellingOf(r.toneless), row, column});
            }
            count += int(r.tones.size());
            inv.m_rows.append(r);
            ++row;
        }
        // The declared count must match the toned syllables on the line: "b 3: ba 12, bo 1"
        // passes, and "b 4: ..." with the same entries fails.
        if (count != declared)
            return fail(QStringLiteral("page %1 has %2 toned syllables, not %3").arg(page).arg(count).arg(declared));
    }
    // The sort is stable, so entries that compare equal on both key and tone rank keep their file
    // order.
    std::stable_sort(inv.m_syllables.begin(), inv.m_syllables.end(), [](const ToneSyllable& a, const ToneSyllable& b) {
        const QString ka = numberingKey(a.toneless);
        const QString kb = numberingKey(b.toneless);
        if (ka != kb)
            return ka < kb;
        return toneRank(a.tone) < toneRank(b.tone);
    });
    // Clips are "p" plus the 1-based position padded to four digits: index 0 gives p0001 and index
    // 1209 gives p1210.
    for (qsizetype i = 0; i < inv.m_syllables.size(); ++i)
        inv.m_syllables[i].clip = QStringLiteral("p%1").arg(i + 1, 4, 10, QLatin1Char('0'));
    return inv;
}

const SyllableInventory& SyllableInventory::instance()
{
    // Built once, on the first call, through the function-local static.
    static const SyllableInventory inventory = [] {
        ensureContentResources();
        QFile file(QStringLiteral(":/content/pinyin/syllables.txt"));
        // qFatal ends the program, so callers never see an empty inventory.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("syllable inventory missing from the resources");
        QString error;
        auto parsed = parse(QString::fromUtf8(file.readAll()), &error);
        if (!parsed)
            qFatal("syllable inventory: %s", qPrintable(error));
        return *parsed;
    }();
    return inventory;
}

// Returns copies filtered by page letter, ordered by row and then column, which is their grid
// position on the page.
QList<ToneSyllable> SyllableInventory::page(QChar letter) const
{
    QList<ToneSyllable> out;
    for (const ToneSyllable& s : m_syllables)
        if (s.page == letter)
            out.append(s);
    std::sort(out.begin(), out.end(), [](const ToneSyllable& a, const ToneSyllable& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    return out;
}

const ToneSyllable* SyllableInventory::byClip(const QString& clip) const
{
    bool ok = false;
    // Reads the digits after the first character; "p0012" gives 12, which is index 11. A missing
    // 'p', a length other than 5, a non-number or an out-of-range number all yield null.
    const int n = clip.mid(1).toInt(&ok);
    if (!clip.startsWith(QLatin1Char('p')) || clip.size() != 5 || !ok || n < 1 || n > m_syllables.size())
        return nullptr;
    return &m_syllables[n - 1];
}

const ToneSyllable* SyllableInventory::find(const QString& toneless, int tone) const
{
    // Linear search; the first toneless and tone match in clip order wins.
    for (const ToneSyllable& s : m_syllables)
        if (s.toneless == toneless && s.tone == tone)
            return &s;
    return nullptr;
}

const ToneSyllable* SyllableInventory::byMarked(const QString& marked) const
{
    // Linear search; the first syllable in clip order whose marked form matches wins.
    for (const ToneSyllable& s : m_syllables)
        if (s.marked == marked)
            return &s;
    return nullptr;
}

} // namespace zixue::pinyin
