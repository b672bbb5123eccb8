#pragma once

#include <atomic>
#include <memory>

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <vector>

class QSqlDatabase;

namespace zixue::handwriting {

using Polyline = QList<QPointF>;

struct Candidate
{
    QString character;
    double distance = 0; // smaller is likelier
};

// Ranks characters by how much a drawing looks like their stroke medians. No widgets: the drawing
// pad and hanzi-recognize feed it strokes in drawing order, in any coordinates (y down).
//
// Both the drawing and every character are scaled into a unit box, each stroke traced at a few
// evenly spaced points; a drawing is then aligned stroke by stroke with each character of about
// its stroke count, allowing two neighbouring strokes swapped, two consecutive strokes joined
// into one or one split in two, and a stroke left out or added, each at a price.
class Recognizer
{
public:
    // Adds a character; rank is its commonness (0 most common) and decides near ties.
    void addCharacter(const QString& character, const QList<Polyline>& medians, int rank);
    // Reads every character of the strokemedian table; ranks from `ranks` (missing: least common).
    // False when the table cannot be read, or when stop turns true (checked between characters).
    bool load(const QSqlDatabase& db, const QHash<QString, int>& ranks = {}, const std::atomic_bool* stop = nullptr);

    // Opens the database file on a connection of its own, so it may run on a worker thread, and
    // loads a recognizer from it with ranksFromHeadwords. Null when the file holds no stroke data
    // or cannot be read, or when stop turned true.
    static std::shared_ptr<Recognizer> loadFromFile(const QString& databaseFile, const std::atomic_bool* stop = nullptr);

    qsizetype size() const { return qsizetype(m_characters.size()); }
    bool contains(const QString& character) const { return m_index.contains(character); }

    QList<Candidate> recognize(const QList<Polyline>& strokes, int count = 10) const;

    // Commonness from the dictionary when nothing better is at hand: characters that begin more
    // headwords are taken as more common.
    static QHash<QString, int> ranksFromHeadwords(const QSqlDatabase& db);

    // Points traced along each stroke.
    static constexpr int kPoints = 8;

private:
    struct Trace
    {
        float xy[2 * kPoints];
    };
    struct Character
    {
        QString name;
        int rank = 0;
        float aspect = 0;              // log of height over width
        std::vector<Trace> strokes;    // one per stroke
        std::vector<Trace> joined;     // stroke i run on into stroke i + 1
    };
    double align(const Character& c, const std::vector<Trace>& drawn, const std::vector<Trace>& split,
                 float aspect) const;

    std::vector<Character> m_characters;
    QHash<QString, qsizetype> m_index;
    std::vector<std::vector<qsizetype>> m_byCount; // characters by stroke count
};

// Concatenates two strokes as if the pen ran on from the end of the first to the start of the
// second.
Polyline joinStrokes(const Polyline& first, const Polyline& second);

} // namespace zixue::handwriting
