#include "strokes/picture.h"

#include <QPainter>
#include <algorithm>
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
    // A fine raster made for another screen (the window moved) gives way to the plain one until
    // the next grid.
    if (hasFine() && qFuzzyCompare(m_fineRatio, devicePixelRatioF()))
        p.drawImage(QRectF(0, 0, kSize, kSize), m_fine, QRectF(m_fine.rect()));
    else
        p.drawImage(0, 0, m_image);
}

void Picture::resetFine()
{
    const qreal ratio = devicePixelRatioF();
    if (ratio <= 1) {
        m_fine = QImage();
        m_fineRatio = 1;
        return;
    }
    m_fineRatio = ratio;
    const int side = fineEdge(kSize);
    m_fine = QImage(side, side, QImage::Format_RGB32);
    m_fine.fill(Qt::white);
}

QImage Picture::fineLayer(const QList<QPoint>& outline, TColor colour, bool frame) const
{
    QImage layer(m_fine.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    const QColor c = toQColor(colour);
    QPainter p(&layer);
    if (frame) {
        const int side = fineEdge(kSize);
        const int inner = fineEdge(1);
        const int outer = fineEdge(kSize - 1);
        p.fillRect(0, 0, side, inner, c);
        p.fillRect(0, outer, side, side - outer, c);
        p.fillRect(0, 0, inner, side, c);
        p.fillRect(outer, 0, side - outer, side, c);
    }
    if (!outline.isEmpty()) {
        // The plain fill covers the cells whose centres the polygon and its one-pixel edge reach:
        // the same polygon through the cell centres with a pen one cell wide covers that area.
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(m_fineRatio, m_fineRatio);
        p.translate(0.5, 0.5);
        QPen pen(c, 1.0);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF(QPolygon(outline)), Qt::OddEvenFill);
    }
    return layer;
}

void Picture::revealFine(const QImage& layer, int x, int y, int w, int h)
{
    if (!hasFine() || layer.size() != m_fine.size())
        return;
    const int left = fineEdge(std::clamp(x, 0, kSize));
    const int right = fineEdge(std::clamp(x + w, 0, kSize));
    const int top = fineEdge(std::clamp(y, 0, kSize));
    const int bottom = fineEdge(std::clamp(y + h, 0, kSize));
    for (int fy = top; fy < bottom; ++fy) {
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(fy));
        auto* dst = reinterpret_cast<QRgb*>(m_fine.scanLine(fy));
        for (int fx = left; fx < right; ++fx) {
            const QRgb s = src[fx];
            const int a = qAlpha(s);
            if (a == 0)
                continue;
            const QRgb d = dst[fx];
            const int keep = 255 - a;
            dst[fx] = qRgb(qRed(s) + (qRed(d) * keep + 127) / 255, qGreen(s) + (qGreen(d) * keep + 127) / 255,
                           qBlue(s) + (qBlue(d) * keep + 127) / 255);
        }
    }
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

// The grid on the fine raster: the same cells as the plain lines, straight lines kept on whole
// device pixels, the diagonals antialiased with the dash-dot runs where the plain ones have them.
void drawFineGrid(Picture& picture, TColor gridColour)
{
    constexpr int n = Picture::kSize;
    QImage& fine = picture.fine();
    const QColor grid = toQColor(gridColour);
    auto cells = [&picture](int x, int y, int w, int h) {
        const int left = picture.fineEdge(x), top = picture.fineEdge(y);
        return QRect(left, top, picture.fineEdge(x + w) - left, picture.fineEdge(y + h) - top);
    };
    QPainter p(&fine);
    for (const QRect& r : {cells(0, 0, n, 1), cells(0, n - 1, n, 1), cells(0, 0, 1, n), cells(n - 1, 0, 1, n)})
        p.fillRect(r, Qt::black);

    // Runs of the 24-step pattern (9 on, 6 off, 3 on, 6 off): cells s..e-1 of a diagonal whose
    // step i is the cell at start + i * dir, drawn as one segment through their centres.
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(picture.fineRatio(), picture.fineRatio());
    QPen pen(grid, 1.0);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    auto diagonal = [&p](QPointF start, QPointF dir) {
        const QPointF centre = start + QPointF(0.5, 0.5);
        constexpr int side = Picture::kSize;
        for (int base = 0; base < side; base += 24)
            for (auto [from, to] : {std::pair{0, 9}, std::pair{15, 18}}) {
                const int s = base + from, e = std::min(base + to, side);
                if (s < e)
                    p.drawLine(centre + dir * (s - 0.5), centre + dir * (e - 0.5));
            }
    };
    diagonal({0, 0}, {1, 1});
    diagonal({0, double(n)}, {1, -1});
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(cells(0, n / 2, n, 1), grid);
    p.fillRect(cells(n / 2, 0, 1, n), grid);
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
    picture.resetFine();
    if (picture.hasFine())
        drawFineGrid(picture, gridColour);
    picture.update();
}

} // namespace zixue
