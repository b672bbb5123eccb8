// Plays a 2-second clip through PlayClips and reports the process's CPU time while it plays.
// Usage: bench_playclips_cpu [clip.wma]   (without a file it makes one with ffmpeg)
#include "services/procedures.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // PlayClips looks in sound\other\ beside the executable; point a private copy there.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/sound/other");
    QDir().mkpath(folder);
    const QString clip = folder + QStringLiteral("/bench2s.wma");
    if (argc > 1) {
        QFile::remove(clip);
        QFile::copy(QString::fromLocal8Bit(argv[1]), clip);
    } else if (!QFileInfo::exists(clip)) {
        QProcess::execute(QStringLiteral("ffmpeg"), {QStringLiteral("-loglevel"), QStringLiteral("error"),
                                                     QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                                                     QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=2"),
                                                     QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-c:a"),
                                                     QStringLiteral("wmav2"), clip});
    }
    zixue::PlayEnabled = 1;
    QElapsedTimer wall;
    const std::clock_t cpu0 = std::clock();
    wall.start();
    zixue::PlayClips(QStringLiteral("bench2s"), zixue::kOtherFolder);
    const double cpuMs = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
    const double wallMs = double(wall.elapsed());
    std::printf("wall %.0f ms, cpu %.1f ms, cpu/wall %.2f %% of one core\n", wallMs, cpuMs, 100.0 * cpuMs / wallMs);
    return 0;
}
