#include "dictionary/lookups.h"

#include "database/query.h"
#include "database/statements.h"
#include "dictionary/english_ranking.h"
#include "dictionary/search_text.h"

namespace zixue {

LookupText headwordLookupText(const QString& boxText)
{
    const QString text = trimBlanks(boxText);
    for (QChar c : text)
        if (c.unicode() < 127)
            return {{}, QStringLiteral("Can not include english word!")};
    return {text, {}};
}

std::vector<std::pair<QString, QVariant>> headwordLookupValues(const QString& text)
{
    // Text compares by code point here: every headword beginning with the text lies between it
    // and the text with its last character one higher.
    QList<uint> upper = text.toUcs4();
    if (!upper.isEmpty() && upper.last() < 0x10FFFF)
        ++upper.last();
    else
        upper.append(0x10FFFF);
    return {{QStringLiteral("words"), text + QLatin1Char('%')},
            {QStringLiteral("from"), text},
            {QStringLiteral("to"), QString::fromUcs4(reinterpret_cast<const char32_t*>(upper.constData()), upper.size())}};
}

bool runHeadwordLookup(Query& query, const QString& text)
{
    return query.run(QString::fromLatin1(sql::kHeadwordLookup), headwordLookupValues(text));
}

LookupText englishLookupText(const QString& boxText)
{
    const QString text = trimBlanks(boxText);
    if (text.contains(QLatin1Char('%')))
        return {{}, QStringLiteral("Can not include %!")};
    return {searchWords(text).join(QLatin1Char(' ')), {}};
}

bool runEnglishLookup(Query& query, const QString& phrase)
{
    const auto values = dictionary::englishLookupValues(QString::fromLatin1(phrase.toLatin1()));
    return query.run(QString::fromLatin1(sql::kEnglishLookup), {{QStringLiteral("words"), values.words},
                                                                {QStringLiteral("part"), values.words},
                                                                {QStringLiteral("core"), values.core},
                                                                {QStringLiteral("whole"), values.whole}});
}

} // namespace zixue
