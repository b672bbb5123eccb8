#pragma once

#include "tones/pitch_track.h"

#include <QString>

#include <array>
#include <vector>

namespace zixue::tones {

// The voiced body of a syllable: the longest stretch the detector was sure of, octave slips
// mended and smoothed, in semitones above 100 Hz.
struct Contour {
    std::vector<double> seconds;
    std::vector<double> semitones;
    bool empty() const { return semitones.empty(); }
    double duration() const { return empty() ? 0 : seconds.back() - seconds.front(); }
};

Contour contourOf(const PitchTrack& track);
double semitonesOf(double hz);
double hzOf(double semitones);

// Number of points a contour is resampled to for comparing shapes.
constexpr int kShapePoints = 10;
using Shape = std::array<double, kShapePoints>;

// Where a voice moves: its low and high pitch, and how each tone typically goes between them.
// Learnt from a few syllables whose tones are known (mā má mǎ mà); levels are 0 at the bottom of
// the range and 1 at its top.
class SpeakerRange final
{
public:
    struct Sample {
        Contour contour;
        int tone = 1; // 1..4
    };

    // A range guessed from one syllable alone, for a voice that has not been calibrated.
    static SpeakerRange guessFrom(const Contour& contour);
    // Nothing learnt when no sample has a voiced body.
    static SpeakerRange learn(const std::vector<Sample>& samples);

    bool valid() const { return m_high > m_low; }
    bool calibrated() const { return m_calibrated; }
    double low() const { return m_low; }   // semitones above 100 Hz
    double high() const { return m_high; }
    double level(double semitones) const { return (semitones - m_low) / (m_high - m_low); }
    Shape shapeOf(const Contour& contour) const;
    // The contour's levels at evenly spaced moments, for drawing.
    std::vector<double> levelsOf(const Contour& contour, int points) const;
    // The voice's own way of saying tone 1..4, where it was heard in calibration.
    const Shape* learntShape(int tone) const;
    double typicalSeconds() const { return m_typicalSeconds; }

private:
    double m_low = 0;
    double m_high = 0;
    bool m_calibrated = false;
    double m_typicalSeconds = 0;
    std::array<Shape, 4> m_shapes{};
    std::array<bool, 4> m_haveShape{};
};

struct ToneResult {
    int tone = -1;         // 1..4, 0 for the light tone, -1 when nothing voiced was heard
    double confidence = 0; // 0..1
    QString description;   // the contour in words: "started high and fell to low"
    Shape shape{};         // levels at evenly spaced moments
    Contour contour;
    std::array<double, 5> scores{}; // likelihood of light, 1, 2, 3, 4 (sums to 1)
};

ToneResult classifyTone(const Contour& contour, const SpeakerRange& range);
ToneResult classifyTone(const PitchTrack& track, const SpeakerRange& range);

// "first tone (high and level)" and so on; 0 is the light tone.
QString toneName(int tone);
// What to change to turn the tone heard into the tone wanted.
QString hintFor(int wanted, const ToneResult& heard);
QString describeShape(const Shape& shape, double seconds, double typicalSeconds);

} // namespace zixue::tones
