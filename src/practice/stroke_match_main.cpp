// stroke-match: judges drawn strokes against a character's medians, as writing practice does, and
// measures the matcher over the most common characters.
#include "database/statements.h"
#include "practice/practice_session.h"
#include "practice/stroke_trials.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>

using namespace zixue;
using namespace zixue::practice;

namespace {

// Every function here reaches the database through this one connection name, which openDatabase
// registers.
const QString kConnection = QStringLiteral("stroke-match");

// Every point must be exactly two JSON numbers, or the whole line is rejected. A value that is not
// an array gives an empty line, and the callers reject empty lines.
std::optional<Polyline> lineFromJson(const QJsonValue& value)
{
    Polyline line;
    for (const QJsonValue& p : value.toArray()) {
        const QJsonArray xy = p.toArray();
        if (xy.size() != 2 || !xy[0].isDouble() || !xy[1].isDouble())
            return std::nullopt;
        line.append({xy[0].toDouble(), xy[1].toDouble()});
    }
    return line;
}

bool openDatabase(const QString& path)
{
    // The connection is registered even when the file is missing, so databaseName() can still
    // report the path in messages.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kConnection);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    return QFile::exists(path) && db.open();
}

// Each result row holds one stroke's median text in its first column. A failed exec gives nullopt,
// while no rows give an empty list, which judge reports as "no medians".
std::optional<QList<Polyline>> mediansOf(const QString& character)
{
    QSqlQuery q(QSqlDatabase::database(kConnection));
    q.prepare(QString::fromLatin1(sql::kStrokeMedians));
    q.bindValue(QStringLiteral(":wname"), character);
    if (!q.exec())
        return std::nullopt;
    QStringList rows;
    while (q.next())
        rows.append(q.value(0).toString());
    return parseMedians(rows);
}

QString databaseName()
{
    // Passing false looks up the connection without trying to open it.
    return QSqlDatabase::database(kConnection, false).databaseName();
}

int fail(const QString& why)
{
    // Returns 1 so callers can pass it on as the exit code.
    std::fprintf(stderr, "stroke-match: %s\n", qPrintable(why));
    return 1;
}

int judge(const QString& input)
{
    QFile file(input);
    // "-" reads standard input.
    const bool opened = input == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly) : file.open(QIODevice::ReadOnly);
    if (!opened)
        return fail(QStringLiteral("cannot read %1").arg(input));
    QJsonParseError parse;
    // A valid JSON document that is not an object gives an empty object, so the character is empty
    // and strokes are absent.
    const QJsonObject doc = QJsonDocument::fromJson(file.readAll(), &parse).object();
    if (parse.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1: %2").arg(input, parse.errorString()));
    const QString character = doc.value(QLatin1String("character")).toString();

    QList<Polyline> medians;
    // Medians given in the input replace the database's, and any malformed one stops the run.
    if (doc.contains(QLatin1String("medians"))) {
        for (const QJsonValue& m : doc.value(QLatin1String("medians")).toArray()) {
            const auto line = lineFromJson(m);
            if (!line || line->isEmpty())
                return fail(QStringLiteral("a median is not a list of [x, y] points"));
            medians.append(*line);
        }
    } else {
        const auto found = mediansOf(character);
        if (!found)
            return fail(QStringLiteral("cannot read the medians of '%1' from %2").arg(character, databaseName()));
        medians = *found;
    }
    if (medians.isEmpty())
        return fail(QStringLiteral("no medians for '%1'").arg(character));

    PracticeSession session(medians);
    std::printf("%s: %d strokes\n", qPrintable(character), session.strokeCount());
    int n = 0;
    // Drawn strokes are numbered from 1, counting the malformed ones too. Strokes that arrive
    // after the character is complete are reported but not submitted.
    for (const QJsonValue& s : doc.value(QLatin1String("strokes")).toArray()) {
        const auto drawn = lineFromJson(s);
        ++n;
        if (!drawn || drawn->isEmpty()) {
            std::printf("drawn %d: not a list of [x, y] points\n", n);
            continue;
        }
        if (session.finished()) {
            std::printf("drawn %d: the character is already complete\n", n);
            continue;
        }
        const PracticeSession::Outcome out = session.submit(*drawn);
        const StrokeComparison& c = out.verdict.comparison;
        // Every comparison figure is printed, including those of a match, so that tolerances can
        // be tuned from the output.
        std::printf("drawn %d against stroke %d: %s%s\n  start %.1f px, end %.1f px, direction %.2f, "
                    "frechet %.1f px, length %.0f of %.0f px\n",
                    n, out.verdict.expected + 1, out.verdict.matched ? "matched" : "missed: ",
                    out.verdict.matched ? "" : qPrintable(out.verdict.explanation()), c.startDistance, c.endDistance,
                    c.direction, c.frechet, c.drawnLength, c.medianLength);
        if (out.hint)
            std::printf("  hint: outline of stroke %d shown\n", out.verdict.expected + 1);
    }
    // The result counts every stroke of the character, even when the input ended early; then it
    // says "not finished".
    std::printf("%s%s\n", qPrintable(session.resultText()), session.finished() ? "" : " (not finished)");
    return 0;
}

int trials(const QString& packages, int count, double strength)
{
    QString error;
    // An empty list stops the run with whatever error commonCharacters reported.
    const QStringList common = commonCharacters(packages, -1, &error);
    if (common.isEmpty())
        return fail(error);
    QMap<QString, QStringList> rows;
    {
        QSqlQuery q(QSqlDatabase::database(kConnection));
        // Each row holds a character in the first column and one median in the second. A
        // character's medians are appended in the order the query returns them.
        if (!q.exec(QString::fromLatin1(sql::kAllStrokeMedians)))
            return fail(QStringLiteral("cannot read strokemedian"));
        while (q.next())
            rows[q.value(0).toString()].append(q.value(1).toString());
    }
    QList<QList<Polyline>> characters;
    // The frequency order of the common list is kept. Characters without medians are skipped until
    // count characters are gathered, so a count of zero or less gathers none.
    for (const QString& c : common) {
        if (characters.size() >= count)
            break;
        if (!rows.contains(c))
            continue;
        const auto medians = parseMedians(rows.value(c));
        if (!medians)
            return fail(QStringLiteral("bad median of '%1'").arg(c));
        characters.append(*medians);
    }
    QElapsedTimer timer;
    // The timer covers only runTrials, not the loading above.
    timer.start();
    const TrialFigures figures = runTrials(characters, 14, {}, strength);
    std::printf("%s\ntime: %.1f s\n", qPrintable(figures.text()), timer.elapsed() / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Judges drawn strokes as writing practice does. Input JSON: {\"character\": \"十\", \"strokes\": "
        "[[[x, y], ...], ...]} in the 250 x 250 picture (y down); \"medians\" in the same form replaces the "
        "database's. With --trials, measures the matcher over the most common characters."));
    parser.addHelpOption();
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("hanziku.mdb to read medians from"),
                                      QStringLiteral("file"), QStringLiteral("hanziku.mdb"));
    const QCommandLineOption trialCount(QStringLiteral("trials"), QStringLiteral("run the trials on this many characters"),
                                        QStringLiteral("count"));
    const QCommandLineOption packages(QStringLiteral("packages"),
                                      QStringLiteral("package export with character frequencies (for --trials)"),
                                      QStringLiteral("file"), QStringLiteral("../hanziku/packages.json"));
    const QCommandLineOption strength(QStringLiteral("strength"),
                                      QStringLiteral("how far the trials' attempts stray (1 careful, 2 hasty)"),
                                      QStringLiteral("factor"), QStringLiteral("1"));
    parser.addOptions({database, trialCount, packages, strength});
    parser.addPositionalArgument(QStringLiteral("input"), QStringLiteral("JSON file, or - for standard input"));
    parser.process(app);

    // Judging strokes against medians given in the input needs no database.
    const bool opened = openDatabase(parser.value(database));
    // The trials read every character's medians, so they cannot run without the database.
    if (parser.isSet(trialCount) && !opened)
        return fail(QStringLiteral("cannot open %1").arg(parser.value(database)));
    // With --trials set, any positional input is ignored.
    if (parser.isSet(trialCount))
        return trials(parser.value(packages), parser.value(trialCount).toInt(), parser.value(strength).toDouble());
    // showHelp prints the usage and exits with code 2 when there is not exactly one input.
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);
    return judge(parser.positionalArguments().first());
}
