#pragma once

#include <QFont>

namespace zixue::fonts {

// Stand-ins for the Windows faces: MS Sans Serif -> Liberation Sans, Courier New -> Liberation Mono,
// the GB2312 CJK face -> Noto Sans CJK SC. Sizes are pixels.
QFont sans(int pixels, bool bold = false);
QFont mono(int pixels, bool bold = false);
QFont cjk(int pixels, bool bold = false);

// The face of every pinyin text (lesson lines, word rows, syllable pages, grids): Courier New's
// place, but chosen so that each tone mark stays legible at the sizes pinyin is drawn.
QFont pinyin(int pixels, bool bold = false);

} // namespace zixue::fonts
