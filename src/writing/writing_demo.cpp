/*
 * Drives the writing demonstration of one typed character. load checks the edit box and fills the
 * stroke, reading and optional word queries. write animates every stroke, while nextStroke
 * animates one stroke at a time, advancing the shared StrokeStep. Clicking a reading label plays
 * its clips. The globals StrokeStep, StrokeTotal, DemoSpeed and PlayEnabled, and the flag
 * drawEnabled points to, are shared with the painting and playback routines. write and nextStroke
 * use the rows that load left in the strokes query.
 */
#include "writing/writing_demo.h"

#include "database/query.h"
#include "database/statements.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "services/procedures.h"
#include "shell/widgets.h"
#include "strokes/painter.h"
#include "strokes/picture.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

namespace zixue {

ReadingLabel::ReadingLabel(const QString& objectName, QWidget* parent) : QLabel(parent)
{
    setObjectName(objectName);
    setToolTip(QStringLiteral("Click it to listen."));
    setCursor(Qt::PointingHandCursor);
    setFont(fonts::pinyin(24, true));
}

void ReadingLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The click is emitted only when the left button is released inside the label, so pressing and
    // dragging off cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

std::array<ReadingLabel*, 5> makeReadingLabels(QWidget* parent, QPoint topLeft, int width,
                                               const QColor& colour)
{
    // The array is value-initialised, so every slot is null until the loop fills it.
    std::array<ReadingLabel*, 5> labels{};
    for (int i = 0; i < 5; ++i) {
        auto* label =
            new ReadingLabel(QStringLiteral("TntLabel_p%1").arg(i + 1, 2, 10, QLatin1Char('0')), parent);
        // Rows are 30 px apart and 28 px tall, leaving a 2 px gap.
        label->setGeometry(topLeft.x(), topLeft.y() + 30 * i, width, 28);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
        // Labels stay hidden until load gives them a reading.
        label->hide();
        labels[std::size_t(i)] = label;
    }
    return labels;
}

WritingDemo::WritingDemo(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts)
{
    // The index is captured by value, so label i always plays reading i.
    for (std::size_t i = 0; i < m_parts.readings.size(); ++i)
        connect(m_parts.readings[i], &ReadingLabel::clicked, this, [this, i] { playReading(int(i)); });
}

// Strips every code unit at or below 0x20 from both ends, control characters included, but not
// spaces above that value. For example, "\t好 " gives "好". An all-blank string gives empty.
QString WritingDemo::trimmedText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

std::array<QRadioButton*, 3> WritingDemo::makeSpeedButtons(QWidget* parent)
{
    // The second number is the value written to DemoSpeed; only Normal (3) starts checked.
    static constexpr std::pair<const char*, int> kSpeeds[] = {{"Slow", 1}, {"Normal", 3}, {"Fast", 6}};
    std::array<QRadioButton*, 3> buttons{};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(QString::fromLatin1(kSpeeds[i].first), parent);
        radio->setObjectName(QStringLiteral("RzRadioButton%1").arg(i + 1));
        radio->setChecked(kSpeeds[i].second == 3);
        const int speed = kSpeeds[i].second;
        // Clicking only sets the global DemoSpeed; write and nextStroke pick it up when they next
        // paint.
        connect(radio, &QRadioButton::clicked, this, [this, speed] { DemoSpeed = speed; });
        buttons[std::size_t(i)] = radio;
    }
    return buttons;
}

bool WritingDemo::load()
{
    const QString text = trimmedText(m_parts.edit->text());
    // toUcs4 counts a character outside the BMP as one code point rather than two surrogates.
    const QList<uint> characters = text.toUcs4();
    for (uint c : characters) {
        // Any code point below 127 rejects the whole input. This runs before the length check, so
        // "ab" gets the English message, not the one-character one.
        if (c < 127) {
            MessageBox::information(QStringLiteral("Can not include english word!"));
            return false;
        }
    }
    // Two or more characters are refused with a message, while empty input returns false silently.
    if (characters.size() >= 2) {
        MessageBox::information(QStringLiteral("Only enter One character,sorry!"));
        return false;
    }
    if (characters.isEmpty())
        return false;

    const QString wname = QStringLiteral("wname");
    // The && chain runs the queries in order and stops at the first failure. The words query is
    // skipped when null; otherwise it matches words that start with the character and carry the
    // marked flag.
    const bool opened =
        m_parts.strokes->run(QString::fromLatin1(sql::kWordStrokes), {{wname, text}}) &&
        m_parts.readingRows->run(QString::fromLatin1(sql::kReadings), {{wname, text}}) &&
        (!m_parts.words ||
         m_parts.words->run(QString::fromLatin1(sql::kMarkedWords),
                            {{wname, text + QLatin1Char('%')},
                             {QStringLiteral("biaozhi"), QString::fromLatin1(sql::kMarkedFlag)}}));
    if (!opened) {
        MessageBox::information(QString::fromLatin1(sql::kOpenWordDatabaseError));
        return false;
    }

    StrokeStep = 1;
    StrokeTotal = m_parts.strokes->recordCount();
    if (m_parts.strokeCount)
        m_parts.strokeCount->setText(QString::number(StrokeTotal));
    // Readings beyond the number of labels are not shown.
    const int shown = std::min(m_parts.readingRows->recordCount(), int(m_parts.readings.size()));
    // Hiding all labels first clears readings left over from a previous character that had more of
    // them.
    for (ReadingLabel* label : m_parts.readings)
        label->hide();
    for (int i = 0; i < shown; ++i) {
        ReadingLabel* label = m_parts.readings[std::size_t(i)];
        label->setText(m_parts.readingRows->text(i, QStringLiteral("pinyin")));
        label->show();
    }
    m_parts.step->setText(QStringLiteral("Fist Stroke"));
    return true;
}

void WritingDemo::write()
{
    if (trimmedText(m_parts.edit->text()).isEmpty()) {
        MessageBox::information(QStringLiteral("Please select a word or enter a word!"));
        return;
    }
    if (m_parts.strokes->recordCount() == 0) {
        MessageBox::information(QString::fromLatin1(sql::kNoRecorder));
        return;
    }
    // Read now: a character typed during the painting reloads the query, not this run.
    const QStringList strokes = m_parts.strokes->column(QStringLiteral("stroke"));
    DrawGrid(*m_parts.picture, clRed);
    StrokeStep = 1;
    m_parts.step->setText(QStringLiteral("First Stroke"));
    bool& enabled = *m_parts.drawEnabled;
    enabled = true;
    // The step button stays disabled during the run so a single-stroke step cannot start
    // mid-animation.
    m_parts.step->setEnabled(false);
    bool malformed = false;
    for (const QString& stroke : strokes) {
        // DemoSpeed is read per stroke: a new speed takes effect from the next stroke.
        if (PaintStroke(*m_parts.picture, *m_parts.mask, stroke, DemoSpeed, clBlack, enabled) ==
            PaintStatus::Malformed) {
            reportMalformedStroke(stroke);
            malformed = true; // the flag stays set until the next animation ends
            break;
        }
    }
    if (!malformed)
        enabled = false;
    m_parts.step->setEnabled(true);
}

void WritingDemo::nextStroke()
{
    const QString remembered = trimmedText(m_parts.edit->text());
    if (remembered.isEmpty()) {
        MessageBox::information(QStringLiteral("Please select a word or enter a word!"));
        return;
    }
    const int rows = m_parts.strokes->recordCount();
    if (rows == 0) {
        MessageBox::information(QString::fromLatin1(sql::kNoRecorder));
        return;
    }
    // A step outside 1..rows, for example 7 left over when the new character has 5 strokes,
    // restarts at 1.
    if (StrokeStep < 1 || StrokeStep > rows)
        StrokeStep = 1;
    const QString stroke = m_parts.strokes->text(StrokeStep - 1, QStringLiteral("stroke"));
    // The grid is drawn only before the first stroke, so later strokes are added over the earlier
    // ones.
    if (StrokeStep == 1)
        DrawGrid(*m_parts.picture, clRed);

    m_parts.write->setEnabled(false);
    m_parts.step->setEnabled(false);
    bool& enabled = *m_parts.drawEnabled;
    enabled = true;
    const PaintStatus status =
        PaintStroke(*m_parts.picture, *m_parts.mask, stroke, DemoSpeed, clBlack, enabled);
    if (status != PaintStatus::Malformed)
        enabled = false;
    m_parts.write->setEnabled(true);
    m_parts.step->setEnabled(true);
    if (status == PaintStatus::Malformed) {
        reportMalformedStroke(stroke);
        return;
    }

    // The character was changed during the painting: the new one starts from its first stroke.
    if (trimmedText(m_parts.edit->text()) != remembered)
        return;
    // The comparison is against StrokeTotal, set by load. With 3 strokes, steps 1 and 2 show Next
    // Stroke, and step 3 returns the label to First Stroke and resets StrokeStep to 1.
    if (StrokeStep >= StrokeTotal) {
        m_parts.step->setText(QStringLiteral("First Stroke"));
        StrokeStep = 1;
    } else {
        ++StrokeStep;
        m_parts.step->setText(QStringLiteral("Next Stroke"));
    }
}

void WritingDemo::playReading(int index)
{
    // The label's shown text is the key for looking up its clips.
    const QString reading = m_parts.readings[std::size_t(index)]->text();
    if (!m_parts.clips->run(QString::fromLatin1(sql::kReadingClip), {{QStringLiteral("wpinyin"), reading}})) {
        MessageBox::information(QString::fromLatin1(sql::kOpenDatabaseError));
        return;
    }
    const QStringList clips = m_parts.clips->column(QStringLiteral("pfile"));
    // Each clip in the pfile column is played in row order from the word folder, with PlayEnabled
    // set to 1 again before each one.
    for (const QString& clip : clips) {
        PlayEnabled = 1;
        PlayClips(clip, kWordFolder);
    }
}

} // namespace zixue
