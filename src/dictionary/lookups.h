#pragma once

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace zixue {

class Query;

// The two dictionary lookups as the tabs run them, shared with the zidian-search tool so that it
// prints exactly the rows the grids show.

// What a search box's text asks for: the text to look up (empty: do nothing) or the message that
// refuses it.
struct LookupText {
    QString text;
    QString refusal;
};

// Chinese-English box: trimmed; refused when a character is below code 127.
LookupText headwordLookupText(const QString& boxText);
// Entries whose headword begins with text, in dictionary order (ADOQuery4), and the values that
// statement binds for the text (none of its characters below code 127).
bool runHeadwordLookup(Query& query, const QString& text);
std::vector<std::pair<QString, QVariant>> headwordLookupValues(const QString& text);

// English box: trimmed, spaces squeezed; refused when it holds "%".
LookupText englishLookupText(const QString& boxText);
// Entries whose English contains the phrase, what the learner most likely means first (ADOQuery11).
// The box holds 8-bit text: what it cannot hold arrives as "?".
bool runEnglishLookup(Query& query, const QString& phrase);
// The statement that lookup runs for the phrase and the values it binds.
std::pair<QString, std::vector<std::pair<QString, QVariant>>> englishLookupStatement(const QString& phrase);

} // namespace zixue
