// Times the first choice of every Alphabet-module page (creating it) and, when a hanziku.mdb with
// pinyinE rows is in the working directory, exercise builds for every letter.
// Usage: bench_pinyin_pages [builds-per-letter]
#include "exercise/exercise_page.h"
#include "pinyin/pinyin_pages.h"
#include "services/message_box.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Exercise builds per letter, at least 1, with 50 by default.
    const int builds = argc > 1 ? std::max(1, atoi(argv[1])) : 50;
    int messages = 0;
    // Message boxes go to a counting hook instead of being shown, so nothing blocks; the count is
    // printed with the build results.
    zixue::MessageBox::setHook([&messages](const QString&) { ++messages; });

    // Pages stay alive until exit, so no page's destruction falls into another's timing.
    std::vector<std::unique_ptr<QWidget>> pages;
    QElapsedTimer timer;
    qint64 slowest = 0;
    QString slowestName;
    timer.start();
    // One page per letter, 23 in all; each one's time includes show() and one pass of pending
    // events.
    for (QChar letter : QStringLiteral("abcdefghjklmnopqrstwxyz")) {
        QElapsedTimer one;
        one.start();
        const QString name = QStringLiteral("TntFormw") + letter;
        pages.emplace_back(zixue::pinyin::createPinyinPage(name));
        pages.back()->show();
        QCoreApplication::processEvents();
        if (one.nsecsElapsed() > slowest) {
            slowest = one.nsecsElapsed();
            slowestName = name;
        }
    }
    std::printf("23 syllable pages created and shown: %.1f ms in all, slowest %s %.1f ms\n",
                timer.nsecsElapsed() / 1e6, qPrintable(slowestName), slowest / 1e6);

    // The cast relies on createExercisePage returning a TTntFormExercise.
    std::unique_ptr<zixue::exercise::TTntFormExercise> exercise(
        static_cast<zixue::exercise::TTntFormExercise*>(zixue::exercise::createExercisePage()));
    auto* letters = exercise->findChild<QComboBox*>(QStringLiteral("TntComboBox1"));
    auto* button = exercise->findChild<QPushButton*>(QStringLiteral("RzButton1"));
    int built = 0;
    timer.restart();
    // For each letter in the combo box, the build button is clicked builds times. A build counts
    // as complete when it leaves exactly 10 clips.
    for (int i = 0; i < letters->count(); ++i) {
        letters->setCurrentIndex(i);
        for (int b = 0; b < builds; ++b) {
            button->click();
            built += exercise->exerciseClips().size() == 10;
        }
    }
    const qint64 ns = timer.nsecsElapsed();
    std::printf("%d exercise builds over %d letters (%d complete, %d messages): %.2f ms per build\n",
                builds * int(letters->count()), int(letters->count()), built, messages,
                ns / 1e6 / (builds * letters->count()));
    return 0;
}
