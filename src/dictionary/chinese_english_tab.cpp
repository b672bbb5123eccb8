/*
 * Builds the Chinese-English tab and feeds its inputs to MainDatabase's shared queries. Edits to
 * the box run the headword lookup into query 4, which the entry grid shows. The stroke buttons
 * grow or shrink m_dictionaryStrokeCode and rerun FindByStrokes into query 3, which the character
 * grid shows. A character reaches the box through putCharacter, either from a grid double-click or
 * from the drawing pad. The pad needs a recognizer loaded once on a worker thread; m_loading is
 * non-null only while that load runs.
 */
#include "dictionary/chinese_english_tab.h"

#include "database/statements.h"
#include "dictionary/entry_tooltip.h"
#include "dictionary/lookups.h"
#include "dictionary/search_text.h"
#include "handwriting/drawing_pad.h"
#include "handwriting/recognizer.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "writing/stroke_buttons.h"
#include "writing/stroke_lookup.h"

#include <QApplication>
#include <QtConcurrent/QtConcurrentRun>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace zixue {

namespace {

// A pen drawn over the paper it writes on.
QIcon penIcon()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 56), QPointF(34, 52));
    // Rotating about the centre draws the pen upright in local coordinates while it appears
    // diagonal on the 64-pixel square.
    p.translate(32, 32);
    p.rotate(45);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0x2e, 0x5c, 0xa8));
    p.drawRect(QRectF(-6, -28, 12, 38));
    p.setBrush(QColor(0xe8, 0xc8, 0x90));
    p.drawPolygon(QPolygonF({QPointF(-6, 10), QPointF(6, 10), QPointF(0, 26)}));
    return QIcon(pixmap);
}

} // namespace

ChineseEnglishTab::ChineseEnglishTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet6"));
    auto* label = new QLabel(QStringLiteral("Chinese words:"), this);
    label->setObjectName(QStringLiteral("TntLabel411"));
    label->setGeometry(8, 10, 90, 20);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("TntEdit2"));
    m_edit->setFont(fonts::cjk(16));
    m_edit->setGeometry(100, 6, 156, 28);
    m_edit->installEventFilter(new ChineseOnlyKeyFilter(m_edit));
    connect(m_edit, &QLineEdit::textChanged, this, &ChineseEnglishTab::TntEdit2Change);

    m_characterGrid = new DataGrid(QStringLiteral("TntDBGrid4"), db.query(3), this);
    m_characterGrid->setTitleRow(false);
    m_characterGrid->setGeometry(8, 40, 65, 350);
    m_characterGrid->setColumns({{QStringLiteral("wordname"), 40}});
    connect(m_characterGrid, &DataGrid::doubleClicked, this, &ChineseEnglishTab::TntDBGrid4DblClick);

    m_entryGrid = new DataGrid(QStringLiteral("TntDBGrid3"), db.query(4), this);
    m_entryGrid->setGeometry(258, 40, 486, 350);
    m_entryGrid->setColumns({{QStringLiteral("words"), 100}, {QStringLiteral("english"), 200}, {QStringLiteral("pinyin"), 160}});
    m_entryGrid->setColumnFont(QStringLiteral("english"), fonts::mono(16));
    m_entryGrid->setColumnFont(QStringLiteral("pinyin"), fonts::pinyin(16));
    new EntryToolTip(m_entryGrid);

    buildStrokeButtons();
}

ChineseEnglishTab::~ChineseEnglishTab()
{
    // A load is still running: set the shared stop flag, wait for the worker, and undo the busy
    // cursor that recognizerLoaded would have restored.
    if (m_loading) {
        m_stopLoading->store(true);
        m_loading->waitForFinished();
        QApplication::restoreOverrideCursor();
    }
}

void ChineseEnglishTab::buildStrokeButtons()
{
    // The writing demo's block under this tab's names; here hovering always lights a button.
    auto* block = new StrokeButtons({QStringLiteral("RzBitBtn_d"), QStringLiteral("RzButton_d1"),
                                     QStringLiteral("RzButton_start"), QStringLiteral("RzButton_clear")},
                                    this);
    block->move(82, 40);
    connect(block, &StrokeButtons::letter, this, &ChineseEnglishTab::strokeLetterClick);
    connect(block, &StrokeButtons::wildcard, this, &ChineseEnglishTab::RzButton_d1Click);
    connect(block, &StrokeButtons::startNew, this, &ChineseEnglishTab::RzButton_startClick);
    connect(block, &StrokeButtons::clearLast, this, &ChineseEnglishTab::RzButton_clearClick);

    // The free slot right of "?" in the block's last row of buttons.
    constexpr int kPitch = 34;
    m_penButton = new QToolButton(this);
    m_penButton->setObjectName(QStringLiteral("HandwritingButton"));
    m_penButton->setToolTip(QStringLiteral("Draw a character"));
    m_penButton->setIcon(penIcon());
    m_penButton->setIconSize(QSize(24, 24));
    m_penButton->setGeometry(block->x() + 2 * kPitch, block->y() + 5 * kPitch, 32, 32);
    connect(m_penButton, &QToolButton::clicked, this, &ChineseEnglishTab::openDrawingPad);
}

void ChineseEnglishTab::openDrawingPad()
{
    if (!m_pad) {
        if (m_loading)
            return; // on its way
        // Checking before starting the thread gives the message at once when the database cannot
        // be opened.
        if (!m_db.connection().ensureOpen()) {
            MessageBox::information(QStringLiteral("The database holds no stroke data to recognise drawn characters."));
            return;
        }
        QApplication::setOverrideCursor(Qt::BusyCursor);
        m_penButton->setEnabled(false);
        // The lambda captures only the file name and its own copy of the stop flag's shared
        // pointer, not this, so the worker touches no tab state.
        m_loading = new QFutureWatcher<std::shared_ptr<handwriting::Recognizer>>(this);
        connect(m_loading, &QFutureWatcherBase::finished, this, &ChineseEnglishTab::recognizerLoaded);
        m_loading->setFuture(QtConcurrent::run(
            [file = m_db.connection().database().databaseName(), stop = m_stopLoading] {
                return handwriting::Recognizer::loadFromFile(file, stop.get());
            }));
        return;
    }
    m_pad->show();
    m_pad->raise();
    m_pad->activateWindow();
}

void ChineseEnglishTab::recognizerLoaded()
{
    QApplication::restoreOverrideCursor();
    m_penButton->setEnabled(true);
    // A null recognizer gets the message and leaves m_pad null, so the next click of the pen
    // button starts the load again.
    m_recognizer = m_loading->result();
    // deleteLater, because this slot runs inside the watcher's own finished signal.
    m_loading->deleteLater();
    m_loading = nullptr;
    if (!m_recognizer) {
        MessageBox::information(QStringLiteral("The database holds no stroke data to recognise drawn characters."));
        return;
    }
    m_pad = new handwriting::DrawingPad(*m_recognizer, this);
    m_pad->move(mapToGlobal(QPoint(m_penButton->geometry().right() + 8, 40)));
    connect(m_pad, &handwriting::DrawingPad::chosen, this, &ChineseEnglishTab::putCharacter);
    // m_pad is now set, so openDrawingPad takes its second branch and shows the pad.
    openDrawingPad();
}

void ChineseEnglishTab::resetStrokeLookup()
{
    m_dictionaryStrokeCode.clear();
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

void ChineseEnglishTab::TntEdit2Change()
{
    // The text is either refused with a message or turned into lookup text. An empty result runs
    // nothing and leaves the previous rows.
    const LookupText lookup = headwordLookupText(m_edit->text());
    if (!lookup.refusal.isEmpty()) {
        MessageBox::information(lookup.refusal);
        return;
    }
    if (lookup.text.isEmpty())
        return;
    Query* query = m_db.query(4);
    // This lookup has no message of its own: the engine's text goes to the error box.
    if (!runHeadwordLookup(*query, lookup.text))
        MessageBox::error(query->errorText());
}

void ChineseEnglishTab::strokeLetterClick(QChar letter)
{
    // The code grows one letter per click and the whole code is looked up again, e.g. "ab" becomes
    // "abc".
    m_dictionaryStrokeCode.append(letter);
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

void ChineseEnglishTab::RzButton_d1Click()
{
    m_dictionaryStrokeCode.append(QLatin1Char('%'));
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

void ChineseEnglishTab::RzButton_startClick()
{
    m_dictionaryStrokeCode.clear();
    FindByStrokes(m_db.query(3), QString());
}

void ChineseEnglishTab::RzButton_clearClick()
{
    // chop(1) on an empty code does nothing, so extra clicks only rerun the lookup for the empty
    // code.
    m_dictionaryStrokeCode.chop(1);
    FindByStrokes(m_db.query(3), m_dictionaryStrokeCode);
}

void ChineseEnglishTab::TntDBGrid4DblClick()
{
    Query* query = m_db.query(3);
    // With no rows there is no current value to copy.
    if (!query->isOpen() || query->recordCount() == 0)
        return;
    putCharacter(m_characterGrid->currentValue());
}

void ChineseEnglishTab::putCharacter(const QString& value)
{
    // An empty box takes the character as it is. Otherwise the user chooses between replacing and
    // appending, and any change fires TntEdit2Change through textChanged.
    if (m_edit->text().isEmpty() ||
        MessageBox::question(QStringLiteral("There are character in EditBox, Clear it or Not?")))
        m_edit->setText(value);
    else
        m_edit->setText(m_edit->text() + value);
}

} // namespace zixue
