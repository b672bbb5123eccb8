/*
 * Builds the three label tables of the pinyin alphabet, each once on its first call and kept as a
 * function-local static: letters, initials and finals. Each entry gets a sequential TntLabel
 * number, its caption, a clip name and its row within the group. Initials and finals come from
 * space-separated row strings through group(); letters come from a loop over A to Z.
 */
#include "pinyin/alphabet_table.h"

#include <QStringList>

namespace zixue::pinyin {

namespace {

// Clip names write ü as u1: "üe" gives "u1e", and other captions pass unchanged.
QString clipOf(QString caption) { return caption.replace(QChar(0x00FC), QStringLiteral("u1")); }

// Labels numbered from firstNumber, one group row per space-separated line.
QList<AlphabetLabel> group(int firstNumber, const QStringList& rows)
{
    QList<AlphabetLabel> out;
    int number = firstNumber;
    // The number keeps counting across rows, while row is the index of the string in the list.
    for (int row = 0; row < rows.size(); ++row)
        for (const QString& caption : rows.at(row).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            out.append({QStringLiteral("TntLabel%1").arg(number++), caption, clipOf(caption), row});
    return out;
}

} // namespace

const QList<AlphabetLabel>& alphabetLetters()
{
    static const QList<AlphabetLabel> letters = [] {
        QList<AlphabetLabel> out;
        for (int i = 0; i < 26; ++i) {
            const QChar upper(u'A' + i);
            const QChar lower = upper.toLower();
            QString clip(lower);
            if (upper == u'V')
                clip = QStringLiteral("ui");
            else if (upper == u'W')
                clip = QStringLiteral("u");
            else if (upper == u'Y')
                clip = QStringLiteral("i");
            // Indexes 0-6 (A-G) go to row 0, 7-13 to row 1, 14-19 to row 2 and 20-25 to row 3; for
            // example i = 19, T, lands in row 2.
            const int row = i < 7 ? 0 : i < 14 ? 1 : i < 20 ? 2 : 3;
            // The name is 578 plus the index, so A is TntLabel578 and Z is TntLabel603; the
            // caption pairs the capital and small letter, as in "Aa".
            out.append({QStringLiteral("TntLabel%1").arg(578 + i), QString(upper) + lower, clip, row});
        }
        return out;
    }();
    return letters;
}

const QList<AlphabetLabel>& alphabetInitials()
{
    // Numbering starts at 610; 14 plus 7 captions give TntLabel610 to TntLabel630.
    static const QList<AlphabetLabel> initials =
        group(610, {QStringLiteral("b p m f d t n l g k h j q x"), QStringLiteral("zh ch sh r z c s")});
    return initials;
}

const QList<AlphabetLabel>& alphabetFinals()
{
    // Starting at 632, the 6, 14 and 4 finals give TntLabel632 to TntLabel655.
    static const QList<AlphabetLabel> finals = group(632, {QStringLiteral("a o e i u ü"),
                                                          QStringLiteral("ai ei ui ao ou iu ie üe er an en in un ün"),
                                                          QStringLiteral("ang eng ing ong")});
    return finals;
}

} // namespace zixue::pinyin
