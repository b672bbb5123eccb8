#pragma once

#include <QString>

namespace zixue::tones {

// The syllable recordings of the gcin-voice package: one folder per toned syllable, named by its
// zhuyin and tone, holding a male (3.ogg) and a female (5.ogg) speaker.
enum class Speaker { Male, Female };

QString recordingsRoot();
// The folder name for a toneless syllable ("lü", "zhi") and tone (0 light, 1..4); empty when the
// letters are not a syllable.
QString recordingFolder(const QString& toneless, int tone);
// The speaker's file for it; empty when that recording does not exist.
QString recordingFile(const QString& toneless, int tone, Speaker speaker);

} // namespace zixue::tones
