// Real sound output: a private PulseAudio server with a null sink, a clip list played through
// PlayClips, the sink's monitor recorded with parec. Non-silent audio of about the clips' total
// length must arrive.
#include "services/procedures.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>

using namespace zixue;

namespace {

int fail(const char* why)
{
    std::fprintf(stderr, "FAIL: %s\n", why);
    return 1;
}

bool run(const QString& program, const QStringList& args)
{
    return QProcess::execute(program, args) == 0;
}

bool makeTone(const QString& file, double seconds, int frequency)
{
    return run(QStringLiteral("ffmpeg"),
               {"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds), "-ac", "1", "-c:a", "wmav2",
                file});
}

} // namespace

int check(int argc, char** argv);

int main(int argc, char** argv)
{
    const int rc = check(argc, argv);
    QProcess::execute(QStringLiteral("pulseaudio"), {QStringLiteral("-k")});
    // Skip static destructors: Qt's audio engine must not outlive the server it talked to.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}

int check(int argc, char** argv)
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("PULSE_RUNTIME_PATH", (runtime.path() + QStringLiteral("/pulse")).toLocal8Bit());
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + runtime.path() + QStringLiteral("/pulse/native")).toLocal8Bit());
    const bool started = run(QStringLiteral("pulseaudio"),
                             {"-n", "--daemonize=yes", "--exit-idle-time=-1", "--use-pid-file=true",
                              "--load=module-null-sink sink_name=zixue_null rate=44100 channels=2",
                              "--load=module-native-protocol-unix", "--log-target=stderr", "--log-level=error"});
    if (!started)
        return fail("pulseaudio did not start");
    for (int i = 0; i < 50 && !run(QStringLiteral("pactl"), {"info"}); ++i)
        QThread::msleep(100);
    run(QStringLiteral("pactl"), {"set-default-sink", "zixue_null"});

    // The null sink of a headless machine keeps time by coarse timers: the program's low-latency
    // stream starves on it unless it asks for more latency (the recorder must not).
    qputenv("PULSE_LATENCY_MSEC", "100");
    QApplication app(argc, argv);
    if (QMediaDevices::audioOutputs().isEmpty())
        return fail("no audio output device seen through the test server");

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/sound/other");
    QDir().mkpath(folder);
    if (!makeTone(folder + QStringLiteral("/t1.wma"), 0.8, 440) || !makeTone(folder + QStringLiteral("/t2.wma"), 0.5, 660))
        return fail("ffmpeg could not make the clips");

    QProcess recorder;
    const QString recording = runtime.path() + QStringLiteral("/monitor.raw");
    QProcessEnvironment recorderEnv = QProcessEnvironment::systemEnvironment();
    recorderEnv.remove(QStringLiteral("PULSE_LATENCY_MSEC"));
    recorder.setProcessEnvironment(recorderEnv);
    recorder.start(QStringLiteral("parec"), {"-d", "zixue_null.monitor", "--format=s16le", "--rate=8000", "--channels=1",
                                             "--raw", "--latency-msec=100"});
    QFile rawOut(recording);
    rawOut.open(QIODevice::WriteOnly);
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput, [&] { rawOut.write(recorder.readAllStandardOutput()); });
    if (!recorder.waitForStarted())
        return fail("parec did not start");
    QThread::msleep(300);

    test::MessageCatcher messages;
    PlayEnabled = 1;
    QElapsedTimer played;
    played.start();
    PlayClips(QStringLiteral("t1;t2"), kOtherFolder);
    const qint64 playMs = played.elapsed();
    Delay(500); // let the last clip drain
    recorder.terminate();
    recorder.waitForFinished(3000);
    rawOut.write(recorder.readAllStandardOutput());
    rawOut.close();
    if (!messages.messages.isEmpty())
        return fail("PlayClips showed a message");

    QFile raw(recording);
    if (!raw.open(QIODevice::ReadOnly))
        return fail("no recording");
    const QByteArray bytes = raw.readAll();
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    const qsizetype count = bytes.size() / 2;
    qsizetype loud = 0;
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int v = std::abs(int(samples[i]));
        peak = std::max(peak, v);
        if (v > 1000)
            ++loud;
    }
    // A sine is above the threshold for most of its samples; count 10 ms blocks that hold sound.
    qsizetype soundBlocks = 0;
    for (qsizetype b = 0; b + 80 <= count; b += 80) {
        int blockPeak = 0;
        for (qsizetype i = b; i < b + 80; ++i)
            blockPeak = std::max(blockPeak, std::abs(int(samples[i])));
        if (blockPeak > 3000)
            ++soundBlocks;
    }
    const double soundSeconds = soundBlocks * 0.01;
    std::fprintf(stderr, "PlayClips took %lld ms; recorded %.2f s, peak %d, sound for %.2f s (clips: 1.30 s)\n",
                 static_cast<long long>(playMs), count / 8000.0, peak, soundSeconds);
    if (soundSeconds < 1.1 || soundSeconds > 1.6)
        return fail("the recorded sound does not last about as long as the clips");
    return 0;
}
