// hanzi-recognize: ranks the characters of the database by likeness to drawn strokes, and measures
// the recogniser on made-up drawings of the most common characters.
#include "database/statements.h"
#include "handwriting/drawing_trials.h"
#include "practice/stroke_matcher.h"
#include "practice/stroke_trials.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cmath>
#include <cstdio>

using namespace zixue;
using namespace zixue::handwriting;

namespace {

// The named connection that main opens and trials later looks up.
const QString kConnection = QStringLiteral("hanzi-recognize");

// Returns 1 so that main can return the result directly as its exit status.
int fail(const QString& why)
{
    std::fprintf(stderr, "hanzi-recognize: %s\n", qPrintable(why));
    return 1;
}

// [[[x, y], ...], ...] or {"strokes": that}.
std::optional<QList<Polyline>> strokesFromJson(const QByteArray& text, QString* error)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parse);
    if (parse.error != QJsonParseError::NoError) {
        *error = parse.errorString();
        return std::nullopt;
    }
    // In the object form a missing "strokes" key gives an empty array, which ends in "no strokes"
    // below. A stroke that is not an array reads as empty and is reported as a stroke with no
    // points.
    const QJsonArray strokes = doc.isObject() ? doc.object().value(QLatin1String("strokes")).toArray() : doc.array();
    QList<Polyline> out;
    for (const QJsonValue& s : strokes) {
        Polyline line;
        for (const QJsonValue& p : s.toArray()) {
            const QJsonArray xy = p.toArray();
            // isDouble holds for any JSON number, so integer coordinates are accepted.
            if (xy.size() != 2 || !xy[0].isDouble() || !xy[1].isDouble()) {
                *error = QStringLiteral("a point is not [x, y]");
                return std::nullopt;
            }
            line.append({xy[0].toDouble(), xy[1].toDouble()});
        }
        if (line.isEmpty()) {
            *error = QStringLiteral("a stroke has no points");
            return std::nullopt;
        }
        out.append(line);
    }
    if (out.isEmpty()) {
        *error = QStringLiteral("no strokes");
        return std::nullopt;
    }
    return out;
}

// Coordinates are rounded to one decimal to keep the lines short. Example: 12.345 becomes
// round(123.45) / 10 = 12.3.
QJsonArray toJson(const QList<Polyline>& strokes)
{
    QJsonArray out;
    for (const Polyline& s : strokes) {
        QJsonArray line;
        for (const QPointF& p : s)
            line.append(QJsonArray{std::round(p.x() * 10) / 10, std::round(p.y() * 10) / 10});
        out.append(line);
    }
    return out;
}

// Collects up to count common characters that the recogniser knows and whose medians parse, then
// runs the three trials in turn. When drawingsFile is given, each trial's drawings are also
// written there as JSON lines.
int trials(const Recognizer& recognizer, const QString& packages, int count, const QString& drawingsFile)
{
    QString error;
    const QStringList common = practice::commonCharacters(packages, -1, &error);
    // The error text comes from commonCharacters; an empty list always ends the run.
    if (common.isEmpty())
        return fail(error);
    QList<QPair<QString, QList<Polyline>>> characters;
    QSqlQuery q(QSqlDatabase::database(kConnection));
    for (const QString& c : common) {
        // count limits the characters collected, not the ones scanned. Unknown characters are
        // passed over without using up the limit. A non-numeric --trials reads as 0, so nothing is
        // collected.
        if (characters.size() >= count)
            break;
        if (!recognizer.contains(c))
            continue;
        q.prepare(QString::fromLatin1(sql::kStrokeMedians));
        q.bindValue(QStringLiteral(":wname"), c);
        QStringList rows;
        // A failed query leaves rows empty, and parseMedians then decides whether the character is
        // kept.
        if (q.exec())
            while (q.next())
                rows.append(q.value(0).toString());
        if (const auto medians = practice::parseMedians(rows))
            characters.append({c, *medians});
    }
    // A QFile with an empty name is never opened, so the isOpen check below skips writing the
    // drawings.
    QFile out(drawingsFile);
    if (!drawingsFile.isEmpty() && !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("cannot write %1").arg(drawingsFile));
    const QList<QPair<Liberty, QString>> liberties = {
        {Liberty::None, QStringLiteral("as written")},
        {Liberty::Swapped, QStringLiteral("two neighbouring strokes swapped")},
        {Liberty::Joined, QStringLiteral("two consecutive strokes joined")}};
    for (const auto& [liberty, name] : liberties) {
        const TrialResult r = runTrial(recognizer, characters, liberty);
        std::printf("%s: %s\n", qPrintable(name), qPrintable(r.text()));
        if (out.isOpen()) {
            // The same drawings again (same seed), one JSON line each, for other recognisers.
            DrawingDistorter distorter(15);
            for (const auto& [character, medians] : characters)
                if (const auto drawing = distorter.draw(medians, liberty))
                    out.write(QJsonDocument(QJsonObject{{QStringLiteral("trial"), int(liberty)},
                                                        {QStringLiteral("character"), character},
                                                        {QStringLiteral("strokes"), toJson(*drawing)}})
                                  .toJson(QJsonDocument::Compact) +
                              '\n');
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Reads drawn strokes as JSON on standard input, [[[x, y], ...], ...] or {\"strokes\": ...} in drawing "
        "order (any scale, y down), and prints the likeliest characters, one a line with their distance. With "
        "--trials, measures recognition of made-up drawings of the most common characters."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("hanziku.mdb to read medians from"),
                                      QStringLiteral("file"), QStringLiteral("hanziku.mdb"));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("candidates to print"),
                                   QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption trialCount(QStringLiteral("trials"),
                                        QStringLiteral("run the trials on this many of the most common characters"),
                                        QStringLiteral("count"));
    const QCommandLineOption packages(QStringLiteral("packages"),
                                      QStringLiteral("package export with character frequencies (for --trials)"),
                                      QStringLiteral("file"), QStringLiteral("../hanziku/packages.json"));
    const QCommandLineOption drawings(QStringLiteral("write-drawings"),
                                      QStringLiteral("with --trials, also write the made-up drawings here"),
                                      QStringLiteral("file"));
    parser.addOptions({database, count, trialCount, packages, drawings});
    parser.process(app);

    {
        // The handle lives only in this block; later code fetches the connection again by
        // kConnection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
        db.setDatabaseName(parser.value(database));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        // A missing file and a failed open give the same message.
        if (!QFile::exists(parser.value(database)) || !db.open())
            return fail(QStringLiteral("cannot open %1").arg(parser.value(database)));
    }
    QElapsedTimer timer;
    timer.start();
    Recognizer recognizer;
    const QSqlDatabase db = QSqlDatabase::database(kConnection);
    // Loading counts as failed when the load returns false or when no character had usable
    // medians.
    if (!recognizer.load(db, Recognizer::ranksFromHeadwords(db)) || recognizer.size() == 0)
        return fail(QStringLiteral("no stroke medians in %1").arg(parser.value(database)));
    std::fprintf(stderr, "%lld characters loaded in %lld ms\n", qlonglong(recognizer.size()), timer.elapsed());

    // With --trials, standard input is never read.
    if (parser.isSet(trialCount))
        return trials(recognizer, parser.value(packages), parser.value(trialCount).toInt(), parser.value(drawings));

    QFile in;
    // Wraps the process's standard input stream for readAll.
    if (!in.open(stdin, QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read standard input"));
    QString error;
    const auto strokes = strokesFromJson(in.readAll(), &error);
    if (!strokes)
        return fail(error);
    // The timer restarts so that only recognition is timed, not loading or parsing.
    timer.start();
    // A non-numeric or non-positive --count becomes 1.
    const QList<Candidate> found = recognizer.recognize(*strokes, std::max(1, parser.value(count).toInt()));
    const qint64 took = timer.nsecsElapsed();
    for (const Candidate& c : found)
        std::printf("%s\t%.4f\n", qPrintable(c.character), c.distance);
    std::fprintf(stderr, "recognised in %.2f ms\n", double(took) / 1e6);
    return 0;
}
