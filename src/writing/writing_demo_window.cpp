/*
 * Builds the stand-alone writing demo window, with its own database connection and three queries,
 * the Write and step buttons, a practice picture with a hidden mask, the reading labels and the
 * practice controls, and hands them to a WritingDemo and a PracticeMode through their Parts
 * structs. The constructor records the window in a file-level pointer, so lesson pages reach it
 * through showCharacter: the character goes on the clipboard, the window is shown and it is placed
 * at the cursor. Each time the window is shown, the grid is redrawn and the clipboard text is
 * copied into the hidden edit box. That edit's change loads the character and paints it whole.
 * When activation moves to anything outside the window, practice is reset, the edit is cleared and
 * the window hides.
 */
#include "writing/writing_demo_window.h"

#include "database/connection.h"
#include "database/query.h"
#include "practice/practice_mode.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "shell/widgets.h"
#include "strokes/painter.h"
#include "strokes/picture.h"
#include "writing/writing_demo.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace zixue {

namespace {
// Returned by instance(). The constructor sets it last, and the destructor clears it only while it
// still points at that window, so dropping an older window never forgets a newer one.
TTntForm_writtingdemo* g_instance = nullptr;
}

TTntForm_writtingdemo::TTntForm_writtingdemo(QWidget* parent)
    : QWidget(parent, Qt::Dialog), m_connection(std::make_unique<Connection>(QStringLiteral("writingdemo")))
{
    setObjectName(QStringLiteral("TntForm_writtingdemo"));
    setWindowTitle(QStringLiteral("Writting Demo"));
    setFixedSize(344, 295);
    setFont(fonts::sans(11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kInactiveCaptionText);
    pal.setColor(QPalette::WindowText, Qt::white);
    // Captions black while enabled; a disabled button keeps the platform's grey, as on the tab.
    pal.setColor(QPalette::Active, QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, Qt::black);
    setPalette(pal);

    // Stroke rows, reading rows and sound clips, all on this window's connection; they fill the
    // strokes, readingRows and clips fields of the demo's Parts below.
    m_strokes = new Query(*m_connection, QStringLiteral("ADOQuery6"), this);
    m_readings = new Query(*m_connection, QStringLiteral("ADOQuery5"), this);
    m_clips = new Query(*m_connection, QStringLiteral("ADOQuery7"), this);

    m_write = new HoverButton(QStringLiteral("RzButton8"), QStringLiteral("Write"), this);
    m_write->setGeometry(4, 6, 56, 26);
    m_step = new HoverButton(QStringLiteral("RzButton9"), QStringLiteral("First Stroke"), this);
    m_step->setGeometry(64, 6, 92, 26);

    m_picture = new Picture(QStringLiteral("TntImage1"), this);
    m_picture->move(4, 40);
    m_mask = new Picture(QStringLiteral("TntImage2"), this);
    // The mask is never shown here; it is only handed to the demo.
    m_mask->hide();

    auto* pronunciation = new QLabel(QStringLiteral("Pronunciation"), this);
    pronunciation->setObjectName(QStringLiteral("TntLabel1"));
    pronunciation->setGeometry(258, 40, 86, 20);
    const auto readings = makeReadingLabels(this, {258, 62}, 86, Qt::white);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("TntEdit1"));
    // The edit box stays hidden: text reaches it only from the clipboard in FormShow, and its
    // textChanged signal drives the load.
    m_edit->hide();

    WritingDemo::Parts parts;
    parts.edit = m_edit;
    parts.write = m_write;
    parts.step = m_step;
    parts.picture = m_picture;
    parts.mask = m_mask;
    parts.readings = readings;
    parts.strokes = m_strokes;
    parts.readingRows = m_readings;
    parts.clips = m_clips;
    parts.drawEnabled = &m_drawEnabled;
    m_demo = new WritingDemo(parts, this);
    m_demo->DemoSpeed = 3;

    const auto speeds = m_demo->makeSpeedButtons(this);
    speeds[0]->setGeometry(162, 7, 52, 24);
    speeds[1]->setGeometry(214, 7, 68, 24);
    speeds[2]->setGeometry(284, 7, 56, 24);

    // Writing practice, under the readings where the window has room.
    practice::PracticeMode::Parts practiceParts;
    practiceParts.edit = m_edit;
    practiceParts.picture = m_picture;
    practiceParts.strokes = m_strokes;
    practiceParts.connection = m_connection.get();
    practiceParts.drawEnabled = &m_drawEnabled;
    // Plays every reading label now visible, from the first to the last, whenever practice asks
    // for the readings.
    practiceParts.playReadings = [this, readings] {
        for (std::size_t i = 0; i < readings.size(); ++i)
            if (!readings[i]->isHidden())
                m_demo->playReading(int(i));
    };
    m_practice = new practice::PracticeMode(practiceParts, this);
    m_practice->button()->setGeometry(258, 214, 82, 24);
    m_practice->outlineOption()->setGeometry(258, 240, 84, 18);
    m_practice->resultLine()->setGeometry(258, 258, 86, 36);
    m_practice->resultLine()->setFont(fonts::sans(10));
    // Hooked to pressed rather than clicked, so practice is reset on mouse press, before the
    // clicked handlers below start the demo.
    connect(m_write, &QPushButton::pressed, m_practice, &practice::PracticeMode::reset);
    connect(m_step, &QPushButton::pressed, m_practice, &practice::PracticeMode::reset);
    connect(m_edit, &QLineEdit::textChanged, m_practice, &practice::PracticeMode::reset);

    // Connected after the reset above, so on one textChanged signal practice is reset before the
    // character loads.
    connect(m_edit, &QLineEdit::textChanged, this, &TTntForm_writtingdemo::TntEdit1Change);
    connect(m_write, &QPushButton::clicked, this, &TTntForm_writtingdemo::RzButton8Click);
    connect(m_step, &QPushButton::clicked, this, &TTntForm_writtingdemo::RzButton9Click);

    // Drawn once here, so the picture shows a grid even before the first show.
    DrawGrid(*m_picture, clRed);
    g_instance = this;
}

TTntForm_writtingdemo::~TTntForm_writtingdemo()
{
    m_drawEnabled = false;
    if (g_instance == this)
        g_instance = nullptr;
}

TTntForm_writtingdemo* TTntForm_writtingdemo::instance()
{
    return g_instance;
}

void TTntForm_writtingdemo::showCharacter(const QString& character)
{
    // With no window, nothing happens, and the character is not put on the clipboard either.
    TTntForm_writtingdemo* window = instance();
    if (!window)
        return;
    // The clipboard is the hand-over. FormShow, run from showEvent when the window becomes
    // visible, copies this text into the edit box.
    QGuiApplication::clipboard()->setText(character);
    window->show();
    const QPoint cursor = QCursor::pos();
    window->move(placeAt(cursor, window->frameGeometry().size()));
    // The window manager may report the frame's title bar only after the first show.
    QTimer::singleShot(100, window, [window, cursor] {
        // The deferred move is skipped if the window was hidden in the meantime, for example by
        // losing activation.
        if (window->isVisible())
            window->move(placeAt(cursor, window->frameGeometry().size()));
    });
}

QPoint TTntForm_writtingdemo::placeAt(QPoint cursor, QSize frame)
{
    // At the mouse where the window fits, else shifted just enough to stay inside the screen's
    // available area (clear of panels and docks).
    QScreen* screen = QGuiApplication::screenAt(cursor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all, the window's corner goes exactly at the cursor.
    if (!screen)
        return cursor;
    const QRect area = screen->availableGeometry();
    // Example: area 0,0 1920x1040, frame 344x320, cursor (1800, 900). Then x = max(0, min(1800,
    // 1576)) = 1576 and y = max(0, min(900, 720)) = 720. A frame wider than the area sticks to
    // area.left.
    const int x = std::max(area.left(), std::min(cursor.x(), area.left() + area.width() - frame.width()));
    const int y = std::max(area.top(), std::min(cursor.y(), area.top() + area.height() - frame.height()));
    return {x, y};
}

void TTntForm_writtingdemo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window takes activation here; from then on, losing it makes changeEvent hide the window.
    raise();
    activateWindow();
    FormShow();
}

void TTntForm_writtingdemo::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only a loss of activation while the window is visible goes on.
    if (event->type() != QEvent::ActivationChange || !isVisible() || isActiveWindow())
        return;
    // A message box of the window's own takes the activation for a moment: the window stays.
    for (QWidget* w = QApplication::activeWindow(); w; w = w->parentWidget())
        if (w == this)
            return;
    FormDeactivate();
}

void TTntForm_writtingdemo::FormShow()
{
    // clear() comes before setText so that even the character shown last time produces a
    // textChanged signal and is loaded again.
    DrawGrid(*m_picture, clRed);
    m_edit->clear();
    m_edit->setText(QGuiApplication::clipboard()->text());
}

void TTntForm_writtingdemo::FormDeactivate()
{
    // Clearing the edit also emits textChanged, so practice is reset a second time and load runs
    // with an empty box.
    m_practice->reset();
    DrawGrid(*m_picture, clRed);
    m_edit->clear();
    m_drawEnabled = false;
    hide();
}

void TTntForm_writtingdemo::TntEdit1Change()
{
    // Only a successful load is drawn, and it is drawn whole at once; the tab's handler draws
    // nothing on load.
    if (m_demo->load())
        drawWholeCharacter();
}

void TTntForm_writtingdemo::drawWholeCharacter()
{
    const QStringList strokes = m_strokes->column(QStringLiteral("stroke"));
    for (const QString& stroke : strokes) {
        // Drawing stops at the first malformed stroke after it is reported; the strokes already
        // filled stay on the picture.
        if (FillStrokeOutline(*m_picture, stroke, clBlack) == PaintStatus::Malformed) {
            reportMalformedStroke(stroke);
            return;
        }
    }
}

void TTntForm_writtingdemo::RzButton8Click()
{
    m_demo->write();
}
void TTntForm_writtingdemo::RzButton9Click()
{
    m_demo->nextStroke();
}

} // namespace zixue
