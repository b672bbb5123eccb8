// Times the stroke matcher: one drawn stroke judged against the expected stroke of a character
// (which also compares it with every other stroke of the character).
// Usage: bench_stroke_match [characters...]
//   Run in a folder holding hanziku.mdb (default 高 and 罐, 10 and 23 strokes); without the file it
//   measures synthetic characters of 10 and 36 strokes. Times are the thread's CPU time, so that
//   other work on a busy machine does not count.
#include "database/statements.h"
#include "practice/stroke_matcher.h"
#include "practice/stroke_trials.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <ctime>
#include <cstdio>
#include <vector>

using namespace zixue;
using namespace zixue::practice;

namespace {

double cpuMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

QList<Polyline> synthetic(int strokes)
{
    QList<Polyline> out;
    for (int i = 0; i < strokes; ++i) {
        const double y = 20 + 210.0 * i / strokes;
        out.append(Polyline{{30, y}, {120, y + 5}, {200, y + 30}, {190, y + 40}});
    }
    return out;
}

void measure(const QString& name, const QList<Polyline>& medians)
{
    StrokeDistorter distorter(7);
    std::vector<double> micro;
    int matched = 0;
    constexpr int kRounds = 50;
    for (int round = 0; round < kRounds; ++round) {
        for (qsizetype i = 0; i < medians.size(); ++i) {
            const Polyline drawn = distorter.distort(medians[i]);
            const double before = cpuMicroseconds();
            const StrokeVerdict v = judgeStroke(medians, int(i), drawn);
            micro.push_back(cpuMicroseconds() - before);
            matched += v.matched ? 1 : 0;
        }
    }
    std::sort(micro.begin(), micro.end());
    double sum = 0;
    for (double m : micro)
        sum += m;
    std::printf("%s (%lld strokes): %zu judgements, mean %.1f us, median %.1f us, 99th %.1f us, max %.1f us; "
                "%d matched\n",
                qPrintable(name), static_cast<long long>(medians.size()), micro.size(), sum / micro.size(),
                micro[micro.size() / 2], micro[micro.size() * 99 / 100], micro.back(), matched);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList characters = app.arguments().mid(1);
    if (characters.isEmpty())
        characters = {QStringLiteral("高"), QStringLiteral("罐")};
    if (!QFile::exists(QStringLiteral("hanziku.mdb"))) {
        std::printf("no hanziku.mdb here: synthetic characters\n");
        measure(QStringLiteral("synthetic"), synthetic(10));
        measure(QStringLiteral("synthetic"), synthetic(36));
        return 0;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral("hanziku.mdb"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return 1;
    for (const QString& c : characters) {
        QSqlQuery q(db);
        q.prepare(QString::fromLatin1(sql::kStrokeMedians));
        q.bindValue(QStringLiteral(":wname"), c);
        QStringList rows;
        if (q.exec())
            while (q.next())
                rows.append(q.value(0).toString());
        const auto medians = parseMedians(rows);
        if (!medians || medians->isEmpty()) {
            std::printf("%s: no medians\n", qPrintable(c));
            continue;
        }
        measure(c, *medians);
    }
    return 0;
}
