// Median time of every statement of the program on the built hanziku.mdb, through Qt Sql as the
// program runs it (prepare, bind by name, fetch every row), beside the sqlite3 command-line tool
// running the same text with the same parameters on the same file.
// Usage: bench_hanziku_statements [hanziku.mdb] [repeats]
#include "database/statements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {

// Parameter names carry their leading colon. Qt binds them by name, and the tool gets them through
// .parameter set.
struct Case {
    const char* name;
    QString text;
    QList<std::pair<QString, QString>> params;
};

// Takes a copy, sorts it and returns the upper middle: {1, 2, 3, 4} gives 3, {3, 1, 2} gives 2,
// and an empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v[v.size() / 2];
}

// Makes an SQL string literal by doubling inner single quotes: O'Neil becomes 'O''Neil'.
QString quoted(const QString& s) { return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Without an argument, the path is taken relative to the executable's own folder.
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QCoreApplication::applicationDirPath() + QStringLiteral("/../app/hanziku.mdb");
    // Qt repeats are at least 3, with 21 by default.
    const int repeats = argc > 2 ? std::max(3, atoi(argv[2])) : 21;
    if (!QFile::exists(file)) {
        std::fprintf(stderr, "no %s: run scripts/build first\n", qPrintable(file));
        return 1;
    }
    using namespace zixue::sql;
    // The marked-flag value the program binds to :biaozhi.
    const QString y = QString::fromLatin1(kMarkedFlag);
    const QList<Case> cases{
        {"strokes of 我", kWordStrokes, {{":wname", "我"}}},
        {"strokes of a shape", kShapeStrokes, {{":wname", "b"}}},
        {"readings of 行", kReadings, {{":wname", "行"}}},
        {"clip of bā", kReadingClip, {{":wpinyin", "bā"}}},
        {"stroke lookup, empty code", kFindByStrokes, {{":wname", "%"}}},
        {"stroke lookup bc", kFindByStrokes, {{":wname", "bc%"}}},
        {"stroke lookup ?a", kFindByStrokes, {{":wname", "%a%"}}},
        {"marked words 中", kMarkedWords, {{":wname", "中%"}, {":biaozhi", y}}},
        {"headword 中", kHeadwordLookup, {{":words", "中%"}, {":from", "中"}, {":to", "丮"}}},
        {"English 'china'", kEnglishLookup, {{":words", "%china%"}, {":part", "%china%"}, {":core", "china"}, {":whole", "% china %"}}},
        {"English 'to eat'", kEnglishLookup, {{":words", "%to eat%"}, {":part", "%to eat%"}, {":core", "eat"}, {":whole", "% to eat %"}}},
        {"daily words A", kDailyWords, {{":wflag", "A"}}},
        {"sentences at start", kSentencesAtStart, {}},
        {"sentences, empty search", kSentencesAll, {}},
        {"sentence search", QString::fromLatin1(kSentenceSearchLine1) + QStringLiteral("english like :w1 and english like :w2") +
                                QString::fromLatin1(kSentenceSearchOrder),
         {{":w1", "%you%"}, {":w2", "%the%"}}},
        {"exercise syllables B", kExerciseSyllables, {{":wname", "B"}}},
        {"exercise pinyin of clip", kExerciseClipPinyin, {{":pname", "p0024"}}},
        {"exercise distractors", kExerciseDistractors, {{":wname", "B"}, {":spin", "p0024"}}},
        {"exercise choice", kExerciseChoice, {{":wname", "B"}, {":spin", "p0024"}}},
    };

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }

    // The sqlite3 tool: per statement, one process running it `repeats` times and one that only
    // sets the parameters; the difference over `repeats` is its time per run (its own timer
    // reports whole milliseconds only).
    auto cliRun = [&](const Case& c, int times) -> double {
        // The rows the tool prints are discarded instead of being piped back to this process.
        QString script = QStringLiteral(".output /dev/null\n");
        for (const auto& [name, value] : c.params)
            script += QStringLiteral(".parameter set %1 %2\n").arg(name, quoted(value));
        QString line = c.text;
        // Adds a semicolon if the text lacks one, so each repetition is a complete statement on
        // its own line.
        if (!line.trimmed().endsWith(QLatin1Char(';')))
            line += QLatin1Char(';');
        for (int i = 0; i < times; ++i)
            script += line + QLatin1Char('\n');
        QProcess cli;
        QElapsedTimer t;
        // The clock starts before the process does, so process start and file opening are counted;
        // the zero-run process measures that share for subtraction.
        t.start();
        cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), file});
        // -1 marks a tool that could not be started or that failed; the caller checks for it.
        if (!cli.waitForStarted())
            return -1.0;
        cli.write(script.toUtf8());
        cli.closeWriteChannel();
        cli.waitForFinished(600000);
        return cli.exitCode() == 0 ? t.nsecsElapsed() / 1e6 : -1.0;
    };
    QList<double> cliTimes;
    bool haveCli = true;
    // At least 201 runs, so the startup difference is spread over many runs: with repeats 21, the
    // tool still runs each statement 201 times.
    const int cliRepeats = std::max(repeats, 201);
    for (const Case& c : cases) {
        QList<double> full, empty;
        // Three full and three empty processes per statement; the median of each is compared.
        for (int i = 0; i < 3; ++i) {
            full.append(cliRun(c, cliRepeats));
            empty.append(cliRun(c, 0));
        }
        // One failure drops the sqlite3 column for every statement and stops the remaining tool
        // runs; cliTimes is then read nowhere.
        if (median(full) < 0 || median(empty) < 0) {
            haveCli = false;
            std::fprintf(stderr, "sqlite3 command-line tool failed on '%s'; its column is left out\n", c.name);
            break;
        }
        // Per-run time, clamped at zero when noise makes the empty run slower: full 402 ms, empty
        // 2 ms, 201 runs give about 1.99 ms.
        cliTimes.append(std::max(0.0, (median(full) - median(empty)) / cliRepeats));
    }

    std::printf("%-28s %8s %10s %10s %7s\n", "statement", "rows", "Qt ms", "sqlite3 ms", "ratio");
    for (qsizetype k = 0; k < cases.size(); ++k) {
        const Case& c = cases[k];
        QList<double> times;
        int rows = 0;
        // Each repeat makes, prepares, binds, executes and drains a new query inside the timed
        // span, the whole path the program takes.
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(c.text)) {
                std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(q.lastError().text()));
                return 1;
            }
            for (const auto& [name, value] : c.params)
                q.bindValue(name, value);
            if (!q.exec()) {
                std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(q.lastError().text()));
                return 1;
            }
            rows = 0;
            // Every column of every row is converted to text, so that conversion is part of the Qt
            // time.
            const int columns = q.record().count();
            while (q.next()) {
                for (int col = 0; col < columns; ++col)
                    (void)q.value(col).toString();
                ++rows;
            }
            times.append(t.nsecsElapsed() / 1e6);
        }
        const double ours = median(times);
        if (haveCli) {
            // cliTimes is indexed like cases; this branch runs only when every statement got a
            // tool time.
            const double theirs = cliTimes[k];
            // The ratio prints 0 when the tool's time rounds to zero.
            std::printf("%-28s %8d %10.3f %10.3f %7.2f\n", c.name, rows, ours, theirs, theirs > 0 ? ours / theirs : 0.0);
        } else {
            std::printf("%-28s %8d %10.3f\n", c.name, rows, ours);
        }
    }
    std::printf("(Qt: median of %d runs, every value read as text; sqlite3: (time of a process running the "
                "statement %d times - time of one running it 0 times) / %d, median of 3; ratio = Qt / sqlite3)\n",
                repeats, cliRepeats, cliRepeats);
    return 0;
}
