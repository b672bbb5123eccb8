#pragma once

#include <QString>
#include <QStringList>

namespace zixue {

// Trims leading and trailing blanks and control characters (code points up to U+0020) the way the
// search boxes always have; other white space, the ideographic space included, is kept.
inline QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// The words of a search text: pieces between runs of U+0020 only, in order, none empty.
inline QStringList searchWords(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace zixue
