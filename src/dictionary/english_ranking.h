#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>

// What the English search orders by. A dictionary entry holds many senses ("water; river; to
// swim"), so the length of the whole text says little about how well an entry answers a phrase;
// the order looks at each sense that contains the phrase, in two normalised forms made here by the
// same functions as the forms of the phrase. The connection gets the order as an SQL function, so
// the statement still says what it does and the rows come sorted from SQLite.
namespace zixue::dictionary {

// The senses of an English text: the pieces between semicolons, trimmed, none empty.
QStringList splitSenses(const QString& english);

// A sense as a learner would say it: lower case, without parenthesised notes ("(of a person)",
// "(CL:只[zhī])") or a leading "to", "a", "an" or "the", blanks squeezed. "to eat (sth)" -> "eat".
QString senseCore(const QString& text);

// The words of a text in lower case between single spaces, with a space at both ends, so that a
// whole-word match is a plain substring match: "ice-cream (dessert)" -> " ice cream dessert ".
QString spacedWords(const QString& text);

// The values the English lookup binds, from the phrase as the search box gives it (trimmed,
// spaces squeezed): :phrase as typed, :words the "%phrase%" pattern, :match the phrase quoted for
// the trigram index, :core the phrase's core, :whole the phrase's words as spacedWords gives them.
struct EnglishLookupValues {
    QString phrase;
    QString words;
    QString match;
    QString core;
    QString whole;
};
EnglishLookupValues englishLookupValues(const QString& phrase);

// The trigram index answers a phrase of three or more characters. A shorter one is looked for by
// reading every entry, and so is one holding "_", which the box's LIKE has always taken as any one
// character, or a NUL character, which would end the index's query text.
bool englishPhraseIndexed(const QString& phrase);

// Sort key of an entry for a phrase, smaller first. Among the senses that contain the phrase
// (ignoring case; "_" in the phrase is any one character, as the box's LIKE takes it) the best counts: group 0 when its core is the phrase's core and it is one of the
// entry's first three senses (the dictionary lists main senses first), 1 when it is a later one,
// 2 when the phrase stands as whole words in it, 3 otherwise; then the entry's commonness rank,
// then the length of that sense. An entry where the phrase only spans two senses gets kSpansSenses.
inline constexpr qint64 kSpansSenses = 4000000000000;
qint64 englishOrderKey(QStringView english, QStringView phrase, QStringView core, QStringView whole, qint64 rank);

// Makes english_order(english, :phrase, :core, :whole, rank) = englishOrderKey(...) known to the
// connection. False when the driver is not SQLite.
bool installEnglishOrder(const QSqlDatabase& db);

// Commonness rank of every headword: 1 for the most frequent, equal frequencies share a rank, and
// headwords without a frequency come last.
QHash<QString, int> commonnessRanks(const QHash<QString, double>& frequencies);

// Writes the commonness table from the zidian rows (replacing what it held) and rebuilds the
// English trigram index. Headwords missing from ranks get the rank after the largest, and so do the
// entries listed in uncommon whatever their headword (a name reading of a common character: the
// frequency belongs to the common reading). False with the reason on a database error.
bool writeEnglishIndex(QSqlDatabase db, const QHash<QString, int>& ranks, const QSet<qint64>& uncommon = {},
                       QString* error = nullptr);

} // namespace zixue::dictionary
