#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zixue::pinyin {
struct ToneSyllable;
}

namespace zixue::hanziku {

struct BuildOptions {
    QString schemaFile;   // src/database/schema.sql
    QString outlineDir;   // hanzi-writer-data: one <character>.json per character
    QString packagesFile; // what export-packages.mjs wrote: cedict, orders, readings, frequencies
    QString contentDir;   // content/: reading overrides, daily words, sentences
    QString output;       // the database file to write
    QSet<QString> slice;  // when not empty, only these characters (and headwords beginning with them)
};

// What the build found, for the printed report and for the tests.
struct BuildReport {
    QHash<QString, int> rows; // by table
    int characters = 0;       // characters with outlines
    int strokes = 0;
    qint64 filledPixels = 0;
    qint64 coveredPixels = 0;
    int coveringSweeps = 0;    // strokes that needed a covering sweep
    int sweeps = 0;
    double meanCorrelation = 0.0;
    int strokesBelow09 = 0;    // strokes whose rank correlation is below 0.9
    int codesFromStrokeTypes = 0;
    int codesClassified = 0;
    int codesMissing = 0;      // characters with outlines left without a code
    int codeCountMismatch = 0; // cnchar code length differs from the outline's stroke count
    int codesWithoutOutline = 0; // cnchar characters with no outlines (not listed)
    int heldOutStrokes = 0, heldOutStrokesClassified = 0, heldOutStrokesRight = 0;
    int heldOutCharacters = 0, heldOutCharactersClassified = 0, heldOutCharactersRight = 0;
    int charactersWithoutReading = 0;
    QStringList readingsWithoutClip; // distinct readings of wordpy with no clip, not even a stand-in
    QStringList readingStandIns;     // "reading=clip syllable" for readings outside the recorded set
    int readingOverrides = 0;
    int zidianEntries = 0;     // CC-CEDICT entries read
    int zidianMarked = 0;
    int zidianWithoutMeaning = 0;
    int zidianMarkupBefore = 0; // entries whose meanings carry the source's reference markup
    int zidianMarkupAfter = 0;  // the same after rewriting
    QStringList notes;
    QStringList timings;

    QString text() const;
};

// Builds the whole file; false with the reason on broken input (nothing is left at output then).
bool buildDatabase(const BuildOptions& options, BuildReport& report, QString* error);

// The clip syllable that speaks a reading: its own, or for a reading outside the recorded set the
// nearest recorded one; null when there is none.
const pinyin::ToneSyllable* standInClip(const QString& reading);

// Order of dictionary rows: every headword comes after the headwords that are its prefixes, and
// otherwise the more frequent first. Input: headwords with their frequency; output: the
// headwords in row order.
QStringList dictionaryOrder(const QHash<QString, double>& frequencies);

} // namespace zixue::hanziku
