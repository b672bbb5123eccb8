// Times "Write" on the writing demo tab at each speed, and one Delay(1) pause.
// Usage: bench_writing_demo [character] [--shots DIR]
//   Run in a folder holding hanziku.mdb (default character 高, 10 strokes); without the file it
//   measures a synthetic 10-stroke character in a temporary database. --shots saves the tab
//   mid-animation and complete as PNG files.
#include "writing/writing_demo.h"
#include "database/connection.h"
#include "services/message_box.h"
#include "services/procedures.h"
#include "shell/main_database.h"
#include "strokes/painter.h"
#include "strokes/picture.h"
#include "writing/writing_tab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// CPU time of the whole process, all threads. Set beside wall time, it shows how much of Write is
// busy work rather than waiting.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

// Ten strokes of the sizes real strokes have, in all four directions.
bool writeSyntheticDatabase(const QString& file)
{
    // The schema is read from the source tree, whose path is fixed at build time through
    // ZIXUE_SOURCE_DIR.
    QFile schema(QStringLiteral(ZIXUE_SOURCE_DIR "/src/database/schema.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        return false;
    {
        // A named connection leaves the default one alone. The inner block ends db and q before
        // removeDatabase, because Qt expects no live handle on a connection it removes.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        db.setDatabaseName(file);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        QString text;
        // Whole comment lines are dropped before the text is split on ';', so a semicolon inside a
        // comment line cannot cut a statement in two.
        for (const QString& line : QString::fromUtf8(schema.readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().startsWith(QLatin1String("--")))
                text += line + QLatin1Char('\n');
        for (const QString& statement : text.split(QLatin1Char(';')))
            if (!statement.trimmed().isEmpty() && !q.exec(statement))
                return false;
        // y runs from 20 to 218 in steps of 22. d is "3" when i%4 is 2, otherwise "2" for odd i
        // and "1" for even i, which gives 1,2,3,2,1,2,3,2,1,2. For i=0 the record is
        // "40,20;200,20;210,34;50,34}40,20,120,34,1;121,20,210,34,4".
        for (int i = 0; i < 10; ++i) {
            const int y = 20 + 22 * i;
            const char* d = "1234"[i % 4] == '3' ? "3" : (i % 2 ? "2" : "1");
            const QString record = QStringLiteral("40,%1;200,%1;210,%2;50,%2}40,%1,120,%2,%3;121,%1,210,%2,4")
                                       .arg(y)
                                       .arg(y + 14)
                                       .arg(QString::fromLatin1(d));
            q.prepare(QStringLiteral("INSERT INTO wordstroke VALUES(:w,:n,:s)"));
            q.bindValue(QStringLiteral(":w"), QStringLiteral("㐅"));
            q.bindValue(QStringLiteral(":n"), i + 1);
            q.bindValue(QStringLiteral(":s"), record);
            q.exec();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return true;
}

struct PauseStats
{
    std::vector<double> ms;
    double percentile(double p)
    {
        if (ms.empty())
            return 0;
        std::sort(ms.begin(), ms.end());
        return ms[std::min(ms.size() - 1, std::size_t(p * double(ms.size())))];
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A message would wait for a click: print it instead.
    zixue::MessageBox::setHook(
        [](const QString& text) { std::fprintf(stderr, "message: %s\n", qPrintable(text)); });
    QString character = QStringLiteral("高");
    QString shots;
    // "--shots" takes the next argument as the folder. Any other argument becomes the character,
    // and the last one wins. A trailing "--shots" with nothing after it becomes the character
    // itself.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--shots") && i + 1 < argc)
            shots = QString::fromLocal8Bit(argv[++i]);
        else
            character = arg;
    }
    // Declared outside the if: the current directory and the open database stay inside this folder
    // until main returns.
    QTemporaryDir temp;
    const bool synthetic = !zixue::databaseFileExists();
    if (synthetic) {
        QDir::setCurrent(temp.path());
        if (!writeSyntheticDatabase(QStringLiteral("hanziku.mdb"))) {
            std::fprintf(stderr, "cannot write the synthetic database\n");
            return 1;
        }
        // In synthetic mode any character given on the command line is replaced by the one the
        // fixture wrote.
        character = QStringLiteral("㐅");
    }

    QWidget host;
    host.setFixedSize(749, 400);
    zixue::MainDatabase db(&host);
    zixue::WritingTab tab(db, &host);
    tab.resize(749, 400);
    host.show();
    zixue::DrawGrid(*tab.picture(), zixue::clRed);
    // StrokeTotal is read right after the text is set. A count of 0 means there is nothing to
    // animate, and the run ends with 1.
    tab.findChild<QLineEdit*>(QStringLiteral("TntEdit1"))->setText(character);
    const int strokes = tab.demo().StrokeTotal;
    std::printf("character %s, %d strokes%s, platform %s\n", qPrintable(character), strokes,
                synthetic ? " (synthetic fixture)" : "", qPrintable(QGuiApplication::platformName()));
    if (strokes == 0)
        return 1;

    // Every pause timed from inside the painter: the hook does exactly what the painter does.
    PauseStats pauses;
    int shotAt = -1;
    int count = 0;
    // Replaces the painter's pause: it counts calls, grabs the host at the shotAt-th call and
    // times one Delay(1) of its own. count is reset for each speed.
    zixue::setPauseHook([&](int) {
        ++count;
        if (count == shotAt && !shots.isEmpty())
            host.grab().save(shots + QStringLiteral("/writing-mid.png"));
        QElapsedTimer t;
        t.start();
        zixue::Delay(1);
        pauses.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    });

    // Radio buttons found by object name. The numbers 1, 3 and 6 are only printed and used to
    // choose which speed is photographed.
    static constexpr std::pair<const char*, int> kSpeeds[] = {
        {"RzRadioButton1", 1}, {"RzRadioButton2", 3}, {"RzRadioButton3", 6}};
    std::printf("%-6s %10s %10s %8s %10s %12s\n", "speed", "wall ms", "cpu ms", "cpu %", "pauses",
                "wall/pause");
    for (const auto& [radio, speed] : kSpeeds) {
        tab.findChild<QRadioButton*>(QString::fromLatin1(radio))->click();
        count = 0;
        pauses.ms.clear();
        // The mid-animation picture is taken at the 400th pause; a character with fewer pauses
        // gives no mid picture.
        if (speed == 3)
            shotAt = 400;
        QElapsedTimer wall;
        const double cpu0 = cpuMs();
        wall.start();
        // The timing assumes click() returns only when Write has finished, and the "complete"
        // picture taken next relies on that too.
        tab.findChild<QPushButton*>(QStringLiteral("RzButton8"))->click();
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        const double cpu = cpuMs() - cpu0;
        // A cpu % well below 100 means most of the wall time was spent waiting in pauses. With no
        // pauses, wall/pause divides by 1.
        std::printf("%-6d %10.0f %10.0f %7.1f%% %10d %10.2f ms\n", speed, wallMs, cpu, 100.0 * cpu / wallMs,
                    count, wallMs / std::max(count, 1));
        if (speed == 3 && !shots.isEmpty())
            host.grab().save(shots + QStringLiteral("/writing-complete.png"));
        std::printf("       Delay(1) inside Write: median %.3f ms, p95 %.3f ms, max %.3f ms\n",
                    pauses.percentile(0.5), pauses.percentile(0.95), pauses.percentile(1.0));
    }
    // Cleared so the bare loop below times Delay(1) without the counting and grabbing set up for
    // Write.
    zixue::setPauseHook({});

    // A bare Delay(1), as the painter calls it, 2000 times.
    {
        // Mean per call and the CPU share; for example, 2400 ms of wall time prints 1.200 ms each.
        const int n = 2000;
        QElapsedTimer wall;
        const double cpu0 = cpuMs();
        wall.start();
        for (int i = 0; i < n; ++i)
            zixue::Delay(1);
        const double wallMs = double(wall.nsecsElapsed()) / 1e6;
        const double cpu = cpuMs() - cpu0;
        std::printf("Delay(1) x %d: %.3f ms each, cpu %.1f%% of one core\n", n, wallMs / n,
                    100.0 * cpu / wallMs);
    }
    return 0;
}
