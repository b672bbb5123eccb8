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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

// Clears the picture and draws the guide grid: black frame, dash-dot diagonals, solid centre cross.
void DrawGrid(Picture& picture, TColor gridColour);

} // namespace zixue
