// A syllable said into the program's audio input: a private PulseAudio server whose null sink's
// monitor is the default source (through a remapped source, as Qt hides monitors); the female speaker's recording of bà is played into the sink while
// the tone practice page records, and the page must show a fourth tone.
#include "tone_test_support.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace zixue::tones;

namespace {

int fail(const char* why)
{
    std::fprintf(stderr, "FAIL: %s\n", why);
    return 1;
}

bool run(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// A PulseAudio daemon of the test's own, stopped on every way out; a watchdog stops it should the
// test itself be killed.
class SoundServer
{
public:
    ~SoundServer() { stop(); }

    bool start()
    {
        if (!m_runtime.isValid())
            return false;
        const QString pulse = m_runtime.path() + QStringLiteral("/pulse");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        qputenv("PULSE_RUNTIME_PATH", pulse.toLocal8Bit());
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + pulse + QStringLiteral("/native")).toLocal8Bit());
        if (!run(QStringLiteral("pulseaudio"),
                 {"-n", "--daemonize=yes", "--exit-idle-time=-1", "--use-pid-file=true",
                  "--load=module-null-sink sink_name=zixue_null rate=44100 channels=2 norewinds=1",
                  // Qt lists no monitor sources as inputs: the monitor is offered as a plain source.
                  "--load=module-remap-source master=zixue_null.monitor source_name=zixue_mic",
                  "--load=module-native-protocol-unix", "--log-target=stderr", "--log-level=error"}))
            return false;
        QFile pidFile(pulse + QStringLiteral("/pid"));
        if (pidFile.open(QIODevice::ReadOnly))
            m_pid = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
        if (m_pid <= 0)
            return false;
        QProcess::startDetached(QStringLiteral("sh"),
                                {"-c", "while kill -0 \"$1\" 2>/dev/null; do sleep 0.5; done; kill \"$2\"; rm -rf \"$3\"",
                                 "watchdog", QString::number(::getpid()), QString::number(m_pid), m_runtime.path()},
                                QString(), &m_watchdog);
        for (int i = 0; i < 100; ++i) {
            if (run(QStringLiteral("pactl"), {"set-default-sink", "zixue_null"})
                && run(QStringLiteral("pactl"), {"set-default-source", "zixue_mic"}))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    void stop()
    {
        if (m_watchdog > 0)
            ::kill(pid_t(m_watchdog), SIGTERM);
        m_watchdog = 0;
        if (m_pid <= 0)
            return;
        ::kill(pid_t(m_pid), SIGTERM);
        for (int i = 0; i < 50 && ::kill(pid_t(m_pid), 0) == 0; ++i)
            QThread::msleep(100);
        if (::kill(pid_t(m_pid), 0) == 0)
            ::kill(pid_t(m_pid), SIGKILL);
        m_pid = 0;
    }

private:
    QTemporaryDir m_runtime;
    qint64 m_pid = 0;
    qint64 m_watchdog = 0;
};

int check(int argc, char** argv)
{
    SoundServer server;
    if (!server.start())
        return fail("pulseaudio did not start");
    QApplication app(argc, argv);
    if (QMediaDevices::audioInputs().isEmpty())
        return fail("no audio input seen through the test server");
    test::useRecordingsAsModel();

    // The recording as a WAV with a little quiet before it, played into the sink.
    QTemporaryDir dir;
    const QString wav = dir.path() + QStringLiteral("/ba4.wav");
    const QString source = recordingFile(QStringLiteral("ba"), 4, Speaker::Female);
    if (source.isEmpty())
        return fail("no recording of ba4 (gcin-voice)");
    if (!run(QStringLiteral("ffmpeg"), {"-loglevel", "error", "-y", "-i", source, "-af", "adelay=300", "-ac", "1", wav}))
        return fail("ffmpeg could not prepare the recording");

    TonePracticePage page;
    page.setSyllable(zixue::pinyin::SyllableInventory::instance().find(QStringLiteral("ba"), 4)->clip);
    page.show();
    QSignalSpy shown(&page, &TonePracticePage::resultShown);
    page.findChild<QPushButton*>(QStringLiteral("recordButton"))->click();
    if (!page.recording())
        return fail(qPrintable(QStringLiteral("the page did not start recording: ") +
                               page.findChild<QLabel*>(QStringLiteral("messageLabel"))->text()));
    QProcess player;
    player.start(QStringLiteral("paplay"), {QStringLiteral("--device=zixue_null"), wav});
    if (!shown.wait(10000))
        return fail("the page showed no result");
    player.waitForFinished(5000);
    const QString heard = page.findChild<QLabel*>(QStringLiteral("heardLabel"))->text();
    std::fprintf(stderr, "heard: %s\n", qPrintable(heard));
    if (page.lastResult().tone != 4 || !heard.contains(QStringLiteral("fourth tone")))
        return fail("the page did not hear a fourth tone");
    if (page.contourView()->learnerLevels().size() < 10)
        return fail("the learner's contour was not drawn");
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
