// Start-up with the full database: time from process start to the main window shown with both
// stroke-lookup lists and the sentence list filled, and the peak memory of that process.
// Usage: bench_startup [runs]   (run from anywhere; it starts itself in build/app/ as a child)
#include "database/query.h"
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "shell/widgets.h"
#include "writing/writing_demo_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The child: the program's own start-up sequence, then a report once the lists are filled.
int child(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zixue"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    zixue::TMainApp mainApp;
    mainApp.FormShow();
    mainApp.show();
    mainApp.dialogPages().createHidden(QStringLiteral("TntForm01"));
    mainApp.alphabetPages().createHidden(QStringLiteral("TntFormwpin"));
    zixue::TTntForm_writtingdemo writingDemo;
    // Gives -1 when the grid is missing or has no model yet, so a missing grid never passes the ">
    // 0" tests. TntDBGrid7 only needs ">= 0": an existing but empty sentence list is enough.
    auto rows = [&](const char* grid) {
        const auto* g = mainApp.findChild<zixue::DataGrid*>(QLatin1String(grid));
        return g && g->model() ? g->model()->rowCount() : -1;
    };
    // After 1000 rounds without the condition, the loop simply ends and the report is still
    // printed. Its counts may then be -1 or 0, and the parent accepts these as numbers.
    for (int spins = 0; spins < 1000; ++spins) {
        QCoreApplication::processEvents();
        if (mainApp.isVisible() && rows("TntDBGrid2") > 0 && rows("TntDBGrid4") > 0 && rows("TntDBGrid7") >= 0)
            break;
    }
    // ru_maxrss is the peak resident size of this child alone. On Linux it is in kilobytes, which
    // is why the parent divides by 1024 to get MB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("shown %d %d %d %ld\n", rows("TntDBGrid2"), rows("TntDBGrid4"), rows("TntDBGrid7"), usage.ru_maxrss);
    // Flushed so the report reaches the parent's pipe at once: the parent stops its clock when
    // this output arrives, not when the child exits.
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The parent starts itself again with "--child" as the only argument. Any other first argument
    // is read as the run count.
    if (argc > 1 && QByteArray(argv[1]) == "--child")
        return child(argc, argv);
    QCoreApplication app(argc, argv);
    // The default is 7 runs. A non-number gives 0 from toInt, and that or any value below 1 is
    // raised to 1.
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 7;
    const QString appDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../app");
    if (!QFile::exists(appDir + QStringLiteral("/hanziku.mdb"))) {
        std::fprintf(stderr, "no %s/hanziku.mdb: run scripts/build first\n", qPrintable(appDir));
        return 1;
    }
    QList<double> times;
    QList<long> peaks;
    QString counts;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setWorkingDirectory(appDir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child builds real windows. With neither a platform choice nor a display it runs
        // offscreen, and an existing setting is left as it is.
        if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")) && !env.contains(QStringLiteral("DISPLAY")))
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QElapsedTimer timer;
        // The clock starts before start(), so process creation and the whole child start-up count.
        timer.start();
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        if (!p.waitForReadyRead(60000)) {
            std::fprintf(stderr, "child did not report: %s\n", p.readAllStandardError().constData());
            return 1;
        }
        // Read as soon as the first output arrives, before reading and waiting for exit, so the
        // child's teardown is not timed.
        const double ms = timer.nsecsElapsed() / 1e6;
        // The child writes "shown A B C RSS". For "shown 120 85 0 98304", five fields arrive and
        // 98304 KB counts as 96.0 MB.
        const QList<QByteArray> f = p.readAllStandardOutput().trimmed().split(' ');
        p.waitForFinished();
        if (f.size() != 5 || f[0] != "shown") {
            std::fprintf(stderr, "unexpected child output\n");
            return 1;
        }
        times.append(ms);
        peaks.append(f[4].toLong());
        // Overwritten on every run, so the printed row counts are those of the last run.
        counts = QStringLiteral("stroke lists %1 and %2 rows, sentences %3 rows").arg(QString::fromLatin1(f[1]), QString::fromLatin1(f[2]), QString::fromLatin1(f[3]));
    }
    // Times and peaks are sorted separately, so the two medians may come from different runs.
    // Index size/2 is the middle for 7 runs; for an even count it is the upper middle value.
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    std::printf("start-up to main window with lists filled (%s), %d runs:\n", qPrintable(counts), runs);
    std::printf("  median %.0f ms (min %.0f, max %.0f); goal < 500 ms\n", times[times.size() / 2], times.first(), times.last());
    std::printf("  peak memory (max RSS) median %.1f MB (max %.1f); goal < 150 MB\n", peaks[peaks.size() / 2] / 1024.0,
                peaks.last() / 1024.0);
    return 0;
}
