#pragma once

#include <QColor>
#include <QRgb>

namespace zixue {

// Colours travel through the program as 0x00BBGGRR values and become QColor only at the edge.
using TColor = unsigned int;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;

inline QRgb toQRgb(TColor c)
{
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
inline TColor fromQRgb(QRgb c)
{
    return TColor(qRed(c)) | (TColor(qGreen(c)) << 8) | (TColor(qBlue(c)) << 16);
}
inline QColor toQColor(TColor c) { return QColor::fromRgb(toQRgb(c)); }

// The Windows system colours the look relies on, with their default values.
inline const QColor kSkyBlue{166, 202, 240};
inline const QColor kGradientActiveCaption{185, 209, 234};
inline const QColor kActiveCaption{153, 180, 209};
inline const QColor kInactiveCaptionText{67, 78, 84};
inline const QColor kInactiveCaption{191, 205, 219};
inline const QColor kGrey244{244, 244, 244};
inline const QColor kWindow{255, 255, 255};
inline const QColor kHotLight{0, 102, 204};
inline const QColor kHotTrackFill{229, 243, 255};
inline const QColor kHotTrackGreen{0, 128, 0};

} // namespace zixue
