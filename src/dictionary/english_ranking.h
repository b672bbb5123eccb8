#pragma once

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the English search orders by. A dictionary entry holds many senses ("water; river; to
// swim"), so the length of the whole text says little about how well an entry answers a phrase;
// each sense is kept on its own in the senses table, in two normalised forms the statement
// compares with forms of the phrase made here by the same functions.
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
// spaces squeezed): :words the "%phrase%" pattern, :core the phrase's core, :whole the pattern of
// the phrase as whole words.
struct EnglishLookupValues {
    QString words;
    QString core;
    QString whole;
};
EnglishLookupValues englishLookupValues(const QString& phrase);

// Commonness rank of every headword: 1 for the most frequent, equal frequencies share a rank, and
// headwords without a frequency come last.
QHash<QString, int> commonnessRanks(const QHash<QString, double>& frequencies);

// Writes the senses table from the zidian rows (replacing what it held) and rebuilds the English
// trigram index. Headwords missing from ranks get the rank after the largest, and so do the
// entries listed in uncommon whatever their headword (a name reading of a common character: the
// frequency belongs to the common reading). False with the reason on a database error.
bool writeEnglishIndex(QSqlDatabase db, const QHash<QString, int>& ranks, const QSet<qint64>& uncommon = {},
                       QString* error = nullptr);

} // namespace zixue::dictionary
