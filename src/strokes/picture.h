#pragma once

#include "services/colours.h"

#include <QImage>
#include <QWidget>

namespace zixue {

// A 250 x 250 raster with pixel access, shown by the widget itself (a practice picture) or kept
// hidden (its mask). Colours at this interface are 0x00BBGGRR values.
class Picture final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kSize = 250;
    // The value read outside the raster.
    static constexpr int kInvalidColour = -1;

    explicit Picture(const QString& objectName, QWidget* parent = nullptr);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    // Colour of a pixel, or kInvalidColour outside the raster.
    int pixel(int x, int y) const;
    // Writing outside the raster does nothing.
    void setPixel(int x, int y, TColor colour);

    QSize sizeHint() const override { return {kSize, kSize}; }

    // On a screen with a device pixel ratio above 1 the picture also keeps a fine raster at that
    // ratio, which it shows instead of the 250 x 250 one. The raster stays the picture's truth
    // (pixel reads, the mask test); the drawing functions (DrawGrid, PaintStroke,
    // FillStrokeOutline) draw the same things on the fine raster at full resolution, cell by cell
    // as they reveal them. Pixels written by setPixel alone do not reach it.
    bool hasFine() const { return !m_fine.isNull(); }
    qreal fineRatio() const { return m_fineRatio; }
    QImage& fine() { return m_fine; }
    const QImage& fine() const { return m_fine; }
    // Starts a white fine raster at the widget's current ratio, or drops it at ratio 1.
    void resetFine();
    // The stroke in colour on a transparent layer of the fine raster's size: the outline filled
    // with antialiasing over the same area as the 250 x 250 fill (interior and one-pixel edge);
    // with frame, also the one-pixel frame that a mask carries.
    QImage fineLayer(const QList<QPoint>& outline, TColor colour, bool frame) const;
    // Lays the layer over the fine raster within the cells x..x+w-1, y..y+h-1 of the 250 grid.
    void revealFine(const QImage& layer, int x, int y, int w, int h);
    // Device pixels of the fine raster where cell coordinate c begins.
    int fineEdge(int c) const { return qRound(c * m_fineRatio); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QImage m_fine;
    qreal m_fineRatio = 1;
};

// Clears the picture and draws the guide grid: black frame, dash-dot diagonals, solid centre cross.
void DrawGrid(Picture& picture, TColor gridColour);

} // namespace zixue
