// Closing the main window while the program waits (a clip list, a stroke animation, the listening
// exercise's clip, a sentence search just answered) ends the program within a second, status 0.
// Each case runs in a child process of this test, since each ends its application.
#include "pinyin/syllable_inventory.h"
#include "services/procedures.h"
#include "shell/click_label.h"
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstring>

using namespace zixue;

namespace {

QString fixtureSql()
{
    QString sql;
    // A character of many large strokes: its animation runs for seconds.
    for (int i = 1; i <= 40; ++i)
        sql += QStringLiteral("INSERT INTO wordstroke VALUES ('十', %1, '10,10;240,10;240,240;10,240}10,10,240,240,2');\n").arg(i);
    sql += QStringLiteral("INSERT INTO wordstrokename VALUES ('十', 'bc', 2);\n");
    for (int i = 0; i < 200; ++i)
        sql += QStringLiteral("INSERT INTO flsentence VALUES ('你好%1', 'nǐ hǎo', 'Hello %1');\n").arg(i);
    const auto syllables = pinyin::SyllableInventory::instance().page(u'b');
    for (int i = 0; i < 12 && i < syllables.size(); ++i)
        sql += QStringLiteral("INSERT INTO pinyinE VALUES ('b', '%1', '%2');\n").arg(syllables.at(i).marked, syllables.at(i).clip);
    return sql;
}

template <typename T>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

int runCase(int argc, char** argv, const QString& which)
{
    QApplication app(argc, argv);
    test::FixtureDatabase fixture(fixtureSql());
    test::ScopedRecordingBackend backend;
    backend->defaultLength = 10000; // ten-second clips
    test::MessageCatcher catcher;
    TMainApp window;
    window.show();
    window.FormShow();
    QElapsedTimer timer;
    bool busy = false;     // the waiting handler has not returned yet when the window closes
    bool returned = false; // and it did return afterwards
    QTimer::singleShot(50, [&] {
        busy = true;
        if (which == QLatin1String("clips")) {
            PlayEnabled = 1;
            PlayClips(QStringLiteral("p0001;p0002;p0003"), kWordFolder);
        } else if (which == QLatin1String("animation")) {
            child<QLineEdit>(&window, "TntEdit1")->setText(QStringLiteral("十"));
            child<QPushButton>(&window, "RzButton8")->click();
        } else if (which == QLatin1String("exercise")) {
            window.alphabetPages().choose(QStringLiteral("TntFormExercise"));
            QWidget* page = window.alphabetPages().page(QStringLiteral("TntFormExercise"));
            auto* letters = child<QComboBox>(page, "TntComboBox1");
            letters->setCurrentIndex(letters->findText(QStringLiteral("B")));
            child<QPushButton>(page, "RzButton1")->click();
            emit child<ClickLabel>(page, "TntImage1")->clicked(); // the first row's loudspeaker
        } else {
            child<QLineEdit>(&window, "TntEdit3")->setText(QStringLiteral("Hello 1"));
            child<QPushButton>(&window, "RzButton13")->click();
            busy = false; // a search answers at once: the close comes while its rows are shown
        }
        returned = true;
    });
    const bool waits = which != QLatin1String("search");
    bool busyAtClose = false;
    QTimer::singleShot(400, [&] {
        busyAtClose = busy && !returned;
        timer.start();
        window.close();
    });
    const int status = app.exec();
    const qint64 afterClose = timer.elapsed();
    std::printf("%s: exit status %d, %lld ms after close, busy at close %d, handler returned %d, messages [%s]\n",
                qPrintable(which), status, static_cast<long long>(afterClose), int(busyAtClose), int(returned),
                qPrintable(catcher.messages.join(QLatin1Char('|'))));
    const bool ok = status == 0 && afterClose < 1000 && returned && busyAtClose == waits;
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--case") == 0)
        return runCase(argc, argv, QString::fromLatin1(argv[2]));
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (const char* which : {"clips", "animation", "exercise", "search"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QElapsedTimer wall;
        wall.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), QString::fromLatin1(which)});
        const bool finished = child.waitForFinished(60000);
        const bool ok = finished && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        std::printf("%s: %s (%lld ms in all)\n", which, ok ? "ok" : "FAILED", static_cast<long long>(wall.elapsed()));
        std::fflush(stdout);
        if (!ok) {
            child.kill();
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
