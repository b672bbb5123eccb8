/*
 * Builds the main window's writing tab. It holds a character edit box filtered to Chinese keys,
 * the Write and step buttons, the speed buttons, a stroke count, the stroke-sequence lookup and
 * its grid, a practice picture with a hidden mask, the reading labels and a word grid. The demo
 * controls and the main database's queries 5, 6, 7 and 10 go to a WritingDemo, and the practice
 * controls go to a PracticeMode; both get the address of DrawEnabled. A character reaches the demo
 * through the edit box's text, either typed or set by double-clicking the lookup grid. The stroke
 * buttons edit m_strokeCode and rerun the lookup into query 2 after each change.
 */
#include "writing/writing_tab.h"

#include "practice/practice_mode.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "strokes/painter.h"
#include "strokes/picture.h"
#include "writing/stroke_buttons.h"
#include "writing/stroke_lookup.h"
#include "writing/writing_demo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace zixue {

namespace {

// Returns the label so callers can add a tooltip, font or palette.
QLabel* makeLabel(const QString& name, const QString& caption, QWidget* parent, QRect geometry)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    return label;
}

} // namespace

WritingTab::WritingTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet3"));

    // Top row: the character, the two buttons, the speed and the stroke count.
    makeLabel(QStringLiteral("TntLabel2"), QStringLiteral("Chinese Character"), this, {8, 8, 102, 22});
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("TntEdit1"));
    m_edit->setToolTip(QStringLiteral("Enter a Chinese Character"));
    m_edit->setFont(fonts::cjk(16));
    m_edit->setGeometry(110, 4, 48, 28);
    // The filter is parented to the edit box, so the two are deleted together.
    m_edit->installEventFilter(new ChineseOnlyKeyFilter(m_edit));

    m_write = new HoverButton(QStringLiteral("RzButton8"), QStringLiteral("Write"), this);
    m_write->setGeometry(166, 4, 62, 28);
    m_step = new HoverButton(QStringLiteral("RzButton9"), QStringLiteral("First Stroke"), this);
    m_step->setGeometry(234, 4, 96, 28);

    makeLabel(QStringLiteral("TntLabel3"), QStringLiteral("Demo Speed"), this, {340, 8, 66, 22});

    auto* label4 =
        makeLabel(QStringLiteral("TntLabel4"), QStringLiteral("Stroke Numbers:"), this, {580, 8, 94, 22});
    label4->setToolTip(QStringLiteral("Stroke's numbers"));
    m_strokeCount = makeLabel(QStringLiteral("TntLabel5"), QString(), this, {676, 4, 64, 28});
    m_strokeCount->setFont(fonts::cjk(16));
    QPalette countPalette = m_strokeCount->palette();
    // The stroke count is drawn in fuchsia through the label's WindowText colour.
    countPalette.setColor(QPalette::WindowText, toQColor(clFuchsia));
    m_strokeCount->setPalette(countPalette);

    // Left: the stroke-sequence lookup.
    m_strokeButtons = new StrokeButtons({QStringLiteral("RzBitBtn_"), QStringLiteral("RzButton12"),
                                         QStringLiteral("RzButton10"), QStringLiteral("RzButton11")},
                                        this);
    m_strokeButtons->move(8, 40);
    // The lookup grid shows query 2, which findByStrokeCode refills, in one wordname column 46
    // pixels wide with no title row.
    m_lookupGrid = new DataGrid(QStringLiteral("TntDBGrid2"), db.query(2), this);
    m_lookupGrid->setTitleRow(false);
    m_lookupGrid->setToolTip(QStringLiteral("Double click mouse left button to select a word."));
    m_lookupGrid->setColumns({{QStringLiteral("wordname"), 46}});
    m_lookupGrid->setGeometry(182, 40, 63, 340);

    // Middle: the practice grid and its mask.
    m_picture = new Picture(QStringLiteral("TntImage1"), this);
    m_picture->move(252, 40);
    m_mask = new Picture(QStringLiteral("TntImage2"), this);
    m_mask->hide();

    // Right: the readings, and the words that begin with the character.
    auto* pronunciation =
        makeLabel(QStringLiteral("TntLabel412"), QStringLiteral("Pronunciation"), this, {514, 40, 120, 22});
    pronunciation->setToolTip(QStringLiteral("Pronunciation"));
    const auto readings = makeReadingLabels(this, {514, 62}, 150, kActiveCaption);

    // Query 10 here is the same query handed to the demo as its words, so this grid lists whatever
    // rows the demo leaves in it.
    m_wordGrid = new DataGrid(QStringLiteral("TntDBGrid5"), db.query(10), this);
    m_wordGrid->setColumns(
        {{QStringLiteral("words"), 60}, {QStringLiteral("english"), 250}, {QStringLiteral("pinyin"), 160}});
    m_wordGrid->setColumnFont(QStringLiteral("english"), fonts::mono(16));
    m_wordGrid->setColumnFont(QStringLiteral("pinyin"), fonts::pinyin(16));
    m_wordGrid->setGeometry(508, 214, 232, 172);

    WritingDemo::Parts parts;
    parts.edit = m_edit;
    parts.write = m_write;
    parts.step = m_step;
    parts.picture = m_picture;
    parts.mask = m_mask;
    parts.readings = readings;
    // Practice is given the same query 6 further down, so the demo and practice read the same
    // stroke rows.
    parts.strokes = db.query(6);
    parts.readingRows = db.query(5);
    parts.clips = db.query(7);
    parts.words = db.query(10);
    parts.strokeCount = m_strokeCount;
    // The demo and practice share this one flag; setting it false, as TntDBGrid2DblClick does,
    // reaches both.
    parts.drawEnabled = &DrawEnabled;
    m_demo = new WritingDemo(parts, this);

    const auto speeds = m_demo->makeSpeedButtons(this);
    speeds[0]->setGeometry(408, 6, 52, 24);
    speeds[1]->setGeometry(460, 6, 66, 24);
    speeds[2]->setGeometry(526, 6, 50, 24);

    // Writing practice, below the practice grid where the tab has room.
    practice::PracticeMode::Parts practiceParts;
    practiceParts.edit = m_edit;
    practiceParts.picture = m_picture;
    practiceParts.strokes = db.query(6);
    practiceParts.connection = &db.connection();
    practiceParts.drawEnabled = &DrawEnabled;
    practiceParts.playReadings = [this, readings] {
        for (std::size_t i = 0; i < readings.size(); ++i)
            if (!readings[i]->isHidden())
                m_demo->playReading(int(i));
    };
    m_practice = new practice::PracticeMode(practiceParts, this);
    m_practice->button()->setGeometry(252, 296, 80, 28);
    m_practice->outlineOption()->setGeometry(340, 298, 160, 24);
    m_practice->resultLine()->setGeometry(252, 328, 250, 44);
    m_practice->resultLine()->setFont(fonts::sans(13));

    // While a character is being painted (step button disabled) no button of the tab lights up.
    const auto gate = [this] { return m_step->isEnabled(); };
    m_write->setHoverGate(gate);
    m_step->setHoverGate(gate);
    m_strokeButtons->setHoverGate(gate);
    static_cast<HoverButton*>(m_practice->button())->setHoverGate(gate);

    // The demo's own actions and another character end practice first.
    connect(m_write, &QPushButton::pressed, m_practice, &practice::PracticeMode::reset);
    connect(m_step, &QPushButton::pressed, m_practice, &practice::PracticeMode::reset);
    connect(m_edit, &QLineEdit::textChanged, m_practice, &practice::PracticeMode::reset);

    // Connected after practice's reset, so on one textChanged signal practice ends before the
    // load.
    connect(m_edit, &QLineEdit::textChanged, this, &WritingTab::TntEdit1Change);
    connect(m_write, &QPushButton::clicked, this, &WritingTab::RzButton8Click);
    connect(m_step, &QPushButton::clicked, this, &WritingTab::RzButton9Click);
    connect(m_lookupGrid, &DataGrid::doubleClicked, this, &WritingTab::TntDBGrid2DblClick);
    connect(m_strokeButtons, &StrokeButtons::letter, this, &WritingTab::strokeLetterClick);
    connect(m_strokeButtons, &StrokeButtons::wildcard, this, &WritingTab::RzButton12Click);
    connect(m_strokeButtons, &StrokeButtons::startNew, this, &WritingTab::RzButton10Click);
    connect(m_strokeButtons, &StrokeButtons::clearLast, this, &WritingTab::RzButton11Click);
}

void WritingTab::TntEdit1Change()
{
    // The load result is not used; nothing is painted on load, unlike the stand-alone window.
    m_demo->load();
}
void WritingTab::RzButton8Click()
{
    m_demo->write();
}
void WritingTab::RzButton9Click()
{
    m_demo->nextStroke();
}

void WritingTab::TntDBGrid2DblClick()
{
    Query* lookup = m_db.query(2);
    // A double-click with the lookup closed or empty does nothing.
    if (!lookup->isOpen() || lookup->recordCount() == 0)
        return;
    const QString chosen = m_lookupGrid->currentValue();
    // Picking the character already in the box, compared after trimming, leaves the picture and
    // the demo untouched.
    if (chosen == WritingDemo::trimmedText(m_edit->text()))
        return;
    // Drawing is stopped and the grid wiped before the new text sets off the load.
    DrawEnabled = false;
    DrawGrid(*m_picture, clRed);
    m_edit->setText(chosen);
}

void WritingTab::findByStrokeCode()
{
    // The whole code is sent each time, so each button's effect shows at once in the lookup grid.
    FindByStrokes(m_db.query(2), m_strokeCode);
}

void WritingTab::strokeLetterClick(QChar letter)
{
    // Letters pile up in click order; two clicks leave a two-letter code.
    m_strokeCode += letter;
    findByStrokeCode();
}

void WritingTab::RzButton12Click()
{
    // Appends the wildcard button's '%' to the code, like any letter.
    m_strokeCode += QLatin1Char('%');
    findByStrokeCode();
}

void WritingTab::RzButton10Click()
{
    m_strokeCode.clear();
    findByStrokeCode();
}

void WritingTab::RzButton11Click()
{
    // chop(1) on an empty code leaves it empty, and the lookup then reruns with the empty code.
    m_strokeCode.chop(1);
    findByStrokeCode();
}

void WritingTab::resetStrokeLookup()
{
    // The same steps as RzButton10Click, but callable without a click, at start-up.
    m_strokeCode.clear();
    findByStrokeCode();
}

} // namespace zixue
