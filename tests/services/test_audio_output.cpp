// Real sound output: a private PulseAudio server with a null sink, clips played through PlayClips,
// the sink's monitor recorded with parec. The clips of a list must arrive in full and in order; a
// clip interrupted by a nested PlayClips must stop while the new one arrives in full.
#include "services/ffmpeg_clip_backend.h"
#include "services/procedures.h"
#include "support/test_support.h"

#include "support/sound_server.h"

#include <QApplication>
#include <QAudioDevice>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

using namespace zixue;

namespace {

constexpr int kRecordRate = 8000;
constexpr int kBlock = kRecordRate / 100; // 10 ms

int fail(const char* why)
{
    std::fprintf(stderr, "FAIL: %s\n", why);
    return 1;
}

bool run(const QString& program, const QStringList& args) { return zixue::test::runTool(program, args); }

QString output(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// A tone clip: "wmav2" for a real WMA file, "pcm" for a WAV file under the same name, whose tone runs
// to its very last sample (WMA pads a clip's end with silence, which would hide a cut tail).
bool makeTone(const QString& file, double seconds, int frequency, const QString& codec)
{
    QStringList args{"-loglevel", "error", "-y", "-f", "lavfi", "-i",
                     QStringLiteral("sine=frequency=%1:duration=%2").arg(frequency).arg(seconds), "-ac", "1"};
    if (codec == QLatin1String("pcm"))
        args << "-c:a" << "pcm_s16le" << "-f" << "wav";
    else
        args << "-c:a" << codec;
    return run(QStringLiteral("ffmpeg"), args << file);
}

using zixue::test::SoundServer;

// Signal power at one frequency in a block of samples (Goertzel).
double power(const qint16* samples, int count, double frequency)
{
    const double k = 2.0 * std::cos(2.0 * M_PI * frequency / kRecordRate);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < count; ++i) {
        const double s0 = samples[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// How long each of the two tones sounds in a recording. A 10 ms block counts with its energy
// relative to the tone's typical block, so a clip cut a few milliseconds short shows. A block that
// holds both tones (one clip's end over the next one's start) is shared out by their power.
struct Heard {
    double seconds440 = 0, seconds660 = 0, overlap = 0;
    double centre440 = 0, centre660 = 0; // seconds into the recording
    qsizetype lastSound = -1, blocks = 0;
};

struct Tone {
    double energy = 0, weightedTime = 0;
    std::vector<double> pureBlocks;

    void add(double e, double time)
    {
        energy += e;
        weightedTime += e * time;
    }
    double seconds()
    {
        if (pureBlocks.empty())
            return 0;
        std::nth_element(pureBlocks.begin(), pureBlocks.begin() + pureBlocks.size() / 2, pureBlocks.end());
        return energy / pureBlocks[pureBlocks.size() / 2] * 0.01;
    }
    double centre() const { return energy > 0 ? weightedTime / energy : 0; }
};

Heard listen(const QByteArray& bytes)
{
    Heard heard;
    Tone low, high;
    const auto* samples = reinterpret_cast<const qint16*>(bytes.constData());
    heard.blocks = bytes.size() / 2 / kBlock;
    for (qsizetype b = 0; b < heard.blocks; ++b) {
        const qint16* block = samples + b * kBlock;
        double energy = 0;
        for (int i = 0; i < kBlock; ++i)
            energy += double(block[i]) * block[i];
        if (energy < kBlock * 100.0 * 100.0)
            continue; // below an RMS of 100: silence
        heard.lastSound = b;
        const double time = b * 0.01;
        const double p440 = power(block, kBlock, 440), p660 = power(block, kBlock, 660);
        if (p440 > 4 * p660) {
            low.add(energy, time);
            low.pureBlocks.push_back(energy);
        } else if (p660 > 4 * p440) {
            high.add(energy, time);
            high.pureBlocks.push_back(energy);
        } else {
            low.add(energy * p440 / (p440 + p660), time);
            high.add(energy * p660 / (p440 + p660), time);
            heard.overlap += 0.01;
        }
    }
    heard.seconds440 = low.seconds();
    heard.seconds660 = high.seconds();
    heard.centre440 = low.centre();
    heard.centre660 = high.centre();
    return heard;
}

// The clip as the decoder gives it, at the recording's rate: the length to expect.
Heard clipContent(const QString& file)
{
    QByteArray pcm;
    FfmpegClipBackend::decode(file, kRecordRate, 1, pcm);
    return listen(pcm);
}

int check(int argc, char** argv)
{
    SoundServer server;
    if (!server.start())
        return fail("pulseaudio did not start");

    QApplication app(argc, argv);
    // The player stops its streams on every way out, while the server still runs.
    struct StopPlayer {
        ~StopPlayer() { setClipBackend(nullptr); }
    } stopPlayer;
    if (QMediaDevices::audioOutputs().isEmpty())
        return fail("no audio output device seen through the test server");

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/sound/other");
    QDir().mkpath(folder);
    if (!makeTone(folder + QStringLiteral("/t1.wma"), 0.8, 440, QStringLiteral("pcm"))
        || !makeTone(folder + QStringLiteral("/t2.wma"), 0.5, 660, QStringLiteral("wmav2")))
        return fail("ffmpeg could not make the clips");
    const double clip440 = clipContent(folder + QStringLiteral("/t1.wma")).seconds440;
    const double clip660 = clipContent(folder + QStringLiteral("/t2.wma")).seconds660;

    QProcess recorder;
    QByteArray recording;
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput, [&] { recording += recorder.readAllStandardOutput(); });
    recorder.start(QStringLiteral("parec"), {"-d", "zixue_null.monitor", "--format=s16le",
                                             QStringLiteral("--rate=%1").arg(kRecordRate), "--channels=1", "--raw",
                                             "--latency-msec=50"});
    if (!recorder.waitForStarted())
        return fail("parec did not start");
    QElapsedTimer waited;
    waited.start();
    while (output(QStringLiteral("pactl"), {"list", "short", "source-outputs"}).trimmed().isEmpty()) {
        if (waited.elapsed() > 20000)
            return fail("parec did not connect to the monitor");
        Delay(50);
    }

    // Plays a list (and, after interruptMs, a nested list as a click during the clip would) and
    // returns what the monitor heard, once silence has followed the sound.
    auto play = [&](const QString& list, int interruptMs, const QString& nested) {
        recording.clear();
        if (interruptMs > 0)
            QTimer::singleShot(interruptMs, [&] {
                PlayEnabled = 1;
                PlayClips(nested, kOtherFolder);
            });
        PlayEnabled = 1;
        PlayClips(list, kOtherFolder);
        for (waited.restart(); waited.elapsed() < 10000;) {
            Delay(100);
            const Heard heard = listen(recording);
            if (heard.lastSound >= 0 && heard.blocks - heard.lastSound > 40)
                break;
        }
        return listen(recording);
    };
    test::MessageCatcher messages;

    // A list: every clip in full, one after the other.
    const Heard list = play(QStringLiteral("t1;t2"), 0, QString());
    std::fprintf(stderr,
                 "list: 440 Hz clip heard for %.3f s of %.3f s, 660 Hz clip for %.3f s of %.3f s, "
                 "both at once for %.2f s\n",
                 list.seconds440, clip440, list.seconds660, clip660, list.overlap);
    // The energy measure is good to a few milliseconds; a tail cut by stopping a stream early is
    // the output latency, tens of milliseconds.
    constexpr double kTolerance = 0.015;
    if (clip440 < 0.7 || clip660 < 0.4)
        return fail("the clips do not hold the tones made for them");
    if (std::abs(list.seconds440 - clip440) > kTolerance)
        return fail("the first clip did not sound in full");
    if (std::abs(list.seconds660 - clip660) > kTolerance)
        return fail("the second clip did not sound in full");
    // A clip's last moments may still be on their way while the next one starts; no more than that.
    if (list.centre660 - list.centre440 < 0.5 || list.overlap > 0.15)
        return fail("the clips did not sound one after the other");

    // A click during a clip: the sounding clip stops at once, the new one sounds in full.
    const Heard cut = play(QStringLiteral("t1"), 300, QStringLiteral("t2"));
    std::fprintf(stderr, "interrupted after 0.3 s: 440 Hz clip heard for %.3f s, 660 Hz clip for %.3f s of %.3f s\n",
                 cut.seconds440, cut.seconds660, clip660);
    // How much of it was heard depends on how soon its stream started on a busy machine.
    if (cut.seconds440 < 0.02 || cut.seconds440 > 0.65 || cut.overlap > 0.05)
        return fail("the interrupted clip did not stop when the next one started");
    if (std::abs(cut.seconds660 - clip660) > kTolerance)
        return fail("the interrupting clip did not sound in full");

    if (!messages.messages.isEmpty())
        return fail("PlayClips showed a message");
    recorder.terminate();
    recorder.waitForFinished(5000);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int rc = check(argc, argv);
    // Skip static destructors: Qt's audio engine must not outlive the server it talked to.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(rc);
}
