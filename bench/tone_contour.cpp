// How soon the learner's contour and tone appear once a recording ends: each syllable of the
// female speaker (tones 1 to 4, every fourth one) is fed to the tone practice page as its input
// would feed it; the clock runs from the end of the recording to the page painted with the result.
// Usage: bench_tone_contour [every-nth-syllable]
#include "pinyin/syllable_inventory.h"
#include "tones/recordings.h"
#include "tones/tone_practice_page.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace zixue;
using namespace zixue::tones;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int every = argc > 1 ? std::max(1, atoi(argv[1])) : 4;
    setModelClipResolver([](const QString& clip) {
        const pinyin::ToneSyllable* s = pinyin::SyllableInventory::instance().byClip(clip);
        return s ? recordingFile(s->toneless, s->tone, Speaker::Male) : QString();
    });
    TonePracticePage page;
    page.show();
    QCoreApplication::processEvents();

    std::vector<double> ms;
    int n = 0;
    for (const pinyin::ToneSyllable& s : pinyin::SyllableInventory::instance().syllables()) {
        if (s.tone < 1 || n++ % every != 0)
            continue;
        const QString file = recordingFile(s.toneless, s.tone, Speaker::Female);
        const auto samples = file.isEmpty() ? std::nullopt : decodeForPitch(file);
        if (!samples)
            continue;
        page.setSyllable(s.clip);
        QCoreApplication::processEvents();
        page.startRecordingWithoutDevice();
        constexpr std::size_t kPiece = PitchTracker::kSampleRate / 50;
        for (std::size_t at = 0; at < samples->size(); at += kPiece)
            page.feedSamples(samples->data() + at, std::min(kPiece, samples->size() - at));
        QElapsedTimer clock;
        clock.start();
        page.stopRecording();
        page.repaint(); // painted now, not at the next turn of the event loop
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    if (ms.empty()) {
        std::fprintf(stderr, "no recordings found under %s\n", qPrintable(recordingsRoot()));
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%zu recordings: contour and tone shown %.2f ms after the end (median), 95th percentile %.2f ms, "
                "slowest %.2f ms\n",
                ms.size(), ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    return 0;
}
