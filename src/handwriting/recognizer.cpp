/*
 * Recognises handwritten characters by aligning drawn strokes with each character's stroke
 * medians. Each character is normalised to its own box and stored as resampled traces of every
 * stroke and of every consecutive pair joined. The characters are indexed by stroke count in
 * m_byCount and by name in m_index. recognize normalises the drawing the same way and traces each
 * stroke and each joined neighbouring pair. It then scores only characters with one fewer to one
 * more strokes, using the banded alignment in align plus a small commonness term. load reads all
 * medians grouped by character, and loadFromFile does so through its own read-only connection with
 * a unique name.
 */
#include "handwriting/recognizer.h"

#include "database/statements.h"
#include "practice/stroke_matcher.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <limits>

namespace zixue::handwriting {

namespace {

// Prices of the liberties a learner takes, in the unit of a stroke's mean point distance (the box
// is 1 wide). A stroke drawn where it belongs costs about 0.03; another stroke 0.15 or more.
constexpr double kSwap = 0.04;
constexpr double kJoin = 0.05;
constexpr double kSplit = 0.06;
constexpr double kMissing = 0.30;
// Multiplies the absolute difference of log aspect ratios. Example: a drawing twice as tall as
// wide against a square character adds 0.03 * ln 2 ≈ 0.021.
constexpr double kAspectWeight = 0.03;
// How far ahead or behind the drawing may run of the character's stroke order.
constexpr int kBand = 3;
// Nearly equal likeness goes to the more common character.
constexpr double kCommonness = 0.0025;

// Centre, the per-axis scale used to normalise, and log(height / width). The defaults are used for
// input with no points.
struct Box
{
    double cx = 0, cy = 0, sx = 1, sy = 1;
    float aspect = 0;
};

// The strokes' bounding box, its thinner side widened to at least 40 % of the other so that a
// line such as 一 is not blown up across the box.
Box boxOf(const QList<Polyline>& strokes)
{
    // Input with no points leaves x0 > x1, and the default box is returned.
    double x0 = std::numeric_limits<double>::max(), y0 = x0;
    double x1 = std::numeric_limits<double>::lowest(), y1 = x1;
    for (const Polyline& s : strokes)
        for (const QPointF& p : s) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        }
    Box b;
    if (x0 > x1)
        return b;
    // Example: a stroke 200 wide and 2 tall gives floor 80, so sy = 80 and the aspect is ln(80 /
    // 200) ≈ -0.92. The 1e-6 keeps a single point from giving a zero scale.
    const double floor = std::max({x1 - x0, y1 - y0, 1e-6}) * 0.4;
    b.cx = (x0 + x1) / 2;
    b.cy = (y0 + y1) / 2;
    b.sx = std::max(x1 - x0, floor);
    b.sy = std::max(y1 - y0, floor);
    b.aspect = float(std::log(b.sy / b.sx));
    return b;
}

// Maps the box onto the unit square centred at (0.5, 0.5); the widened side leaves a thin shape
// near the middle line.
Polyline normalised(const Polyline& line, const Box& b)
{
    Polyline out;
    out.reserve(line.size());
    for (const QPointF& p : line)
        out.append({(p.x() - b.cx) / b.sx + 0.5, (p.y() - b.cy) / b.sy + 0.5});
    return out;
}

// Resamples a polyline to kPoints points evenly spaced by arc length, stored as interleaved x, y
// floats. An empty line gives an all-zero trace. A single point gives kPoints copies of that
// point, because the inner walk never starts.
template<typename Trace>
Trace traceOf(const Polyline& line)
{
    Trace t{};
    constexpr int n = Recognizer::kPoints;
    if (line.isEmpty())
        return t;
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += std::hypot(line[i].x() - line[i - 1].x(), line[i].y() - line[i - 1].y());
    qsizetype seg = 0;
    double walked = 0; // length up to line[seg]
    for (int k = 0; k < n; ++k) {
        const double target = total * k / (n - 1);
        while (seg + 1 < line.size()) {
            const double len = std::hypot(line[seg + 1].x() - line[seg].x(), line[seg + 1].y() - line[seg].y());
            // Zero-length segments are passed over, so repeated points never divide by zero.
            if (walked + len >= target && len > 0) {
                const double f = std::clamp((target - walked) / len, 0.0, 1.0);
                t.xy[2 * k] = float(line[seg].x() + f * (line[seg + 1].x() - line[seg].x()));
                t.xy[2 * k + 1] = float(line[seg].y() + f * (line[seg + 1].y() - line[seg].y()));
                break;
            }
            walked += len;
            ++seg;
        }
        // When the walk runs out, for example because rounding puts the last target just past the
        // total length, the point falls on the line's end.
        if (seg + 1 >= line.size()) {
            t.xy[2 * k] = float(line.last().x());
            t.xy[2 * k + 1] = float(line.last().y());
        }
    }
    return t;
}

// The mean distance between corresponding resampled points, in box widths. The direction of
// drawing matters, because a stroke drawn backwards pairs its start with the median's end.
template<typename Trace>
double cost(const Trace& a, const Trace& b)
{
    float sum = 0;
    for (int k = 0; k < Recognizer::kPoints; ++k) {
        const float dx = a.xy[2 * k] - b.xy[2 * k];
        const float dy = a.xy[2 * k + 1] - b.xy[2 * k + 1];
        sum += std::sqrt(dx * dx + dy * dy);
    }
    return sum / Recognizer::kPoints;
}

} // namespace

// The result runs from the end of first straight to the start of second, so the connecting segment
// is part of the trace.
Polyline joinStrokes(const Polyline& first, const Polyline& second)
{
    Polyline out = first;
    out.append(second);
    return out;
}

// Empty medians and characters already present are ignored, so the first entry for a name wins.
// joined[j] traces strokes j and j + 1 together, so it has one entry fewer than strokes.
void Recognizer::addCharacter(const QString& character, const QList<Polyline>& medians, int rank)
{
    if (medians.isEmpty() || m_index.contains(character))
        return;
    const Box box = boxOf(medians);
    Character c;
    c.name = character;
    c.rank = rank;
    c.aspect = box.aspect;
    QList<Polyline> lines;
    for (const Polyline& m : medians)
        lines.append(normalised(m, box));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        c.strokes.push_back(traceOf<Trace>(lines[i]));
        if (i + 1 < lines.size())
            c.joined.push_back(traceOf<Trace>(joinStrokes(lines[i], lines[i + 1])));
    }
    const size_t count = c.strokes.size();
    if (m_byCount.size() <= count)
        m_byCount.resize(count + 1);
    // The character's position is its index before push_back; the same value goes into both
    // indexes.
    m_byCount[count].push_back(qsizetype(m_characters.size()));
    m_index.insert(character, qsizetype(m_characters.size()));
    m_characters.push_back(std::move(c));
}

// Rows come as (name, median) and are grouped by runs of equal names. If a name reappears after
// another name, its later run is dropped by addCharacter's duplicate check.
bool Recognizer::load(const QSqlDatabase& db, const QHash<QString, int>& ranks, const std::atomic_bool* stop)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QString::fromLatin1(sql::kAllStrokeMedians)))
        return false;
    QString current;
    QStringList rows;
    // Characters with no rank sort after every ranked one.
    const int unknown = int(ranks.size());
    auto flush = [&] {
        if (current.isEmpty())
            return;
        if (const auto medians = practice::parseMedians(rows))
            addCharacter(current, *medians, ranks.value(current, unknown));
    };
    while (q.next()) {
        const QString name = q.value(0).toString();
        if (name != current) {
            // Stop is checked only between characters. A stopped load returns false, and
            // loadFromFile then returns nothing.
            if (stop && stop->load())
                return false;
            flush();
            current = name;
            rows.clear();
        }
        rows.append(q.value(1).toString());
    }
    flush();
    return true;
}

std::shared_ptr<Recognizer> Recognizer::loadFromFile(const QString& databaseFile, const std::atomic_bool* stop)
{
    // Each call gets its own connection name, so loads running at the same time do not share a
    // connection.
    static std::atomic_int serial{0};
    const QString name = QStringLiteral("recognizer-%1").arg(++serial);
    auto recognizer = std::make_shared<Recognizer>();
    bool loaded = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databaseFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        loaded = db.open() && recognizer->load(db, ranksFromHeadwords(db), stop);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!loaded || recognizer->size() == 0)
        return nullptr;
    return recognizer;
}

// Rank 0 is the character that begins the most headwords; ties are ordered by the character
// itself.
QHash<QString, int> Recognizer::ranksFromHeadwords(const QSqlDatabase& db)
{
    QHash<QString, int> ranks;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select substr(words, 1, 1) as first, count(*) as n from zidian group by first "
                               "order by n desc, first")))
        return ranks;
    while (q.next()) {
        const QString c = q.value(0).toString();
        if (!ranks.contains(c))
            ranks.insert(c, int(ranks.size()));
    }
    return ranks;
}

// Dynamic programming over drawn strokes i and character strokes j. One extra drawn stroke or one
// missed character stroke costs kMissing. A move can match one stroke to one, match two neighbours
// crossed plus kSwap, match one drawn stroke to the character's joined pair j, j + 1 plus kJoin,
// or match the drawn pair i, i + 1 joined to one character stroke plus kSplit. The total is
// divided by max(n, k), so characters with more strokes are not penalised for summing more costs.
double Recognizer::align(const Character& c, const std::vector<Trace>& drawn, const std::vector<Trace>& split,
                         float aspect) const
{
    const int n = int(drawn.size());
    const int k = int(c.strokes.size());
    constexpr double inf = std::numeric_limits<double>::infinity();
    // D[i][j]: the first i drawn strokes against the first j of the character.
    double d[40][40];
    for (int i = 0; i <= n; ++i)
        std::fill(d[i], d[i] + k + 1, inf);
    d[0][0] = 0;
    for (int i = 0; i <= n; ++i) {
        // Only cells within kBand of the diagonal are expanded. Every move raises i or j, so
        // visiting rows and columns in ascending order settles each cell before it is used.
        for (int j = std::max(0, i - kBand); j <= std::min(k, i + kBand); ++j) {
            const double here = d[i][j];
            if (here == inf)
                continue;
            auto relax = [&](int ii, int jj, double add) {
                if (ii <= n && jj <= k && here + add < d[ii][jj])
                    d[ii][jj] = here + add;
            };
            if (i < n)
                relax(i + 1, j, kMissing);
            if (j < k)
                relax(i, j + 1, kMissing);
            if (i < n && j < k) {
                const double same = cost(drawn[i], c.strokes[j]);
                relax(i + 1, j + 1, same);
                if (i + 1 < n && j + 1 < k)
                    relax(i + 2, j + 2, cost(drawn[i], c.strokes[j + 1]) + cost(drawn[i + 1], c.strokes[j]) + kSwap);
                if (j + 1 < k)
                    relax(i + 1, j + 2, cost(drawn[i], c.joined[j]) + kJoin);
                if (i + 1 < n)
                    relax(i + 2, j + 1, cost(split[i], c.strokes[j]) + kSplit);
            }
        }
    }
    // Example: three drawn strokes that each match at cost 0.03 give 0.09 / 3 = 0.03 before the
    // aspect term.
    return d[n][k] / std::max(n, k) + kAspectWeight * std::abs(aspect - c.aspect);
}

QList<Candidate> Recognizer::recognize(const QList<Polyline>& strokes, int count) const
{
    // Empty strokes are dropped before the count limit and the box are taken.
    QList<Polyline> lines;
    for (const Polyline& s : strokes)
        if (!s.isEmpty())
            lines.append(s);
    // Beyond this a drawing is no character the table holds.
    if (lines.isEmpty() || lines.size() > 38 || count <= 0)
        return {};
    const Box box = boxOf(lines);
    std::vector<Trace> drawn;
    std::vector<Trace> split;
    // Normalising against the drawing's own box makes its size and position on the canvas
    // irrelevant.
    for (Polyline& s : lines)
        s = normalised(s, box);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        drawn.push_back(traceOf<Trace>(lines[i]));
        if (i + 1 < lines.size())
            split.push_back(traceOf<Trace>(joinStrokes(lines[i], lines[i + 1])));
    }
    struct Scored
    {
        double score;
        double distance;
        qsizetype index;
    };
    std::vector<Scored> scored;
    const int n = int(drawn.size());
    // Example: 5 drawn strokes compare against characters of 4, 5 and 6 strokes; 1 drawn stroke
    // compares against 1 and 2.
    for (int k = std::max(1, n - 1); k <= n + 1 && k < int(m_byCount.size()); ++k)
        for (qsizetype index : m_byCount[size_t(k)]) {
            const Character& c = m_characters[size_t(index)];
            const double distance = align(c, drawn, split, box.aspect);
            // Rank 0 adds nothing; rank 999 adds 0.0025 * ln 1000 ≈ 0.017. Only the ordering uses
            // this term, and the reported distance leaves it out.
            scored.push_back({distance + kCommonness * std::log1p(c.rank), distance, index});
        }
    const size_t keep = std::min(scored.size(), size_t(count));
    // Only the best keep entries are sorted. Equal scores fall back to load order, so results
    // repeat.
    std::partial_sort(scored.begin(), scored.begin() + qsizetype(keep), scored.end(),
                      [](const Scored& a, const Scored& b) {
                          return a.score != b.score ? a.score < b.score : a.index < b.index;
                      });
    QList<Candidate> out;
    for (size_t i = 0; i < keep; ++i)
        out.append({m_characters[size_t(scored[i].index)].name, scored[i].distance});
    return out;
}

} // namespace zixue::handwriting
