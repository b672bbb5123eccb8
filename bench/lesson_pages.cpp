// Times the creation of every lesson unit's page (what selecting a unit in the Dialog module's tree
// does the first time), with its sentences laid out: pinyin spaced over the characters and long
// lines broken. Runs with any platform plugin (offscreen is fine); no database is needed.
// Usage: bench_lesson_pages [runs]   (each page made runs times; the median is printed)
#include "lessons/lesson_pages.h"
#include "services/message_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    zixue::MessageBox::setHook([](const QString&) {});
    double slowest = 0, total = 0;
    std::printf("unit  median ms  (of %d)\n", runs);
    for (int unit = 1; unit <= 20; ++unit) {
        const QString name = QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0'));
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            std::unique_ptr<QWidget> page(zixue::lessons::createLessonPage(name));
            page->ensurePolished();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        slowest = std::max(slowest, median);
        total += median;
        std::printf("%4d  %9.1f\n", unit, median);
    }
    std::printf("slowest %.1f ms, all twenty %.1f ms\n", slowest, total);
    return 0;
}
