#pragma once

#include "tones/pitch_track.h"
#include "tones/recordings.h"
#include "tones/tone_practice_page.h"

#include "pinyin/syllable_inventory.h"

#include <QTest>

namespace zixue::tones::test {

// The page's model clips come from the male speaker's recordings, so the tests need no clip tree.
inline void useRecordingsAsModel()
{
    setModelClipResolver([](const QString& clip) {
        const pinyin::ToneSyllable* s = pinyin::SyllableInventory::instance().byClip(clip);
        return s ? recordingFile(s->toneless, s->tone, Speaker::Male) : QString();
    });
}

inline std::vector<float> femaleSamples(const QString& toneless, int tone)
{
    const QString file = recordingFile(toneless, tone, Speaker::Female);
    if (file.isEmpty())
        qFatal("no recording of %s%d", qPrintable(toneless), tone);
    return decodeForPitch(file).value_or(std::vector<float>());
}

// Says a syllable into the page as its audio input would: in 20 ms pieces, then quiet until the
// page stops listening by itself.
inline void say(TonePracticePage& page, const std::vector<float>& samples)
{
    page.startRecordingWithoutDevice();
    constexpr std::size_t kPiece = PitchTracker::kSampleRate / 50;
    for (std::size_t at = 0; at < samples.size() && page.recording(); at += kPiece)
        page.feedSamples(samples.data() + at, std::min(kPiece, samples.size() - at));
    const std::vector<float> quiet(kPiece, 0.0f);
    for (int i = 0; i < 100 && page.recording(); ++i)
        page.feedSamples(quiet.data(), quiet.size());
}

} // namespace zixue::tones::test
