/*
 * Paints stroke records into a Picture. PaintStroke parses a record, draws its outline into the
 * mask once per pass, and lets a Sweeper uncover each sweep rectangle column by column or row by
 * row. Target pixels are written only where the mask reads 0. The sweep pauses at regular
 * coordinates, repainting and then calling the pause hook or Delay(1), and stops as soon as the
 * drawing flag is cleared or the application is quitting. On a fine raster the stroke's layer is
 * laid cell by cell as the sweep reaches it. FillStrokeOutline fills an outline at once without
 * sweeping.
 */
#include "strokes/painter.h"

#include "services/app_state.h"
#include "services/message_box.h"
#include "services/procedures.h"
#include "strokes/picture.h"
#include "strokes/stroke_record.h"

#include <QPainter>
#include <QPolygon>
#include <vector>

namespace zixue {

bool DrawEnabled = false;

namespace {

PauseHook& pauseHook()
{
    // Empty until setPauseHook gives it a function; while empty, pauses call Delay(1).
    static PauseHook hook;
    return hook;
}

// The mask: white with a one-pixel black frame, then the outline filled black (edge included,
// interior by the even-odd rule).
void drawMask(Picture& mask, const QList<QPoint>& outline)
{
    QImage& image = mask.image();
    // The frame is drawn on every call; an empty outline leaves only the white field and its
    // frame.
    image.fill(Qt::white);
    constexpr int last = Picture::kSize - 1;
    for (int i = 0; i <= last; ++i) {
        mask.setPixel(i, 0, clBlack);
        mask.setPixel(i, last, clBlack);
        mask.setPixel(0, i, clBlack);
        mask.setPixel(last, i, clBlack);
    }
    if (outline.isEmpty())
        return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A cosmetic, non-antialiased pen, so the edge pixels are filled exactly along with the
    // interior.
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon(outline), Qt::OddEvenFill);
}

class Sweeper
{
public:
    // enabled is held by reference, so a flag cleared elsewhere during a pause is seen at the next
    // check.
    Sweeper(Picture& target, const Picture& mask, TColor colour, const bool& enabled)
        : m_target(target), m_mask(mask), m_colour(colour), m_enabled(enabled)
    {
    }

    // On a fine raster the stroke is laid over whole cells as their column or row is uncovered,
    // each cell once per call: a second pass or an overlapping sweep adds nothing.
    void setFineLayer(QImage layer)
    {
        m_layer = std::move(layer);
        // One flag per cell of the kSize by kSize raster, all cleared for each new layer.
        m_done.assign(std::size_t(Picture::kSize) * Picture::kSize, false);
    }

    bool running() const { return m_enabled && !isQuitting(); }

    // Uncovers one rectangle; false when the flag was found cleared.
    bool reveal(const Sweep& s, int step)
    {
        // 64-bit loop counters: coordinates may be any int.
        const qint64 x1 = s.x1, y1 = s.y1, x2 = s.x2, y2 = s.y2;
        // "1" sweeps columns left to right and "2" rows top to bottom. "3" sweeps rows bottom to
        // top, pausing every 5 rows whatever the step. "4" sweeps columns right to left. "3" and
        // "4" stop short of y1 and x1. Any other direction uncovers nothing and counts as done.
        if (s.direction == QLatin1String("1")) {
            for (qint64 x = x1; x <= x2; ++x)
                if (!column(x, y1, y2, step))
                    return false;
        } else if (s.direction == QLatin1String("2")) {
            for (qint64 y = y1; y <= y2; ++y)
                if (!row(y, x1, x2, step))
                    return false;
        } else if (s.direction == QLatin1String("3")) {
            for (qint64 y = y2; y >= y1 + 1; --y)
                if (!row(y, x1, x2, 5))
                    return false;
        } else if (s.direction == QLatin1String("4")) {
            for (qint64 x = x2; x >= x1 + 1; --x)
                if (!column(x, y1, y2, step))
                    return false;
        }
        return true;
    }

private:
    bool pauseAt(qint64 coordinate, int period)
    {
        if (!running())
            return false;
        // With step 3 and x from 10 to 20, pauses come at 12, 15 and 18; the target is repainted
        // before each, so progress shows during the pause.
        if (coordinate % period == 0) {
            m_target.update();
            if (const PauseHook& hook = pauseHook())
                hook(int(coordinate));
            else
                Delay(1);
        }
        return true;
    }

    // Pixels outside the raster read as the invalid colour and are never written, so the inner
    // loops only visit the raster; the flag cannot change between two pauses.
    bool column(qint64 x, qint64 y1, qint64 y2, int period)
    {
        // The pause comes before the range test, so columns off the raster still take their time
        // in the sweep.
        if (!pauseAt(x, period))
            return false;
        if (x < 0 || x >= Picture::kSize)
            return true;
        // Fine cells along the whole column are laid in one go, before the coarse pixels.
        if (running())
            revealFine(int(x), y1, y2, true);
        for (qint64 y = std::max<qint64>(y1, 0); y <= std::min<qint64>(y2, Picture::kSize - 1); ++y)
            if (!pixel(int(x), int(y)))
                return false;
        return true;
    }

    bool row(qint64 y, qint64 x1, qint64 x2, int period)
    {
        if (!pauseAt(y, period))
            return false;
        if (y < 0 || y >= Picture::kSize)
            return true;
        if (running())
            revealFine(int(y), x1, x2, false);
        for (qint64 x = std::max<qint64>(x1, 0); x <= std::min<qint64>(x2, Picture::kSize - 1); ++x)
            if (!pixel(int(x), int(y)))
                return false;
        return true;
    }

    bool pixel(int x, int y)
    {
        if (!running())
            return false;
        // Pixels where the mask is not 0 are left as they are, and the sweep goes on.
        if (m_mask.pixel(x, y) != 0)
            return true;
        if (!running())
            return false;
        m_target.setPixel(x, y, m_colour);
        return true;
    }

    // The cells from..to along one column (vertical) or row at fixed; runs not yet laid.
    void revealFine(int fixed, qint64 from, qint64 to, bool vertical)
    {
        if (m_layer.isNull())
            return;
        const int first = int(std::max<qint64>(from, 0));
        const int last = int(std::min<qint64>(to, Picture::kSize - 1));
        int run = -1;
        // Runs one past last, so a run that reaches the end is flushed. With cells 0 to 4 and
        // cells 1 and 2 already done, cell 0 is laid alone, then cells 3 and 4 together.
        for (int i = first; i <= last + 1; ++i) {
            const bool open = i <= last && !m_done[cell(fixed, i, vertical)];
            if (open && run < 0)
                run = i;
            if (!open && run >= 0) {
                if (vertical)
                    m_target.revealFine(m_layer, fixed, run, 1, i - run);
                else
                    m_target.revealFine(m_layer, run, fixed, i - run, 1);
                run = -1;
            }
            if (open)
                m_done[cell(fixed, i, vertical)] = true;
        }
    }

    static std::size_t cell(int fixed, int along, bool vertical)
    {
        const int x = vertical ? fixed : along;
        const int y = vertical ? along : fixed;
        // Row-major, like the raster: cell (x, y) is at y * kSize + x.
        return std::size_t(y) * Picture::kSize + std::size_t(x);
    }

    Picture& m_target;
    const Picture& m_mask;
    TColor m_colour;
    const bool& m_enabled;
    QImage m_layer;
    std::vector<bool> m_done;
};

} // namespace

PaintStatus PaintStroke(Picture& target, Picture& mask, const QString& record, int step, TColor colour,
                        const bool& drawEnabled)
{
    const std::optional<StrokeRecord> stroke = parseStrokeRecord(record);
    if (!stroke)
        return PaintStatus::Malformed;
    // Clamped, so the pause period is never zero or negative.
    step = std::max(step, 1);
    Sweeper sweeper(target, mask, colour, drawEnabled);
    if (target.hasFine())
        sweeper.setFineLayer(target.fineLayer(stroke->outline, colour, true));
    PaintStatus status = PaintStatus::Complete;
    // The mask is redrawn at the start of each pass. A stopped pass ends the loop, and a record
    // with no passes draws nothing and reports Complete.
    for (int pass = 0; pass < stroke->passes && status == PaintStatus::Complete; ++pass) {
        drawMask(mask, stroke->outline);
        for (const Sweep& sweep : stroke->sweeps) {
            if (!sweeper.reveal(sweep, step)) {
                status = PaintStatus::Stopped;
                break;
            }
        }
    }
    // A final repaint shows the pixels laid after the last pause.
    target.update();
    return status;
}

PaintStatus FillStrokeOutline(Picture& target, const QString& record, TColor colour)
{
    QStringList parts;
    // The text before the first '}' is the outline; the number of parts sets how many times it is
    // drawn.
    SplitText(record, QLatin1Char('}'), parts);
    // A record that splits into nothing draws nothing and still counts as Complete.
    if (parts.isEmpty())
        return PaintStatus::Complete;
    const std::optional<QList<QPoint>> outline = parseOutline(parts[0]);
    if (!outline)
        return PaintStatus::Malformed;
    if (!outline->isEmpty()) {
        QPainter p(&target.image());
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(toQColor(colour), 0));
        p.setBrush(toQColor(colour));
        for (int pass = 0; pass < parts.size(); ++pass)
            p.drawPolygon(QPolygon(*outline), Qt::OddEvenFill);
        // Once on the fine raster: antialiased edges darken when laid twice.
        if (target.hasFine())
            target.revealFine(target.fineLayer(*outline, colour, false), 0, 0, Picture::kSize, Picture::kSize);
    }
    target.update();
    return PaintStatus::Complete;
}

void reportMalformedStroke(const QString& record)
{
    QString why;
    QStringList parts;
    SplitText(record, QLatin1Char('}'), parts);
    // The outline is tried first. When it parses, or there is nothing to split, the full record
    // parse supplies the reason.
    if (parts.isEmpty() || parseOutline(parts[0], &why))
        parseStrokeRecord(record, &why);
    // Only the first 200 characters of the record are shown.
    MessageBox::error(QStringLiteral("Invalid stroke record (%1): %2").arg(why, record.left(200)));
}

void setPauseHook(PauseHook hook)
{
    // An empty hook brings back the default Delay(1) pause.
    pauseHook() = std::move(hook);
}

} // namespace zixue
