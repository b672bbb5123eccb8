/*
 * Turns CC-CEDICT numbered pinyin into tone-marked pinyin and rewrites dictionary meanings into
 * plain text for learners. markSyllable handles one syllable and is the base for markPinyin and
 * for the reference rewriting. plainMeaning first cuts out "CL:" lists, then sends each remaining
 * stretch and each listed measure word through a rewrite that handles form references first and
 * bare bracketed readings second. hasReferenceMarkup tests for the same patterns, so a caller can
 * tell whether any markup is left.
 */
#include "pinyin_text.h"

#include "pinyin/syllable_inventory.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace zixue::hanziku {

QString markSyllable(const QString& numbered)
{
    // The syllable must end in one tone digit 1-5 with at least one letter or colon before it;
    // anything else, such as "xx", "a6" or "4", comes back unchanged.
    static const QRegularExpression syllable(QStringLiteral("^([A-Za-z:]*[A-Za-z:])([1-5])$"));
    const auto m = syllable.match(numbered);
    if (!m.hasMatch())
        return numbered;
    QString letters = m.captured(1);
    // Tones 1-4 keep their number and 5 becomes 0, so the light tone is passed on as tone 0.
    const int tone = m.captured(2).toInt() % 5; // 5 is the light tone
    // The u: spelling becomes ü before marking, so "lu:4" is marked as lü.
    letters.replace(QLatin1String("u:"), QStringLiteral("ü")).replace(QLatin1String("U:"), QStringLiteral("Ü"));
    // Case is taken from the first letter and put back after marking in lower case, so "Zhong1"
    // comes back capitalised.
    const bool capital = letters.at(0).isUpper();
    QString lower = letters.toLower();
    QString marked = pinyin::markTone(lower, tone);
    // This applies only when markTone returned the letters unchanged for tones 1-4 and the
    // syllable is "m" or starts with n. For "ng2" the second mark is put after the n, and
    // normalization form C joins letter and mark into one character where Unicode has one.
    if (marked == lower && tone >= 1 && tone <= 4 && (lower == QLatin1String("m") || lower.startsWith(QLatin1Char('n')))) {
        // Syllabic m, n, ng: the mark goes on the nasal itself.
        static const QChar marks[] = {QChar(0x0304), QChar(0x0301), QChar(0x030C), QChar(0x0300)};
        marked = lower.left(1) + marks[tone - 1] + lower.mid(1);
        marked = marked.normalized(QString::NormalizationForm_C);
    }
    if (capital)
        marked[0] = marked.at(0).toUpper();
    return marked;
}

QString markPinyin(const QString& numbered)
{
    // simplified collapses runs of blanks and trims the ends, so extra spaces never produce empty
    // syllables; an empty field gives an empty string.
    const QStringList parts = numbered.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    out.reserve(parts.size());
    for (const QString& p : parts)
        out.append(markSyllable(p));
    return out.join(QLatin1Char(' '));
}

namespace {

// A written form inside a meaning: anything up to a blank, a bracket, a bar or ASCII punctuation
// that separates references ("，" and "·" belong to forms such as 一朝被蛇咬，十年怕井繩).
const QString kForm = QStringLiteral(R"([^\s\[\]|(){}<>,;:"']+)");

bool hasNumberedSyllable(const QString& pinyin)
{
    // Looks for a letter or colon, then a tone digit not followed by another digit: "lu:4" and
    // "han4" count, but "[king]" and "10" do not.
    static const QRegularExpression numbered(QStringLiteral(R"([A-Za-z:][1-5](?![0-9]))"));
    return numbered.match(pinyin).hasMatch();
}

bool hasNonAscii(const QString& s)
{
    // Tests each UTF-16 unit above 0x7F, so Chinese characters and full-width punctuation both
    // make a form non-ASCII.
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() > 0x7F; });
}

// The bracketed pinyin of a reference, marked; broken "lu : 4" spellings mended, no blank before
// a comma.
QString markReferencePinyin(QString pinyin)
{
    static const QRegularExpression brokenColon(QStringLiteral(R"(([uU]) : ?([1-5]))"));
    static const QRegularExpression syllable(QStringLiteral(R"([A-Za-z:]+[1-5](?![0-9]))"));
    // "lu : 4" and "lu :4" both become "lu:4" before syllables are searched for.
    pinyin = pinyin.replace(brokenColon, QStringLiteral("\\1:\\2")).simplified();
    // Syllables may run together ("qi3lai2").
    QString out;
    qsizetype from = 0;
    // Text between matches is copied as it stands and each match is marked on its own, so
    // "qi3lai2" becomes two marked syllables with nothing between them.
    for (auto it = syllable.globalMatch(pinyin); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += pinyin.mid(from, m.capturedStart() - from) + markSyllable(m.captured());
        from = m.capturedEnd();
    }
    out += pinyin.mid(from);
    return out.replace(QStringLiteral(" ,"), QStringLiteral(","));
}

} // namespace

QString plainMeaning(const QString& meaning)
{
    // traditional|simplified[pinyin], traditional|simplified, or form[pinyin]
    static const QRegularExpression reference(QStringLiteral(R"((%1)\|(%1)(?:\[([^\[\]]*)\])?|(%1)\[([^\[\]]*)\])").arg(kForm));
    static const QRegularExpression classifiers(
        QStringLiteral(R"(CL:((?:%1(?:\|%1)?(?:\[[^\[\]]*\])?)(?:, ?%1(?:\|%1)?(?:\[[^\[\]]*\])?)*))").arg(kForm));

    // Rewrites one stretch of meaning text: form references first, then any bracket that still
    // holds numbered pinyin.
    const auto rewrite = [](const QString& text) {
        QString out;
        qsizetype from = 0;
        // A skipped match does not move from, so its text is copied unchanged along with the next
        // stretch.
        for (auto it = reference.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            QString form, pinyin;
            if (m.capturedLength(2) > 0) {
                if (!hasNonAscii(m.captured(1)) && !hasNonAscii(m.captured(2)))
                    continue; // "and/or"-like text, not a form pair
                // Of a pair, only the part after the bar is kept, so "見|见[jian4]" gives "见
                // [jiàn]".
                form = m.captured(2);
                pinyin = m.captured(3);
            } else {
                if (!hasNumberedSyllable(m.captured(5)))
                    continue; // a bracket that is not a reading ("Tai-lo pr. [king]")
                form = m.captured(4);
                pinyin = m.captured(5);
            }
            out += text.mid(from, m.capturedStart() - from) + form;
            // A form whose bracket is empty or blank is written without a bracket.
            if (!pinyin.trimmed().isEmpty())
                out += QStringLiteral(" [") + markReferencePinyin(pinyin) + QLatin1Char(']');
            from = m.capturedEnd();
        }
        out += text.mid(from);
        // Readings in brackets without a form ("Taiwan pr. [han4]") are marked as well.
        static const QRegularExpression reading(QStringLiteral(R"(\[([^\[\]]*)\])"));
        QString marked;
        from = 0;
        // Brackets written by the first pass normally hold no tone digits once their syllables are
        // marked, so this pass changes only readings that had no form in front.
        for (auto it = reading.globalMatch(out); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!hasNumberedSyllable(m.captured(1)))
                continue;
            marked += out.mid(from, m.capturedStart() - from) + QLatin1Char('[') + markReferencePinyin(m.captured(1)) + QLatin1Char(']');
            from = m.capturedEnd();
        }
        return marked + out.mid(from);
    };

    QString out;
    qsizetype from = 0;
    // Each "CL:" list becomes "measure word: " followed by its items. The text before the list is
    // rewritten separately, so a reference never reaches into a list.
    for (auto it = classifiers.globalMatch(meaning); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QStringList words;
        // Items are split on ASCII commas, which kForm never contains; each item is trimmed and
        // rewritten on its own.
        for (const QString& w : m.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
            words.append(rewrite(w.trimmed()));
        out += rewrite(meaning.mid(from, m.capturedStart() - from)) + QStringLiteral("measure word: ") +
               words.join(QStringLiteral(", "));
        from = m.capturedEnd();
    }
    // The tail after the last list, or the whole meaning when there is no list, gets the same
    // rewrite.
    return out + rewrite(meaning.mid(from));
}

bool hasReferenceMarkup(const QString& meaning)
{
    // Matches on any of three things: "CL:", a non-ASCII non-blank character on either side of a
    // bar, or a bracket that holds a letter or colon followed by a tone digit. A bracket such as
    // "[king]" does not count.
    static const QRegularExpression markup(QStringLiteral(R"(CL:|[^\s\x00-\x7F]\||\|[^\s\x00-\x7F]|\[[^\]]*[A-Za-z:][1-5][^\]]*\])"));
    return markup.match(meaning).hasMatch();
}

} // namespace zixue::hanziku
