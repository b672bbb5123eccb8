// Times handwriting recognition over every character of the database: made-up drawings of
// characters of 15 strokes (and of 5 and 25), and loading the medians.
// Usage: bench_handwriting (run in a folder holding hanziku.mdb). Times are the thread's CPU
// time, so that other work on a busy machine does not count.
#include "database/statements.h"
#include "handwriting/drawing_trials.h"
#include "practice/stroke_matcher.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace zixue;
using namespace zixue::handwriting;

namespace {

// Thread CPU time in milliseconds, from whole seconds plus nanoseconds: 2 s and 500,000 ns give
// 2000.5 ms.
double cpuMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!QFile::exists(QStringLiteral("hanziku.mdb"))) {
        std::fprintf(stderr, "bench_handwriting: run in a folder holding hanziku.mdb\n");
        return 1;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral("hanziku.mdb"));
    // The file is opened read-only, so the bench cannot change the database it measures.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return 1;
    Recognizer recognizer;
    double before = cpuMilliseconds();
    // The argument is evaluated after the clock is read, so the printed time covers both the rank
    // lookup from the headwords and the load itself.
    recognizer.load(db, Recognizer::ranksFromHeadwords(db));
    std::printf("loading %lld characters: %.0f ms\n", qlonglong(recognizer.size()), cpuMilliseconds() - before);

    QSqlQuery q(db);
    // Keeps the characters with exactly 5, 15 or 25 stroke rows, ordered by count and then name,
    // so each run picks the same characters.
    q.exec(QStringLiteral("select wordname from wordstroke group by wordname having count(*) in (5, 15, 25) "
                          "order by count(*), wordname"));
    QHash<int, QList<QList<Polyline>>> byCount;
    QSqlQuery m(db);
    while (q.next()) {
        m.prepare(QString::fromLatin1(sql::kStrokeMedians));
        m.bindValue(QStringLiteral(":wname"), q.value(0).toString());
        m.exec();
        QStringList rows;
        while (m.next())
            rows.append(m.value(0).toString());
        // Characters whose medians do not parse are skipped. The group key is the number of parsed
        // medians, not the row count, and each group stops at 40 drawings.
        if (const auto medians = practice::parseMedians(rows); medians && byCount[int(medians->size())].size() < 40)
            byCount[int(medians->size())].append(*medians);
    }
    DrawingDistorter distorter(3);
    for (int strokes : {5, 15, 25}) {
        std::vector<double> times;
        for (const QList<Polyline>& medians : byCount.value(strokes)) {
            // The drawing is made before the clock is read, so only recognition is timed.
            const auto drawing = distorter.draw(medians, Liberty::None);
            before = cpuMilliseconds();
            recognizer.recognize(*drawing, 10);
            times.push_back(cpuMilliseconds() - before);
        }
        // A stroke count with no characters prints no line.
        if (times.empty())
            continue;
        std::sort(times.begin(), times.end());
        double sum = 0;
        for (double t : times)
            sum += t;
        // The median is the upper middle of the sorted times: with 40 drawings it is index 20, the
        // 21st smallest.
        std::printf("%2d strokes, %zu drawings: mean %.2f ms, median %.2f ms, worst %.2f ms\n", strokes, times.size(),
                    sum / double(times.size()), times[times.size() / 2], times.back());
    }
    return 0;
}
