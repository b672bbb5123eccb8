/*
 * Collects mouse strokes on a fixed square and offers the recogniser's best guesses as buttons. A
 * left-button press starts m_line, each move appends a point, and the release appends the finished
 * polyline to m_strokes and emits strokesChanged. Undo and clear also emit that signal, and the
 * pad connects it to recognize, so the candidate buttons are refilled after every change. The pad
 * keeps the recogniser by reference, so the recogniser must outlive it. Clicking a filled button
 * clears the canvas, which empties the buttons through the same signal, and then emits chosen.
 */
#include "handwriting/drawing_pad.h"

#include "services/fonts.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace zixue::handwriting {

namespace {

// Canvas side in pixels; the made-up drawings in drawing_trials.cpp use the same 250 box.
constexpr int kSide = 250;

// A tap with no movement leaves a one-point stroke, which is drawn as a point so that it still
// shows as a round dot under the wide pen.
void drawLine(QPainter& p, const Polyline& line)
{
    if (line.size() == 1) {
        p.drawPoint(line.first());
        return;
    }
    QPainterPath path(line.first());
    for (qsizetype i = 1; i < line.size(); ++i)
        path.lineTo(line[i]);
    p.drawPath(path);
}

} // namespace

DrawingCanvas::DrawingCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("HandwritingCanvas"));
    setFixedSize(kSide, kSide);
    // paintEvent fills every pixel first, so Qt does not need to erase the background before
    // painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
}

void DrawingCanvas::undo()
{
    if (m_strokes.isEmpty())
        return;
    m_strokes.removeLast();
    update();
    emit strokesChanged();
}

void DrawingCanvas::clear()
{
    m_strokes.clear();
    m_line.clear();
    m_drawing = false;
    update();
    emit strokesChanged();
}

void DrawingCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xff, 0xfd, 0xf6));
    p.setPen(QPen(QColor(0xd8, 0xc8, 0xc0), 1, Qt::DashLine));
    // Guide lines: the vertical and horizontal centre lines, then both diagonals.
    p.drawLine(QPointF(kSide / 2.0, 0), QPointF(kSide / 2.0, kSide));
    p.drawLine(QPointF(0, kSide / 2.0), QPointF(kSide, kSide / 2.0));
    p.drawLine(QPointF(0, 0), QPointF(kSide, kSide));
    p.drawLine(QPointF(kSide, 0), QPointF(0, kSide));
    p.setPen(QPen(QColor(0xb0, 0xa0, 0x98), 1));
    // The half-pixel inset puts the 1-pixel border on pixel centres, so it stays sharp inside the
    // widget.
    p.drawRect(QRectF(0.5, 0.5, kSide - 1, kSide - 1));
    p.setPen(QPen(Qt::black, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (const Polyline& s : m_strokes)
        drawLine(p, s);
    // The stroke in progress is shown only between press and release; finished strokes were drawn
    // above.
    if (m_drawing && !m_line.isEmpty())
        drawLine(p, m_line);
}

void DrawingCanvas::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a stroke. Release checks the button too, so another button
    // pressed mid-stroke neither starts nor ends one.
    if (event->button() != Qt::LeftButton)
        return;
    m_drawing = true;
    // Starting from the press point replaces anything left over in m_line.
    m_line = {event->position()};
    update();
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drawing)
        return;
    m_line.append(event->position());
    update();
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drawing || event->button() != Qt::LeftButton)
        return;
    m_drawing = false;
    // m_line holds at least the press point here. The release point is added only when it differs
    // from the last point, so no duplicate is stored.
    if (m_line.last() != event->position())
        m_line.append(event->position());
    m_strokes.append(m_line);
    m_line.clear();
    update();
    emit strokesChanged();
}

DrawingPad::DrawingPad(const Recognizer& recognizer, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_recognizer(recognizer)
{
    setObjectName(QStringLiteral("HandwritingPad"));
    setWindowTitle(QStringLiteral("Draw a character"));
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_canvas = new DrawingCanvas(this);
    top->addWidget(m_canvas);
    auto* side = new QVBoxLayout;
    auto* undo = new QPushButton(QStringLiteral("Undo"), this);
    undo->setObjectName(QStringLiteral("HandwritingUndo"));
    auto* clear = new QPushButton(QStringLiteral("Clear"), this);
    clear->setObjectName(QStringLiteral("HandwritingClear"));
    side->addWidget(undo);
    side->addWidget(clear);
    side->addStretch();
    top->addLayout(side);
    column->addLayout(top);
    auto* row = new QHBoxLayout;
    row->setSpacing(2);
    // Buttons start empty and disabled; recognize fills them from index 0.
    for (int i = 0; i < kCandidates; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("HandwritingCandidate%1").arg(i));
        button->setFont(fonts::cjk(18));
        button->setFixedSize(34, 38);
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, [this, button] {
            // The text is copied before clear(), because clear() emits strokesChanged and
            // recognize then blanks every button.
            const QString character = button->text();
            if (character.isEmpty())
                return;
            m_canvas->clear();
            emit chosen(character);
        });
        m_candidates.append(button);
        row->addWidget(button);
    }
    column->addLayout(row);
    connect(undo, &QPushButton::clicked, m_canvas, &DrawingCanvas::undo);
    connect(clear, &QPushButton::clicked, m_canvas, &DrawingCanvas::clear);
    connect(m_canvas, &DrawingCanvas::strokesChanged, this, &DrawingPad::recognize);
    setFixedSize(sizeHint());
}

// Filled buttons always form a prefix, because recognize fills from index 0, so the list keeps
// rank order.
QStringList DrawingPad::candidates() const
{
    QStringList out;
    for (QPushButton* b : m_candidates)
        if (!b->text().isEmpty())
            out.append(b->text());
    return out;
}

void DrawingPad::recognize()
{
    // If fewer than kCandidates characters are found, the remaining buttons are blanked and
    // disabled. An empty drawing finds nothing and empties them all.
    const QList<Candidate> found = m_recognizer.recognize(m_canvas->strokes(), kCandidates);
    for (int i = 0; i < kCandidates; ++i) {
        m_candidates[i]->setText(i < found.size() ? found[i].character : QString());
        m_candidates[i]->setEnabled(i < found.size());
    }
}

} // namespace zixue::handwriting
