/*
 * PracticeBoard is a see-through widget over the picture that turns left-button drags into
 * polylines, emits each one on release and paints a red miss line and a flashing hint polygon,
 * each cleared by its own timer. PracticeMode owns the button, outline check box, result label and
 * board. start loads the character's medians through its own query and the stroke records from the
 * strokes query, and needs equal counts before it opens a PracticeSession. Each drawn stroke goes
 * to the session: a match fills that stroke's outline in black on the picture, and a miss shows
 * the line in red with an optional hint. leave and reset end the session and hide the board.
 */
#include "practice/practice_mode.h"

#include "database/query.h"
#include "database/statements.h"
#include "services/message_box.h"
#include "shell/widgets.h"
#include "strokes/painter.h"
#include "strokes/picture.h"
#include "strokes/stroke_record.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace zixue::practice {

namespace {

// The outline to trace: light enough that written strokes stand out on it.
constexpr TColor kOutlineGrey = 0xD8D8D8;
// How long a missed line stays red before the single-shot miss timer clears it.
constexpr int kMissShownMs = 700;
// Each half period the hint timer counts one phase down; see the hint timer in the constructor for
// the trace.
constexpr int kHintHalfPeriodMs = 300;
constexpr int kHintFlashes = 3;
// Drawn lines whose whole path is shorter than this are dropped in strokeDrawn before they reach
// the session.
constexpr double kTap = 3.0; // pixels

// Strips leading and trailing code units at or below 0x20, so control characters go as well as
// spaces; wider Unicode spaces such as U+3000 are kept. An all-blank text gives an empty string.
QString trimmed(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

PracticeBoard::PracticeBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PracticeBoard"));
    // Translucent so the picture under the board shows through, and StrongFocus so the board can
    // take the Escape key.
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    setAccessibleName(QStringLiteral("Practice grid: draw the next stroke, Escape leaves"));
    m_missTimer.setSingleShot(true);
    m_missTimer.setInterval(kMissShownMs);
    // Only the miss line is cleared; a hint flash runs on its own timer.
    connect(&m_missTimer, &QTimer::timeout, this, [this] {
        m_miss.clear();
        update();
    });
    m_hintTimer.setInterval(kHintHalfPeriodMs);
    // flashHint sets the phase to 5: ticks take it to 4 (hidden), 3 (shown), 2 (hidden) and 1
    // (shown), where the timer stops. That is three shown phases, and the hint stays visible until
    // clearLines.
    connect(&m_hintTimer, &QTimer::timeout, this, [this] {
        if (--m_hintPhase <= 1)
            m_hintTimer.stop();
        update();
    });
}

// Dropping m_drawing as well makes a release that follows a clear do nothing, and stopping both
// timers keeps a pending timeout from repainting lines that are gone.
void PracticeBoard::clearLines()
{
    m_line.clear();
    m_miss.clear();
    m_hint.clear();
    m_hintPhase = 0;
    m_drawing = false;
    m_missTimer.stop();
    m_hintTimer.stop();
    update();
}

void PracticeBoard::showMiss(const Polyline& line)
{
    m_miss = line;
    m_missTimer.start();
    update();
}

void PracticeBoard::flashHint(const QPolygon& outline)
{
    m_hint = outline;
    // Shown (odd phases), hidden, shown ... and it stays shown at the end until the stroke is written.
    m_hintPhase = 2 * kHintFlashes - 1;
    m_hintTimer.start();
    update();
}

void PracticeBoard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hint is painted first, so the miss line and the line being drawn lie on top of it.
    if (!m_hint.isEmpty() && m_hintPhase % 2 == 1) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(40, 110, 230, 150));
        painter.drawPolygon(m_hint, Qt::OddEvenFill);
    }
    const auto stroke = [&](const Polyline& line, const QColor& colour) {
        if (line.isEmpty())
            return;
        painter.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // A polyline needs two points; a single press-and-release position is shown as a round dot
        // from the 6 px pen.
        if (line.size() == 1)
            painter.drawPoint(line.first());
        else
            painter.drawPolyline(line.constData(), int(line.size()));
    };
    stroke(m_miss, QColor(220, 0, 0));
    stroke(m_line, QColor(60, 60, 60));
}

void PracticeBoard::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a stroke, and the new line replaces any earlier unfinished one.
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    m_drawing = true;
    m_line = {event->position()};
    update();
}

void PracticeBoard::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_drawing)
        return;
    // Repeated positions are skipped so the line has no zero-length pieces.
    if (m_line.isEmpty() || m_line.last() != event->position())
        m_line.append(event->position());
    update();
}

void PracticeBoard::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drawing || event->button() != Qt::LeftButton)
        return;
    m_drawing = false;
    // m_line holds at least the press point here: clearLines, the only other place that empties
    // it, also clears m_drawing.
    if (m_line.last() != event->position())
        m_line.append(event->position());
    // The line is copied and the board emptied before the signal, so whatever strokeDrawn paints
    // (a miss or a hint) is not overwritten by the old line.
    const Polyline line = m_line;
    m_line.clear();
    update();
    emit strokeDrawn(line);
}

void PracticeBoard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

PracticeMode::PracticeMode(const Parts& parts, QWidget* parent) : QObject(parent), m_parts(parts)
{
    // The medians query is parented to this object. The button, check box, label and board go to
    // the parent, and the owner places all of them except the board.
    m_medians = new Query(*m_parts.connection, QStringLiteral("PracticeMedians"), this);
    m_button = new HoverButton(QStringLiteral("PractiseButton"), QStringLiteral("Practise"), parent);
    m_button->setToolTip(QStringLiteral("Write the character yourself, stroke by stroke"));
    m_outline = new QCheckBox(QStringLiteral("Outline"), parent);
    m_outline->setObjectName(QStringLiteral("PracticeOutline"));
    m_outline->setToolTip(QStringLiteral("Show the character faintly while you write; hide it to write from memory"));
    m_outline->setChecked(true);
    m_result = new QLabel(parent);
    m_result->setObjectName(QStringLiteral("PracticeResult"));
    m_result->setWordWrap(true);
    m_result->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_board = new PracticeBoard(parent);
    // The board covers the picture exactly, because drawn coordinates are compared with medians in
    // picture coordinates; start sets this again in case the picture has moved.
    m_board->setGeometry(m_parts.picture->geometry());
    m_board->hide();

    connect(m_button, &QPushButton::clicked, this, &PracticeMode::start);
    // With no session running, toggling the outline leaves the picture as it is.
    connect(m_outline, &QCheckBox::toggled, this, [this] {
        if (active())
            redraw();
    });
    connect(m_board, &PracticeBoard::strokeDrawn, this, &PracticeMode::strokeDrawn);
    connect(m_board, &PracticeBoard::escapePressed, this, [this] {
        // active() must be read before leave(), which resets the session.
        const bool wasActive = active();
        leave();
        if (wasActive)
            m_result->setText(QStringLiteral("Practice left"));
    });
}

QString PracticeMode::strokeRecord(int index) const
{
    // An index out of range gives an empty string.
    return m_records.value(index);
}

void PracticeMode::start()
{
    // Any earlier run is dropped first, so pressing the button again restarts from stroke 1.
    leave();
    const QString character = trimmed(m_parts.edit->text());
    if (character.isEmpty()) {
        MessageBox::information(QStringLiteral("Please select a word or enter a word!"));
        return;
    }
    // Without loaded stroke rows there is nothing to fill when a stroke is matched.
    if (m_parts.strokes->recordCount() == 0) {
        MessageBox::information(QString::fromLatin1(sql::kNoRecorder));
        return;
    }
    std::optional<QList<Polyline>> medians;
    // If the query fails to run, or parseMedians rejects a row, medians stays empty and the check
    // below turns the character down.
    if (m_medians->run(QString::fromLatin1(sql::kStrokeMedians), {{QStringLiteral("wname"), m_parts.edit->text()}}))
        medians = parseMedians(m_medians->column(QStringLiteral("points")));
    m_records = m_parts.strokes->column(QStringLiteral("stroke"));
    // Median i is judged and stroke record i is filled when it matches, so the two lists must line
    // up one to one.
    if (!medians || medians->size() != m_records.size()) {
        MessageBox::information(QStringLiteral("This character cannot be practised."));
        return;
    }
    // A running demo animation stops at its next pause.
    *m_parts.drawEnabled = false;
    m_session.emplace(*medians);
    redraw();
    m_result->setText(QStringLiteral("Write stroke 1 of %1").arg(m_session->strokeCount()));
    // The board is raised above the picture and given focus so that it takes the drawing and the
    // Escape key.
    m_board->setGeometry(m_parts.picture->geometry());
    m_board->clearLines();
    m_board->show();
    m_board->raise();
    m_board->setFocus(Qt::OtherFocusReason);
}

void PracticeMode::leave()
{
    // A finished run has already reset its session, so its result text survives leave(); only an
    // unfinished run's prompt is cleared.
    if (m_session)
        m_result->clear();
    m_session.reset();
    m_board->clearLines();
    m_board->hide();
}

void PracticeMode::reset()
{
    leave();
    m_result->clear();
}

void PracticeMode::redraw()
{
    // Layers in order: red grid, then every stroke's outline in light grey when the option is on,
    // then the strokes already written in black. The session check lets this run with no session,
    // showing the grid and optional outline only.
    Picture& picture = *m_parts.picture;
    DrawGrid(picture, clRed);
    if (m_outline->isChecked())
        for (const QString& record : m_records)
            FillStrokeOutline(picture, record, kOutlineGrey);
    for (int i = 0; m_session && i < m_session->nextStroke(); ++i)
        FillStrokeOutline(picture, strokeRecord(i), clBlack);
    picture.update();
}

void PracticeMode::strokeDrawn(const Polyline& line)
{
    // A tap is no stroke: it is not counted against the learner.
    if (!m_session || polylineLength(line) < kTap)
        return;
    const PracticeSession::Outcome out = m_session->submit(line);
    // The verdict's expected index is 0-based, and the texts count from 1.
    const int stroke = out.verdict.expected + 1;
    if (out.verdict.matched) {
        // Clears any red miss and hint left from earlier tries at this stroke.
        m_board->clearLines();
        FillStrokeOutline(*m_parts.picture, strokeRecord(out.verdict.expected), clBlack);
        m_parts.picture->update();
        if (!out.finished) {
            m_result->setText(QStringLiteral("Write stroke %1 of %2").arg(stroke + 1).arg(m_session->strokeCount()));
            return;
        }
        m_result->setText(m_session->resultText());
        m_session.reset();
        m_board->hide();
        if (m_parts.playReadings)
            QTimer::singleShot(0, this, [play = m_parts.playReadings] { play(); });
        return;
    }
    m_board->showMiss(line);
    // A higher resembles means the learner drew a later stroke too early. An earlier stroke, or no
    // resemblance at all (-1), gives "try again".
    QString text = out.verdict.resembles > out.verdict.expected
                       ? QStringLiteral("stroke order: that is stroke %1").arg(out.verdict.resembles + 1)
                       : QStringLiteral("Not stroke %1: try again").arg(stroke);
    if (out.hint) {
        // The hint uses the expected stroke's own outline. If its record does not parse, nothing
        // flashes, but the text still says the hint was shown.
        if (const auto record = parseStrokeRecord(strokeRecord(out.verdict.expected)))
            m_board->flashHint(QPolygon(record->outline));
        text += QStringLiteral(" (hint shown)");
    }
    m_result->setText(text);
}

} // namespace zixue::practice
