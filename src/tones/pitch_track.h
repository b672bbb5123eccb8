#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace zixue::tones {

// One analysis step of a recording: the pitch found there (0 where none), how sure the detector
// was, and how loud the step was.
struct PitchFrame {
    double seconds = 0;    // centre of the analysis window
    double hz = 0;         // 0: unvoiced or unsure
    double confidence = 0; // 0..1, from the detector
    double levelDb = -120; // RMS of the step, dB below full scale
};

using PitchTrack = std::vector<PitchFrame>;

// Pitch tracking with aubio's YIN detector, fed in pieces of any size (a microphone) or all at once
// (a clip). Samples are mono floats in -1..1 at kSampleRate.
class PitchTracker final
{
public:
    static constexpr int kSampleRate = 16000;
    static constexpr int kHop = 160;     // 10 ms
    static constexpr int kWindow = 512;  // 32 ms: two periods of a 62 Hz voice
    static constexpr double kMinHz = 50;
    static constexpr double kMaxHz = 650;

    PitchTracker();
    ~PitchTracker();
    PitchTracker(const PitchTracker&) = delete;
    PitchTracker& operator=(const PitchTracker&) = delete;

    void feed(const float* samples, std::size_t count);
    const PitchTrack& track() const { return m_track; }
    void reset();

private:
    struct Aubio;
    std::unique_ptr<Aubio> m_aubio;
    std::vector<float> m_pending;
    PitchTrack m_track;
};

PitchTrack trackPitch(const std::vector<float>& samples);

// A clip decoded with the clip player's FFmpeg path to mono at the tracker's rate.
std::optional<std::vector<float>> decodeForPitch(const QString& path);
// Decoded and tracked; nothing when the file cannot be read.
std::optional<PitchTrack> trackFile(const QString& path);

} // namespace zixue::tones
