#pragma once

#include <QString>

namespace zixue::hanziku {

// One CC-CEDICT syllable with a tone number ("zhong1", "Lu:4", "r5") in tone marks ("zhōng",
// "Lǜ", "r"); anything that is not a numbered syllable (letters, punctuation) is kept as it is.
QString markSyllable(const QString& numbered);
// A whole CC-CEDICT pinyin field, syllables separated by single spaces.
QString markPinyin(const QString& numbered);

} // namespace zixue::hanziku
