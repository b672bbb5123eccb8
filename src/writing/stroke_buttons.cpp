/*
 * Builds the stroke-sequence button block. A path table maps each letter a..z to a stroke shape in
 * a 100 x 100 box. A QIconEngine draws that path on a rounded tile at whatever size is asked. The
 * StrokeButtons constructor lays out one HoverButton per letter on a five-column grid, then the
 * "?" button and two wide action buttons below. Each button's clicked signal is forwarded as one
 * of the block's signals with no other handling, and setHoverGate hands the same gate to every
 * button kept in m_buttons.
 */
#include "writing/stroke_buttons.h"

#include "services/fonts.h"
#include "shell/widgets.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace zixue {
namespace {

// Buttons are 32 px square with a 2 px gap, so a new row or column starts every 34 px (kPitch).
constexpr int kButton = 32;
constexpr int kGap = 2;
constexpr int kPitch = kButton + kGap;

// Each stroke as a path in a 100 x 100 box, written the way the stroke goes.
QPainterPath strokePath(QChar letter)
{
    // letter.toLatin1() gives 0 for characters outside Latin-1. Such characters, and any letter
    // not listed, fall to default, which yields an empty path, so the icon shows only its tile.
    QPainterPath p;
    switch (letter.toLatin1()) {
    case 'a': // dot
        p.moveTo(42, 30);
        p.quadTo(56, 42, 60, 64);
        break;
    case 'b': // horizontal
        p.moveTo(14, 52);
        p.lineTo(86, 46);
        break;
    case 'c': // vertical
        p.moveTo(50, 12);
        p.lineTo(50, 88);
        break;
    case 'd': // falling left
        p.moveTo(64, 14);
        p.quadTo(60, 64, 18, 86);
        break;
    case 'e': // falling right
        p.moveTo(22, 16);
        p.quadTo(48, 70, 86, 82);
        break;
    case 'f': // rising
        p.moveTo(24, 74);
        p.lineTo(78, 36);
        break;
    case 'g': // falling left, then a dot to the right
        p.moveTo(58, 12);
        p.lineTo(28, 52);
        p.lineTo(74, 84);
        break;
    case 'h': // vertical with a rising tick
        p.moveTo(38, 12);
        p.lineTo(38, 80);
        p.lineTo(72, 56);
        break;
    case 'i': // horizontal, down, rising tick
        p.moveTo(20, 20);
        p.lineTo(56, 20);
        p.lineTo(56, 80);
        p.lineTo(82, 60);
        break;
    case 'j': // curved hook
        p.moveTo(46, 10);
        p.quadTo(70, 48, 52, 86);
        p.lineTo(34, 72);
        break;
    case 'k': // vertical hook
        p.moveTo(56, 12);
        p.lineTo(56, 86);
        p.lineTo(36, 72);
        break;
    case 'l': // vertical, bend right, hook up
        p.moveTo(28, 12);
        p.lineTo(28, 66);
        p.quadTo(28, 82, 46, 82);
        p.lineTo(82, 82);
        p.lineTo(84, 60);
        break;
    case 'm': // slanting hook
        p.moveTo(26, 12);
        p.quadTo(56, 40, 78, 86);
        p.lineTo(82, 62);
        break;
    case 'n': // horizontal, long fall left (a 7)
        p.moveTo(18, 20);
        p.lineTo(74, 20);
        p.quadTo(60, 62, 24, 86);
        break;
    case 'o': // horizontal, down, hook
        p.moveTo(18, 20);
        p.lineTo(74, 20);
        p.lineTo(74, 84);
        p.lineTo(56, 72);
        break;
    case 'p': // horizontal, slant right, hook
        p.moveTo(14, 20);
        p.lineTo(48, 20);
        p.quadTo(56, 62, 84, 86);
        p.lineTo(86, 62);
        break;
    case 'q': // the ear of 阝
        p.moveTo(30, 12);
        p.lineTo(62, 12);
        p.lineTo(42, 40);
        p.quadTo(80, 52, 56, 80);
        p.lineTo(44, 72);
        break;
    case 'r': // the stroke of 乃
        p.moveTo(18, 14);
        p.lineTo(56, 14);
        p.lineTo(48, 42);
        p.lineTo(78, 42);
        p.quadTo(80, 70, 70, 86);
        p.lineTo(56, 76);
        break;
    case 's': // the stroke of 马
        p.moveTo(30, 12);
        p.lineTo(28, 46);
        p.lineTo(74, 46);
        p.quadTo(76, 72, 66, 86);
        p.lineTo(52, 76);
        break;
    case 't': // vertical, bend right
        p.moveTo(30, 12);
        p.lineTo(30, 66);
        p.quadTo(30, 82, 48, 82);
        p.lineTo(84, 82);
        break;
    case 'u': // horizontal, down, bend right
        p.moveTo(16, 16);
        p.lineTo(46, 16);
        p.lineTo(46, 66);
        p.quadTo(46, 82, 62, 82);
        p.lineTo(86, 82);
        break;
    case 'v': // horizontal, down
        p.moveTo(20, 20);
        p.lineTo(78, 20);
        p.lineTo(78, 84);
        break;
    case 'w': // vertical, right
        p.moveTo(30, 14);
        p.lineTo(30, 80);
        p.lineTo(82, 80);
        break;
    case 'x': // falling left, then right
        p.moveTo(50, 12);
        p.lineTo(22, 62);
        p.lineTo(80, 50);
        break;
    case 'y': // the stroke of 及
        p.moveTo(18, 18);
        p.lineTo(58, 18);
        p.lineTo(42, 46);
        p.lineTo(76, 46);
        p.quadTo(62, 74, 24, 88);
        break;
    case 'z': // the stroke of 专
        p.moveTo(42, 10);
        p.lineTo(32, 44);
        p.lineTo(74, 44);
        p.quadTo(62, 70, 32, 88);
        break;
    default:
        break;
    }
    return p;
}

// Vector icon: crisp at every size and device pixel ratio.
class StrokeIconEngine final : public QIconEngine
{
public:
    explicit StrokeIconEngine(QChar letter) : m_letter(letter) {}

    // The icon is drawn in a square whose side is the smaller of the rect's sides, centred in the
    // rect. For a 40 x 24 rect, side is 24 and the box starts 8 px in. After translate and scale,
    // path coordinates 0..100 span that box, so a scale of 0.24 turns the pen weight 9 into about
    // 2.2 px.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        const qreal side = std::min(rect.width(), rect.height());
        const QRectF box(rect.x() + (rect.width() - side) / 2, rect.y() + (rect.height() - side) / 2, side,
                         side);
        // The frame pen width (side/40) and the corner radius (side/10) both follow side, so the
        // tile keeps its proportions at any size.
        painter->setPen(QPen(QColor(200, 200, 200), side / 40.0));
        painter->setBrush(QColor(252, 252, 248));
        // Insets the frame by half a pixel on each side so a border centred on the box edge is
        // less likely to be cut at the rect's bounds.
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), side / 10, side / 10);
        painter->translate(box.topLeft());
        painter->scale(side / 100.0, side / 100.0);
        // Only Disabled mode draws grey ink; Normal, Active and Selected all draw black.
        const QColor ink = mode == QIcon::Disabled ? QColor(140, 140, 140) : Qt::black;
        // The dot is short: a heavier pen keeps it as visible as the long strokes.
        const qreal weight = m_letter == QLatin1Char('a') ? 14 : 9;
        // The pen width is in the 100-unit box coordinates because the scale is already applied,
        // so the stroke thickens as the icon grows.
        painter->setPen(QPen(ink, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(strokePath(m_letter));
        // Restoring undoes the translate, scale, pen and brush, so the caller's painter is left as
        // it was.
        painter->restore();
    }

    // Delegates with a ratio of 1, so the requested size is treated as device pixels.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // size is in device pixels already.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // The transparent fill lets the area outside the rounded tile show through.
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        painter.end();
        // The ratio is set after drawing, so a pixmap of size device pixels reports size/scale
        // logical pixels. For example, 48 x 48 at scale 2 displays as 24 x 24.
        pixmap.setDevicePixelRatio(scale);
        return pixmap;
    }

    // The letter is the engine's only state, so a clone needs nothing else.
    QIconEngine* clone() const override { return new StrokeIconEngine(m_letter); }

private:
    QChar m_letter;
};

} // namespace

// A letter's index in this string fixes its button's position in the grid.
QString StrokeButtons::letters()
{
    return QStringLiteral("abcdefghijklmnopqrstuvwxyz");
}

QIcon StrokeButtons::strokeIcon(QChar letter)
{
    // QIcon takes ownership of the engine it is given.
    return QIcon(new StrokeIconEngine(letter));
}

StrokeButtons::StrokeButtons(const StrokeButtonNames& names, QWidget* parent) : QWidget(parent)
{
    const QString all = letters();
    for (int i = 0; i < all.size(); ++i) {
        const QChar letter = all[i];
        auto* button = new HoverButton(names.letterPrefix + letter, QString(), this);
        button->setIcon(strokeIcon(letter));
        button->setIconSize(QSize(24, 24));
        // Letters fill row by row, five per row. 'e' (i=4) ends row 0, and 'z' (i=25) sits alone
        // in column 0 of row 5.
        button->setGeometry((i % 5) * kPitch, (i / 5) * kPitch, kButton, kButton);
        // The lambda captures letter by value, so each button emits its own letter. this->letter
        // names the signal, because the captured letter hides it.
        connect(button, &QPushButton::clicked, this, [this, letter] { emit this->letter(letter); });
        m_buttons.append(button);
    }
    auto* question = new HoverButton(names.wildcard, QStringLiteral("?"), this);
    question->setFont(fonts::sans(16, true));
    // "?" goes in column 1 of row 5, beside z.
    question->setGeometry(kPitch, 5 * kPitch, kButton, kButton);
    connect(question, &QPushButton::clicked, this, &StrokeButtons::wildcard);
    m_buttons.append(question);

    // 5 * 34 - 2 = 168, exactly five buttons and four gaps, with no trailing gap.
    const int width = 5 * kPitch - kGap;
    auto* startNew = new HoverButton(names.startNew, QStringLiteral("Start New Word"), this);
    // The two wide buttons sit at y = 208 and 238, each 26 high.
    startNew->setGeometry(0, 6 * kPitch + 4, width, 26);
    connect(startNew, &QPushButton::clicked, this, &StrokeButtons::startNew);
    m_buttons.append(startNew);

    auto* clearLast = new HoverButton(names.clearLast, QStringLiteral("Clear Last Stroke"), this);
    clearLast->setGeometry(0, 6 * kPitch + 34, width, 26);
    connect(clearLast, &QPushButton::clicked, this, &StrokeButtons::clearLast);
    m_buttons.append(clearLast);

    // The height is 6 * 34 + 60 = 264, which ends exactly at the bottom of Clear Last Stroke (238
    // + 26).
    setFixedSize(width, 6 * kPitch + 60);
}

// The gate is copied to all 29 buttons the constructor made: 26 letters, "?", Start New Word and
// Clear Last Stroke.
void StrokeButtons::setHoverGate(const std::function<bool()>& gate)
{
    for (HoverButton* button : m_buttons)
        button->setHoverGate(gate);
}

} // namespace zixue
