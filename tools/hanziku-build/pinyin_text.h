#pragma once

#include <QString>

namespace zixue::hanziku {

// One CC-CEDICT syllable with a tone number ("zhong1", "Lu:4", "r5") in tone marks ("zhōng",
// "Lǜ", "r"); anything that is not a numbered syllable (letters, punctuation) is kept as it is.
QString markSyllable(const QString& numbered);
// A whole CC-CEDICT pinyin field, syllables separated by single spaces.
QString markPinyin(const QString& numbered);

// A CC-CEDICT meaning as a learner reads it: cross-references ("中國|中国[Zhong1 guo2]",
// "略[lu:e4]") become the simplified form with marked pinyin ("中国 [Zhōng guó]"), and measure
// words ("CL:個|个[ge4],張|张[zhang1]") become "measure word: 个 [gè], 张 [zhāng]".
QString plainMeaning(const QString& meaning);
// True when a meaning still holds such markup (a form pair, numbered pinyin in brackets, "CL:").
bool hasReferenceMarkup(const QString& meaning);

} // namespace zixue::hanziku
