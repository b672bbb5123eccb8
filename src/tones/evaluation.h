#pragma once

#include "tones/recordings.h"
#include "tones/tone_classifier.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace zixue::tones {

// A speaker's range learnt from their own recordings of the given syllables in tones 1 to 4
// (those recorded); invalid when none could be read.
SpeakerRange rangeFromRecordings(Speaker speaker, const QStringList& syllables);

// Each toned syllable of the course's inventory, tones 1 to 4, that the speaker recorded, told
// with the speaker's range learnt from the calibration syllables.
struct Evaluation {
    struct Item {
        QString marked;
        QString file;
        int tone = 0;
        ToneResult heard;
    };
    std::vector<Item> items;
    // rows: the tone said (1..4); columns: the tone heard (light, 1..4, then nothing heard)
    std::array<std::array<int, 6>, 5> confusion{};
    int right = 0;
    double accuracy() const { return items.empty() ? 0 : double(right) / double(items.size()); }
    QString table() const;
};

Evaluation evaluateRecordings(Speaker speaker, const SpeakerRange& range);

// The syllables a voice is calibrated on by default: said in all four tones, fully voiced.
QStringList defaultCalibrationSyllables();

} // namespace zixue::tones
