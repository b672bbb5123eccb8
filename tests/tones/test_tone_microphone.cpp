// A syllable said into the program's audio input: a private PulseAudio server whose null sink's
// monitor is the default source (through a remapped source, as Qt hides monitors); the female speaker's recording of bà is played into the sink while
// the tone practice page records, and the page must show a fourth tone.
#include "tone_test_support.h"

#include "support/sound_server.h"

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

bool run(const QString& program, const QStringList& args) { return zixue::test::runTool(program, args); }

using zixue::test::SoundServer;

int check(int argc, char** argv)
{
    SoundServer server;
    if (!server.start(true))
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
