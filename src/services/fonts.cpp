#include "services/fonts.h"

#include <QStringList>

namespace zixue::fonts {
namespace {
QFont make(const QStringList& families, int pixels, bool bold)
{
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
} // namespace

QFont sans(int pixels, bool bold)
{
    return make(QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Noto Sans CJK SC")}, pixels, bold);
}
QFont mono(int pixels, bool bold)
{
    return make(QStringList{QStringLiteral("Liberation Mono"), QStringLiteral("Noto Sans Mono CJK SC")}, pixels, bold);
}
// Liberation Mono at 13 pixels hints the grave of "Duì" away and flattens the carons of "Qǐ" and
// "Wǒ" into macrons, so a third tone reads as a first. DejaVu Sans Mono has the same advance
// (0.6 em) and taller marks; measured by test_pinyin_marks, it keeps all five forms of every vowel
// apart at 16 and 24 pixels as it comes, and at smaller sizes only with full hinting, which snaps
// the caron's point and the macron's bar to different pixel rows.
QFont pinyin(int pixels, bool bold)
{
    QFont f = make(QStringList{QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono"),
                               QStringLiteral("Noto Sans Mono CJK SC")},
                   pixels, bold);
    if (pixels < 16)
        f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

QFont cjk(int pixels, bool bold)
{
    return make(QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")}, pixels, bold);
}

} // namespace zixue::fonts
