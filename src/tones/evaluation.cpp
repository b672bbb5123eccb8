/*
 * Measures how well tones are heard in one speaker's recordings. A range is first learnt from a
 * few calibration syllables. evaluateRecordings then tracks each inventory syllable in tones 1 to
 * 4 that has a file and classifies it with that range. The result is tallied into a confusion
 * matrix and a count of right answers, which table() prints.
 */
#include "tones/evaluation.h"

#include "pinyin/syllable_inventory.h"

namespace zixue::tones {

QStringList defaultCalibrationSyllables()
{
    return {QStringLiteral("ma"), QStringLiteral("yi"), QStringLiteral("wu"), QStringLiteral("ba")};
}

SpeakerRange rangeFromRecordings(Speaker speaker, const QStringList& syllables)
{
    std::vector<SpeakerRange::Sample> samples;
    for (const QString& syllable : syllables) {
        // Only tones 1 to 4 feed the range, never the light tone, and absent files are skipped.
        for (int tone = 1; tone <= 4; ++tone) {
            const QString file = recordingFile(syllable, tone, speaker);
            if (file.isEmpty())
                continue;
            if (const auto track = trackFile(file))
                samples.push_back({contourOf(*track), tone});
        }
    }
    return SpeakerRange::learn(samples);
}

Evaluation evaluateRecordings(Speaker speaker, const SpeakerRange& range)
{
    Evaluation result;
    for (const pinyin::ToneSyllable& s : pinyin::SyllableInventory::instance().syllables()) {
        if (s.tone < 1 || s.tone > 4)
            continue;
        const QString file = recordingFile(s.toneless, s.tone, speaker);
        if (file.isEmpty())
            continue;
        const auto track = trackFile(file);
        // A file that cannot be tracked still counts as an item, with a default-constructed
        // result.
        Evaluation::Item item{s.marked, file, s.tone, track ? classifyTone(*track, range) : ToneResult{}};
        // A negative heard tone goes to column 5 ("none"). Tone 0 lands in column 0, the light
        // tone. Row 0 of the matrix stays unused because said tones are 1 to 4.
        const int column = item.heard.tone < 0 ? 5 : item.heard.tone;
        ++result.confusion[std::size_t(s.tone)][std::size_t(column)];
        if (item.heard.tone == s.tone)
            ++result.right;
        result.items.push_back(std::move(item));
    }
    return result;
}

QString Evaluation::table() const
{
    QString out = QStringLiteral("said \\ heard   light      1      2      3      4   none\n");
    for (int said = 1; said <= 4; ++said) {
        out += QStringLiteral("tone %1       ").arg(said);
        // Each count is right-aligned in 7 characters, to sit under the header's columns.
        for (int heard = 0; heard < 6; ++heard)
            out += QStringLiteral("%1").arg(confusion[std::size_t(said)][std::size_t(heard)], 7);
        out += u'\n';
    }
    // For example, 30 right of 40 prints "75.0 %"; accuracy() returns 0 when there are no items.
    out += QStringLiteral("right: %1 of %2 (%3 %)\n")
               .arg(right)
               .arg(items.size())
               .arg(100.0 * accuracy(), 0, 'f', 1);
    return out;
}

} // namespace zixue::tones
