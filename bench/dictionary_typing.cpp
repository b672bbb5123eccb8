// Typing in the Chinese-English box: time from the key event that brings a new character to the
// entry grid painted with its rows, for a few characters with many entries.
// Usage: bench_dictionary_typing [runs]   (uses hanziku.mdb of the program folder; needs a display
// or QT_QPA_PLATFORM=offscreen)
#include "database/connection.h"
#include "dictionary/chinese_english_tab.h"
#include "shell/main_database.h"
#include "shell/widgets.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>

using namespace zixue;

namespace {

// Notes that the watched viewport has begun a paint; processEvents() returns once it is done.
class PaintWatch final : public QObject
{
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

double percentile(QList<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v.at(std::min<qsizetype>(v.size() - 1, qsizetype(q * double(v.size() - 1) + 0.5)));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const int runs = argc > 1 ? std::max(5, atoi(argv[1])) : 50;
    QDir::setCurrent(QStringLiteral(ZIXUE_APP_DIR));
    if (!databaseFileExists()) {
        std::fprintf(stderr, "no %s/hanziku.mdb: build the data first\n", ZIXUE_APP_DIR);
        return 1;
    }
    MainDatabase db(nullptr);
    ChineseEnglishTab tab(db, nullptr);
    tab.resize(748, 400);
    tab.show();
    auto* edit = tab.findChild<QLineEdit*>(QStringLiteral("TntEdit2"));
    auto* grid = tab.findChild<DataGrid*>(QStringLiteral("TntDBGrid3"));
    edit->setFocus();
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    PaintWatch watch;
    grid->viewport()->installEventFilter(&watch);

    std::printf("key event to painted grid, %d runs each, %s platform\n", runs, qPrintable(QGuiApplication::platformName()));
    std::printf("%-6s %6s | %9s %9s %9s\n", "char", "rows", "median", "p95", "max");
    for (const char* utf8 : {"中", "的", "一"}) {
        const QString character = QString::fromUtf8(utf8);
        QList<double> times;
        int rows = 0;
        for (int i = 0; i < runs + 3; ++i) {
            // Start from another character's list, so every run brings a new one.
            edit->setText(QStringLiteral("人"));
            for (int k = 0; k < 5; ++k)
                QCoreApplication::processEvents();
            edit->clear();
            watch.painted = false;
            QElapsedTimer t;
            t.start();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QCoreApplication::sendEvent(edit, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QCoreApplication::sendEvent(edit, &release);
            while (!watch.painted && t.elapsed() < 5000)
                QCoreApplication::processEvents(QEventLoop::AllEvents);
            const double ms = double(t.nsecsElapsed()) / 1e6;
            rows = grid->model()->rowCount();
            if (i >= 3)
                times.append(ms);
        }
        std::printf("%-6s %6d | %9.3f %9.3f %9.3f\n", utf8, rows, percentile(times, 0.5), percentile(times, 0.95),
                    percentile(times, 1.0));
    }
    std::printf("times in ms (goal: under 16 ms, one frame)\n");
    return 0;
}
