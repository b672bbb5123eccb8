/*
 * Turns search-box text into the two dictionary lookups and runs them on a Query. A box's text
 * first goes through its LookupText function, which trims it and either refuses it with a message
 * or passes it on. The run function then binds what the matching values or statement function
 * builds; those can also be called alone to get the same binds without running anything.
 */
#include "dictionary/lookups.h"

#include "database/query.h"
#include "database/statements.h"
#include "dictionary/english_ranking.h"
#include "dictionary/search_text.h"

namespace zixue {

LookupText headwordLookupText(const QString& boxText)
{
    const QString text = trimBlanks(boxText);
    // Any character below 127 refuses the text, so digits, inner spaces and ASCII punctuation are
    // refused as well as Latin letters.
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
    // Example: for a text ending in U+6C34 the upper bound ends in U+6C35. An empty text, or one
    // ending in U+10FFFF, gets U+10FFFF appended instead.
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
    // Runs of spaces become one, so "ice   cream" gives "ice cream".
    return {searchWords(text).join(QLatin1Char(' ')), {}};
}

std::pair<QString, std::vector<std::pair<QString, QVariant>>> englishLookupStatement(const QString& phrase)
{
    // The Latin-1 round trip turns each character outside Latin-1 into "?".
    const auto v = dictionary::englishLookupValues(QString::fromLatin1(phrase.toLatin1()));
    std::vector<std::pair<QString, QVariant>> params{{QStringLiteral("phrase"), v.phrase},
                                                     {QStringLiteral("core"), v.core},
                                                     {QStringLiteral("whole"), v.whole}};
    // Only an indexed phrase binds :match and gets the trigram statement; otherwise the scanning
    // statement gets the LIKE pattern :words. Both bind phrase, core and whole.
    if (dictionary::englishPhraseIndexed(v.phrase)) {
        params.emplace_back(QStringLiteral("match"), v.match);
        return {QString::fromLatin1(sql::kEnglishLookup), params};
    }
    params.emplace_back(QStringLiteral("words"), v.words);
    return {QString::fromLatin1(sql::kEnglishLookupShort), params};
}

bool runEnglishLookup(Query& query, const QString& phrase)
{
    const auto [statement, params] = englishLookupStatement(phrase);
    return query.run(statement, params);
}

} // namespace zixue
