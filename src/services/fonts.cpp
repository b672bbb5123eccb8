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
QFont cjk(int pixels, bool bold)
{
    return make(QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC")}, pixels, bold);
}

} // namespace zixue::fonts
