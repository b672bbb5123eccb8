#include "strokes/picture.h"

#include <QPainter>
#include <array>
#include <cstdlib>

namespace zixue {

Picture::Picture(const QString& objectName, QWidget* parent)
    : QWidget(parent), m_image(kSize, kSize, QImage::Format_RGB32)
{
    setObjectName(objectName);
    setFixedSize(kSize, kSize);
    m_image.fill(Qt::white);
}

int Picture::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return kInvalidColour;
    return int(fromQRgb(m_image.pixel(x, y)));
}

void Picture::setPixel(int x, int y, TColor colour)
{
    if (x < 0 || y < 0 || x >= kSize || y >= kSize)
        return;
    m_image.setPixel(x, y, toQRgb(colour));
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
}

namespace {

// A cosmetic line from a to b, end point excluded, in the on/off pattern of a dash-dot pen
// (9 on, 6 off, 3 on, 6 off) or solid.
void line(Picture& picture, QPoint a, QPoint b, TColor colour, bool dashDot)
{
    static constexpr std::array<int, 4> kPattern{9, 6, 3, 6};
    const int dx = std::abs(b.x() - a.x());
    const int dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1;
    const int sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy;
    int x = a.x();
    int y = a.y();
    int step = 0;
    while (x != b.x() || y != b.y()) {
        bool on = true;
        if (dashDot) {
            int pos = step % 24;
            on = pos < kPattern[0] || (pos >= 15 && pos < 18);
        }
        if (on)
            picture.setPixel(x, y, colour);
        ++step;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

void DrawGrid(Picture& picture, TColor gridColour)
{
    constexpr int n = Picture::kSize;
    picture.image().fill(Qt::white);
    for (int i = 0; i < n; ++i) {
        picture.setPixel(i, 0, clBlack);
        picture.setPixel(i, n - 1, clBlack);
        picture.setPixel(0, i, clBlack);
        picture.setPixel(n - 1, i, clBlack);
    }
    line(picture, {0, 0}, {n, n}, gridColour, true);
    line(picture, {0, n}, {n, 0}, gridColour, true);
    line(picture, {0, n / 2}, {n, n / 2}, gridColour, false);
    line(picture, {n / 2, 0}, {n / 2, n}, gridColour, false);
    picture.update();
}

} // namespace zixue
