#include "pinyin_text.h"

#include "pinyin/syllable_inventory.h"

#include <QRegularExpression>
#include <QStringList>

namespace zixue::hanziku {

QString markSyllable(const QString& numbered)
{
    static const QRegularExpression syllable(QStringLiteral("^([A-Za-z:]*[A-Za-z:])([1-5])$"));
    const auto m = syllable.match(numbered);
    if (!m.hasMatch())
        return numbered;
    QString letters = m.captured(1);
    const int tone = m.captured(2).toInt() % 5; // 5 is the light tone
    letters.replace(QLatin1String("u:"), QStringLiteral("ü")).replace(QLatin1String("U:"), QStringLiteral("Ü"));
    const bool capital = letters.at(0).isUpper();
    QString lower = letters.toLower();
    QString marked = pinyin::markTone(lower, tone);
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
    const QStringList parts = numbered.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList out;
    out.reserve(parts.size());
    for (const QString& p : parts)
        out.append(markSyllable(p));
    return out.join(QLatin1Char(' '));
}

} // namespace zixue::hanziku
