// Closing the main window while a clip list plays ends the program within a second, status 0.
#include "services/procedures.h"
#include "shell/main_window.h"
#include "support/test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

using namespace zixue;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto fixture = test::FixtureDatabase::withoutFile();
    test::ScopedRecordingBackend backend;
    backend->defaultLength = 10000; // ten-second clips
    test::MessageCatcher catcher;
    TMainApp window;
    window.show();
    QElapsedTimer timer;
    bool listReturned = false;
    QTimer::singleShot(50, [&] {
        PlayEnabled = 1;
        PlayClips(QStringLiteral("p0001;p0002;p0003"), kWordFolder);
        listReturned = true;
    });
    QTimer::singleShot(300, [&] {
        timer.start();
        window.close();
    });
    const int status = app.exec();
    const qint64 afterClose = timer.elapsed();
    const qsizetype started = backend->events.filter(QStringLiteral("play:")).size();
    std::printf("exit status %d, %lld ms after close, list returned %d, clips started %lld\n", status,
                static_cast<long long>(afterClose), int(listReturned), static_cast<long long>(started));
    const bool ok = status == 0 && afterClose < 1000 && listReturned && started == 1;
    return ok ? 0 : 1;
}
