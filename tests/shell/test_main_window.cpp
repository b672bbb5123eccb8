/*
 * Qt Test cases that check the main window (TMainApp) against small fixture databases: its fixed
 * layout and control names, the messages shown at start-up, that start-up never changes the
 * database file, module switching, hover and hot-track colours, where wheel events go, how grid
 * cells are drawn and what their tooltips say, the key filter on the Chinese input boxes, and
 * opening the help file. Each test creates its FixtureDatabase before its TMainApp, and a
 * MessageCatcher before the window when messages matter. It calls FormShow before reading lists,
 * and waits for the window to be exposed before checking focus or pixels. The helpers in the
 * anonymous namespace find named controls, send wheel and tooltip events, build daily-word rows
 * and read file bytes.
 */
#include "appendix/daily_words_tab.h"
#include "services/colours.h"
#include "shell/main_window.h"
#include "shell/widgets.h"
#include "strokes/picture.h"
#include "support/test_support.h"

#include <QAbstractItemView>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWheelEvent>

using namespace zixue;
using namespace zixue::test;

namespace {

// Three stroke-name rows with counts 1, 2 and 3, and three sentence rows. Tests expect three rows
// in TntDBGrid2, TntDBGrid4 and TntDBGrid7 from these, with the count-1 character first in
// TntDBGrid2.
const QString kRows = QStringLiteral(R"(
INSERT INTO wordstrokename VALUES ('一', 'b', 1);
INSERT INTO wordstrokename VALUES ('十', 'bc', 2);
INSERT INTO wordstrokename VALUES ('大', 'bde', 3);
INSERT INTO flsentence VALUES ('你好', 'nǐ hǎo', 'Hello');
INSERT INTO flsentence VALUES ('谢谢', 'xiè xie', 'Thank you');
INSERT INTO flsentence VALUES ('再见', 'zài jiàn', 'Goodbye');
)");

// Looks up a control by object name anywhere below w. findChild searches recursively by default,
// so controls nested in panels and tabs are found too.
template <typename T>
T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    // qFatal ends the whole test binary, so a renamed or missing control stops the run here
    // instead of being dereferenced as null later.
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Sends one synthetic vertical wheel event at the target's centre and does not wait for anything.
// A delta of 120 is one standard notch. Negative values turn toward the user, which the tests
// treat as scrolling down.
void wheel(QWidget* target, int delta)
{
    const QPoint pos = target->rect().center();
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // sendEvent delivers the event synchronously, so callers can check rows and scroll values on
    // the very next line.
    QApplication::sendEvent(target, &event);
}

// Sixty daily words of the first topic, one with a long meaning, so the grid really scrolls.
QString dailyWords()
{
    QString sql;
    // The rows are tagged with the code of topic 0, which is the first item of TntTreeView3 that
    // the tests select.
    const QString flag = DailyWordsTab::topicCode(0);
    for (int i = 0; i < 60; ++i) {
        // Row 1 gets a long meaning with Chinese inside it and a doubled quote, which is SQL's
        // escape for one apostrophe. Row 2 gets a short meaning that also begins with "word" at
        // the left, so the two rows can be compared for baseline.
        const QString english = i == 1   ? QStringLiteral("abbr. for 中国共产党中央委员会, Central Committee of the Communist "
                                                           "Party of China, the party''s highest body between its congresses")
                                : i == 2 ? QStringLiteral("word, a plain meaning")
                                         : QStringLiteral("word %1").arg(i);
        // For i = 1 this inserts the word '中1', which the tooltip test later expects to find in
        // that row's tooltip.
        sql += QStringLiteral("INSERT INTO flword VALUES ('%1', %2, '中%2', 'zhōng', '%3');\n").arg(flag).arg(i).arg(english);
    }
    return sql;
}

// Shows the tooltip a help event at pos asks for and returns its text (empty when none).
QString tooltipAt(QWidget* widget, QPoint pos)
{
    // Any earlier tooltip is hidden first, with up to two seconds of waiting. Without this, a tip
    // left over from an earlier call would still be visible and would be read as this event's
    // answer.
    QToolTip::hideText();
    QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    // A ToolTip help event is what a hover raises. Sending it directly skips the hover delay and
    // returns the text immediately.
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A file that is missing or cannot be opened gives an empty array, so hashing it still works.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each private slot is a test function that QTest runs. A slot ending in _data supplies the rows
// for the slot of the same name without the suffix.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndNames();
    void startUpMessages_data();
    void startUpMessages();
    void startUpFillsListsAndNeverWrites();
    void moduleSwitchingKeepsState();
    void hoverColours();
    void wheelMovesFocusedGridOneRow();
    void scrollBoxClickAndWheel();
    void wheelGoesToTheFocusedControl();
    void gridCellsAreSingleLinesWithTooltips();
    void treesHotTrackAndShowCutCaptions();
    void tabsAreColouredAndHotTracked();
    void buttonFacesRestSkyBlue();
    void chineseOnlyKeyFilter_data();
    void chineseOnlyKeyFilter();
    void helpOpensOnlyWhenPresent();
};

// Needs no database: it checks only construction-time layout, captions and names.
void TestMainWindow::layoutAndNames()
{
    auto fixture = FixtureDatabase::withoutFile();
    TMainApp w;
    QCOMPARE(w.size(), QSize(748, 465));
    // Equal minimum and maximum sizes mean the window cannot be resized.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    const QStringList captions{"Alphabet", "Word", "Dialog", "Dictionary", "Appendix", "Help"};
    for (int i = 0; i < 6; ++i) {
        auto* b = child<QPushButton>(w, QString("RzButton%1").arg(i + 1));
        QCOMPARE(b->text(), captions[i]);
        QCOMPARE(b->geometry().size(), QSize(75, 28));
        // The buttons step 80 pixels from x = 8, and each is 75 pixels wide, which leaves 5-pixel
        // gaps. For example, the sixth button is at (408, 8).
        QCOMPARE(b->mapTo(&w, QPoint(0, 0)), QPoint(8 + 80 * i, 8));
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
        // With NoFocus, clicking a module button leaves keyboard focus on whatever control had it.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
        QVERIFY(!b->toolTip().isEmpty());
    }
    // Stacking: Panel6, Panel2, Panel3, Panel4, Panel5, each later one in front.
    const QObjectList kids = w.children();
    QList<qsizetype> order;
    for (const char* p : {"Panel6", "Panel2", "Panel3", "Panel4", "Panel5"})
        order.append(kids.indexOf(child<QFrame>(w, p)));
    QVERIFY(std::is_sorted(order.begin(), order.end()));
    QCOMPARE(child<QTabWidget>(w, "RzPageControl1")->tabText(2), QStringLiteral("Chinese Characters Writting Demo"));
    QCOMPARE(child<QTabWidget>(w, "RzPageControl3")->tabText(1), QStringLiteral("English - Chinese Dictionary"));
    QCOMPARE(child<QTabWidget>(w, "RzPageControl2")->tabText(0), QStringLiteral("Daily Words"));
    for (const char* name : {"TntImage1", "TntImage2", "TntImage5", "TntImage6", "TntImage7", "TntImage8"})
        QCOMPARE(child<Picture>(w, name)->size(), QSize(250, 250));
    for (const char* name : {"TntImage2", "TntImage6", "TntImage8"})
        QVERIFY(child<Picture>(w, name)->isHidden());
    auto* alphabet = child<QTreeWidget>(w, "TntTreeView2");
    QCOMPARE(alphabet->topLevelItemCount(), 26);
    QCOMPARE(alphabet->topLevelItem(0)->text(0), QStringLiteral("Pinyin"));
    QCOMPARE(alphabet->topLevelItem(24)->text(0), QStringLiteral("Exercise"));
    QCOMPARE(alphabet->topLevelItem(25)->text(0), QStringLiteral("Tone practice"));
    // At start-up no alphabet entry is selected.
    QVERIFY(!alphabet->currentItem());
    QCOMPARE(child<QTreeWidget>(w, "TntTreeView1")->topLevelItem(10)->text(0),
             QStringLiteral("11:Repasting in the restaurant"));
}

// kind picks the fixture built in startUpMessages, messages is the exact list of expected boxes,
// and characters is the row count expected in both character grids.
void TestMainWindow::startUpMessages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("characters");
    // Three identical messages, one per failing start-up query, so both the count and the order
    // are compared.
    const QStringList failures{"Open database error!", "Open database error!", "Open database error!"};
    QTest::newRow("present") << 0 << QStringList{} << 3;
    QTest::newRow("absent") << 1 << QStringList{"Database file is not exites!"} << 0;
    // Not a database, truncated, empty: each start-up query fails with its own message.
    QTest::newRow("not sqlite") << 2 << failures << 0;
    QTest::newRow("truncated") << 3 << failures << 0;
    QTest::newRow("empty") << 4 << failures << 0;
}

void TestMainWindow::startUpMessages()
{
    QFETCH(int, kind);
    QFETCH(QStringList, messages);
    QFETCH(int, characters);
    QByteArray truncated;
    // The full fixture lives only inside this block. Only its first 1000 bytes are kept for the
    // truncated case.
    if (kind == 3) {
        FixtureDatabase full(kRows);
        truncated = fileBytes(full.path()).left(1000); // the header survives, the pages do not
    }
    // Declared before the window, so the fixture outlives it and is destroyed after the window
    // goes out of scope.
    std::unique_ptr<FixtureDatabase> fixture;
    switch (kind) {
    case 0:
        fixture = std::make_unique<FixtureDatabase>(kRows);
        break;
    case 1:
        fixture = FixtureDatabase::withoutFile();
        break;
    case 2:
        // 4096 bytes of 'x', a file of a database's size that is not a database.
        fixture = FixtureDatabase::withBytes(QByteArray(4096, 'x'));
        break;
    case 3:
        fixture = FixtureDatabase::withBytes(truncated);
        break;
    default:
        // Kind 4 and any other value get an empty file.
        fixture = FixtureDatabase::withBytes({});
    }
    // The catcher is made before the window, so messages from both construction and FormShow are
    // recorded.
    MessageCatcher catcher;
    TMainApp w;
    w.FormShow();
    QCOMPARE(catcher.messages, messages);
    QCOMPARE(child<QAbstractItemView>(w, "TntDBGrid2")->model()->rowCount(), characters);
    QCOMPARE(child<QAbstractItemView>(w, "TntDBGrid4")->model()->rowCount(), characters);
    // The grids are drawn in every case.
    QCOMPARE(child<Picture>(w, "TntImage1")->pixel(125, 60), int(clRed));
    QCOMPARE(child<Picture>(w, "TntImage5")->pixel(60, 0), int(clBlack));
    QVERIFY(child<QFrame>(w, "Panel5")->isVisibleTo(&w));
    if (kind == 1)
        QVERIFY(!QFileInfo::exists(fixture->path())); // looking for it never creates it
}

// Fingerprints the file by SHA-256 and modification time before any window exists, so that any
// write during start-up would show up afterwards.
void TestMainWindow::startUpFillsListsAndNeverWrites()
{
    FixtureDatabase fixture(kRows);
    const QByteArray before = QCryptographicHash::hash(fileBytes(fixture.path()), QCryptographicHash::Sha256);
    const QDateTime modified = QFileInfo(fixture.path()).lastModified();
    {
        MessageCatcher catcher;
        TMainApp w;
        w.FormShow();
        QVERIFY(catcher.messages.isEmpty());
        auto* grid = child<QAbstractItemView>(w, "TntDBGrid2");
        QCOMPARE(grid->model()->rowCount(), 3);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("一")); // fewest strokes first
        // Zero edit triggers mean no cell can be opened for editing.
        QVERIFY(!grid->editTriggers());
        auto* sentences = child<QAbstractItemView>(w, "TntDBGrid7");
        QCOMPARE(sentences->model()->rowCount(), 3);
    }
    QCOMPARE(QCryptographicHash::hash(fileBytes(fixture.path()), QCryptographicHash::Sha256), before);
    QCOMPARE(QFileInfo(fixture.path()).lastModified(), modified);
    // SQLite makes these side files for a rollback journal or a write-ahead log. Their absence,
    // together with the unchanged hash and time, points to no write.
    QVERIFY(!QFileInfo::exists(fixture.path() + "-journal"));
    QVERIFY(!QFileInfo::exists(fixture.path() + "-wal"));
}

void TestMainWindow::moduleSwitchingKeepsState()
{
    FixtureDatabase fixture(kRows);
    MessageCatcher catcher;
    TMainApp w;
    w.FormShow();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Listed in button order: clicking button b + 1 must show panels[b] and hide the other four.
    const QStringList panels{"Panel5", "Panel3", "Panel2", "Panel4", "Panel6"};
    auto* word = child<QTabWidget>(w, "RzPageControl1");
    auto* tree = child<QTreeWidget>(w, "TntTreeView2");
    tree->setCurrentItem(tree->topLevelItem(2)); // "B"
    for (int b = 0; b < 5; ++b) {
        QTest::mouseClick(child<QPushButton>(w, QString("RzButton%1").arg(b + 1)), Qt::LeftButton);
        for (int p = 0; p < 5; ++p)
            QCOMPARE(child<QFrame>(w, panels[p])->isVisible(), p == b);
        // While the Word module is shown, its tab control moves to tab 2. The later check proves
        // that this survives switching away and back.
        if (b == 1)
            word->setCurrentIndex(2);
    }
    // Pressing the module already shown changes nothing; what the others showed is still there.
    QTest::mouseClick(child<QPushButton>(w, "RzButton5"), Qt::LeftButton);
    QVERIFY(child<QFrame>(w, "Panel6")->isVisible());
    QTest::mouseClick(child<QPushButton>(w, "RzButton2"), Qt::LeftButton);
    QCOMPARE(word->currentIndex(), 2);
    QTest::mouseClick(child<QPushButton>(w, "RzButton1"), Qt::LeftButton);
    QCOMPARE(tree->currentItem()->text(0), QStringLiteral("B"));
    QVERIFY(child<QWidget>(w, "TntFormwb")->isVisible());
}

// HoverButton colours are checked through color() rather than pixels. Each button is sky blue at
// rest, the caption gradient colour after a mouse move over it, and sky blue again after Leave.
void TestMainWindow::hoverColours()
{
    auto fixture = FixtureDatabase::withoutFile();
    TMainApp w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char* name : {"RzButton1", "RzButton6", "RzButton13", "RzButton14"}) {
        auto* b = child<HoverButton>(w, name);
        QCOMPARE(b->color(), kSkyBlue);
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), b->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(b, &move);
        QCOMPARE(b->color(), kGradientActiveCaption);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(b, &leave);
        QCOMPARE(b->color(), kSkyBlue);
    }
}

void TestMainWindow::wheelMovesFocusedGridOneRow()
{
    FixtureDatabase fixture(kRows);
    MessageCatcher catcher;
    TMainApp w;
    w.FormShow();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(child<QPushButton>(w, "RzButton2"), Qt::LeftButton);
    child<QTabWidget>(w, "RzPageControl1")->setCurrentIndex(2);
    auto* grid = child<QAbstractItemView>(w, "TntDBGrid2");
    auto* other = child<QAbstractItemView>(w, "TntDBGrid4");
    // After FormShow the grid starts on row 0.
    QCOMPARE(grid->currentIndex().row(), 0);

    // Unfocused grid: the wheel does not move its row.
    w.setFocus();
    wheel(grid->viewport(), -120);
    QCOMPARE(grid->currentIndex().row(), 0);

    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    wheel(grid->viewport(), -120); // towards the learner: down one
    QCOMPARE(grid->currentIndex().row(), 1);
    wheel(grid->viewport(), -360); // a big delta is still one row
    QCOMPARE(grid->currentIndex().row(), 2);
    wheel(grid->viewport(), -120); // no move past the last row
    QCOMPARE(grid->currentIndex().row(), 2);
    // Three rows put the last index at 2, which is why the third wheel left the row at 2.
    QCOMPARE(grid->model()->rowCount(), 3);
    wheel(grid->viewport(), 120); // away: up one
    QCOMPARE(grid->currentIndex().row(), 1);
    // A wheel over another widget still moves the focused grid only.
    wheel(other->viewport(), -120);
    // From row 1 the grid moves to 2 even though the pointer was over other, and other keeps row
    // 0.
    QCOMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(other->currentIndex().row(), 0);
}

// The box content is made 2000 pixels tall so there is room to scroll. A click focuses the box.
void TestMainWindow::scrollBoxClickAndWheel()
{
    auto fixture = FixtureDatabase::withoutFile();
    TMainApp w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(child<QPushButton>(w, "RzButton2"), Qt::LeftButton);
    auto* box = child<QScrollArea>(w, "TntScrollBox1");
    box->widget()->resize(200, 2000);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(box->hasFocus());
    const int start = box->verticalScrollBar()->value();
    wheel(box->viewport(), -120);
    // One notch down adds exactly 5 to the scroll bar. Down then up gives start + 10 and then
    // start + 5 again.
    QCOMPARE(box->verticalScrollBar()->value(), start + 5);
    wheel(box->viewport(), -120);
    wheel(box->viewport(), 120);
    QCOMPARE(box->verticalScrollBar()->value(), start + 5);
}

void TestMainWindow::chineseOnlyKeyFilter_data()
{
    // The same filter is expected on both edits.
    QTest::addColumn<QString>("edit");
    QTest::newRow("writing demo") << "TntEdit1";
    QTest::newRow("dictionary") << "TntEdit2";
}

void TestMainWindow::chineseOnlyKeyFilter()
{
    QFETCH(QString, edit);
    auto fixture = FixtureDatabase::withoutFile();
    MessageCatcher catcher;
    TMainApp w;
    w.show();
    auto* box = child<QLineEdit>(w, edit);
    // Letters and digits are all rejected, so the text stays empty.
    QTest::keyClicks(box, "a5Z");
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, ',');
    QCOMPARE(box->text(), QStringLiteral(","));
    // Composed text arrives as an input-method commit rather than as key presses. The test expects
    // 中 to be accepted, and Backspace to still delete it.
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(box, &ime);
    QCOMPARE(box->text(), QStringLiteral(",中"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral(","));
}

// The injected opener records paths instead of launching a viewer. The first click happens while
// fixture->dir() has no help.chm, so nothing must be recorded.
void TestMainWindow::helpOpensOnlyWhenPresent()
{
    auto fixture = FixtureDatabase::withoutFile();
    TMainApp w;
    QStringList opened;
    w.setHelpOpener([&](const QString& path) { opened.append(path); });
    QTest::mouseClick(child<QPushButton>(w, "RzButton6"), Qt::LeftButton);
    QVERIFY(opened.isEmpty());
    // An empty file is enough: the second click must pass one path ending in help.chm to the
    // opener.
    QFile help(QDir(fixture->dir()).filePath("help.chm"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    QTest::mouseClick(child<QPushButton>(w, "RzButton6"), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().endsWith("help.chm"));
}

void TestMainWindow::wheelGoesToTheFocusedControl()
{
    FixtureDatabase fixture(kRows + dailyWords());
    MessageCatcher catcher;
    TMainApp w;
    w.FormShow();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(child<QPushButton>(w, "RzButton5"), Qt::LeftButton);
    auto* tree = child<QTreeWidget>(w, "TntTreeView3");
    auto* grid = child<QAbstractItemView>(w, "TntDBGrid6");
    // Clicking topic 0 both selects it, which fills the grid with the 60 daily words, and focuses
    // the tree.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(0)).center());
    QTRY_VERIFY(tree->hasFocus());
    QCOMPARE(grid->model()->rowCount(), 60);
    // A maximum above 10 ensures the grid could scroll, so a value still at 0 later means the
    // wheel was ignored.
    QVERIFY(grid->verticalScrollBar()->maximum() > 10);

    // Over the unfocused grid the wheel moves neither its rows nor its view.
    wheel(grid->viewport(), -120);
    wheel(grid->viewport(), -360);
    QCOMPARE(grid->verticalScrollBar()->value(), 0);
    QCOMPARE(grid->currentIndex().row(), 0);

    // Once focused, the grid moves one row per wheel event wherever the pointer is.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    QTRY_VERIFY(grid->hasFocus());
    wheel(tree->viewport(), -120);
    QCOMPARE(grid->currentIndex().row(), 1);

    // A clicked scroll box scrolls with the pointer over the practice picture beside it.
    QTest::mouseClick(child<QPushButton>(w, "RzButton2"), Qt::LeftButton);
    child<QTabWidget>(w, "RzPageControl1")->setCurrentIndex(0);
    auto* box = child<QScrollArea>(w, "TntScrollBox1");
    box->widget()->resize(200, 2000);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QTRY_VERIFY(box->hasFocus());
    const int start = box->verticalScrollBar()->value();
    auto* picture = child<QWidget>(w, "TntImage5");
    // The picture is not inside the box, so the scrolling below comes from the wheel being passed
    // to the focused box, not from the event bubbling up to it.
    QVERIFY(picture->isVisible() && !box->isAncestorOf(picture));
    wheel(picture, -120);
    // One notch down gives start + 5, and one notch up returns to start.
    QCOMPARE(box->verticalScrollBar()->value(), start + 5);
    wheel(picture, 120);
    QCOMPARE(box->verticalScrollBar()->value(), start);
}

void TestMainWindow::gridCellsAreSingleLinesWithTooltips()
{
    FixtureDatabase fixture(kRows + dailyWords());
    MessageCatcher catcher;
    TMainApp w;
    w.FormShow();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(child<QPushButton>(w, "RzButton5"), Qt::LeftButton);
    auto* tree = child<QTreeWidget>(w, "TntTreeView3");
    tree->setCurrentItem(tree->topLevelItem(0));
    auto* grid = child<QTableView>(w, "TntDBGrid6");
    QCOMPARE(grid->model()->rowCount(), 60);

    // The long meaning stays on one line of its 22-pixel row, cut at the column's edge.
    const int english = grid->model()->columnCount() - 1;
    const QRect cell = grid->visualRect(grid->model()->index(1, english));
    QCOMPARE(grid->rowHeight(1), 22);
    const QImage image = grid->viewport()->grab(cell).toImage();
    // Finds the bounding box of dark pixels, with gray below 110 counted as ink. With no ink, top
    // stays at the height and bottom and right stay at -1, which fails the right-edge check for
    // any cell wider than 29 pixels.
    int top = image.height(), bottom = -1, right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 110) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
    // Ink less than 16 pixels tall means one line of text, since a wrapped second line would
    // exceed it.
    QVERIFY2(bottom - top < 16, qPrintable(QStringLiteral("ink from %1 to %2").arg(top).arg(bottom)));
    // bottom below height - 1 means the ink ends above the cell's last pixel row, so the glyphs
    // are not cut off at the bottom.
    QVERIFY2(top >= 0 && bottom < image.height() - 1, qPrintable(QStringLiteral("ink from %1 to %2 of %3").arg(top).arg(bottom).arg(image.height()))); // not clipped
    QVERIFY(right > image.width() - 30);              // runs to the edge, where "…" stands
    // Chinese inside the English does not move the line off the row's baseline: "abbr" sits where
    // "word" does in the next row.
    auto baseline = [&](int row) {
        const QImage start = grid->viewport()->grab(grid->visualRect(grid->model()->index(row, english))).toImage();
        int last = -1;
        for (int y = 0; y < start.height(); ++y)
            for (int x = 0; x < 28; ++x)
                if (qGray(start.pixel(x, y)) < 110)
                    last = y;
        return last;
    };
    QCOMPARE(baseline(1), baseline(2));

    // Every grid shows the whole row as a tooltip.
    const QString tip = tooltipAt(grid->viewport(), cell.center());
    // Either the HTML-escaped or the plain apostrophe is accepted, since the tooltip text may be
    // escaped.
    QVERIFY2(tip.contains(QStringLiteral("the party&#x27;s highest body between its congresses")) ||
                 tip.contains(QStringLiteral("the party's highest body between its congresses")),
             qPrintable(tip));
    // '中1' comes from another column of the same row, which shows that the tip covers the whole
    // row and not just the cell.
    QVERIFY(tip.contains(QStringLiteral("中1")));
    for (const char* name : {"TntDBGrid2", "TntDBGrid3", "TntDBGrid4", "TntDBGrid5", "TntDBGrid7", "TntDBGrid8"}) {
        auto* other = child<QTableView>(w, QString::fromLatin1(name));
        QVERIFY(!other->wordWrap());
        QCOMPARE(other->textElideMode(), Qt::ElideRight);
    }
    auto* sentences = child<QTableView>(w, "TntDBGrid7");
    // Module 5, tab 1 shows the sentences grid. Its row 0 tooltip is expected to include
    // "Goodbye", one of the kRows sentences.
    QTest::mouseClick(child<QPushButton>(w, "RzButton5"), Qt::LeftButton);
    child<QTabWidget>(w, "RzPageControl2")->setCurrentIndex(1);
    QTRY_VERIFY(sentences->isVisible());
    QVERIFY(tooltipAt(sentences->viewport(), sentences->visualRect(sentences->model()->index(0, 1)).center())
                .contains(QStringLiteral("Goodbye")));
}

void TestMainWindow::treesHotTrackAndShowCutCaptions()
{
    auto fixture = FixtureDatabase::withoutFile();
    MessageCatcher catcher;
    TMainApp w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(child<QPushButton>(w, "RzButton3"), Qt::LeftButton);
    auto* tree = child<QTreeWidget>(w, "TntTreeView1");
    // Pixels are sampled one in from each item's top-left corner, where no caption text is drawn.
    const QRect third = tree->visualItemRect(tree->topLevelItem(2));
    const QRect fourth = tree->visualItemRect(tree->topLevelItem(3));
    QTest::mouseMove(tree->viewport(), third.center());
    // The hovered third item fills with kHotTrackFill while the fourth stays white. Moving to the
    // fourth must clear the third, and the repaint is awaited with QTRY.
    QTRY_COMPARE(tree->viewport()->grab().toImage().pixelColor(third.left() + 1, third.top() + 1), kHotTrackFill);
    QCOMPARE(tree->viewport()->grab().toImage().pixelColor(fourth.left() + 1, fourth.top() + 1), QColor(Qt::white));
    QTest::mouseMove(tree->viewport(), fourth.center());
    QTRY_COMPARE(tree->viewport()->grab().toImage().pixelColor(third.left() + 1, third.top() + 1), QColor(Qt::white));

    // A caption cut short shows whole as a tooltip; one that fits shows none.
    QCOMPARE(tooltipAt(tree->viewport(), third.center()), QStringLiteral("3:Appeal,acknowledgement,apology,blessing"));
    QCOMPARE(tooltipAt(tree->viewport(), fourth.center()), QString());
    QTest::mouseClick(child<QPushButton>(w, "RzButton5"), Qt::LeftButton);
    auto* topics = child<QTreeWidget>(w, "TntTreeView3");
    QCOMPARE(tooltipAt(topics->viewport(), topics->visualItemRect(topics->topLevelItem(1)).center()),
             QStringLiteral("Names of Companies/Departments"));
}

void TestMainWindow::tabsAreColouredAndHotTracked()
{
    auto fixture = FixtureDatabase::withoutFile();
    MessageCatcher catcher;
    TMainApp w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const char* name : {"RzPageControl1", "RzPageControl2", "RzPageControl3"}) {
        auto* control = child<QTabWidget>(w, QString::fromLatin1(name));
        // Clicks the module button whose panel holds this tab control: 1 is on button 2, 2 on
        // button 5, 3 on button 4.
        QTest::mouseClick(child<QPushButton>(w, name == QByteArray("RzPageControl1") ? "RzButton2"
                                                 : name == QByteArray("RzPageControl2") ? "RzButton5"
                                                                                         : "RzButton4"),
                          Qt::LeftButton);
        QTabBar* bar = control->tabBar();
        QCOMPARE(bar->tabRect(0).height(), 22);
        const QRect first = bar->tabRect(0);
        const QRect second = bar->tabRect(1);
        QImage image = bar->grab().toImage();
        // Coloured tabs: each tab's face has its own colour.
        QVERIFY(image.pixelColor(first.left() + 4, first.bottom() - 3) != image.pixelColor(second.left() + 4, second.bottom() - 3));
        QVERIFY(image.pixelColor(second.center().x(), second.top() + 4) != QColor(0, 128, 0));
        // The tab under the mouse gets a green bar, and loses it when the mouse goes.
        QTest::mouseMove(bar, second.center());
        // The bar 4 pixels below the second tab's top turns green (0, 128, 0) under the mouse.
        // After a synchronous Leave it must be gone without waiting.
        QTRY_VERIFY(bar->grab().toImage().pixelColor(second.center().x(), second.top() + 4) == QColor(0, 128, 0));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(bar, &leave);
        QVERIFY(bar->grab().toImage().pixelColor(second.center().x(), second.top() + 4) != QColor(0, 128, 0));
    }
    // A caption cut short shows whole as a tooltip.
    PageControl narrow(QStringLiteral("narrow"), nullptr);
    narrow.resize(220, 100);
    narrow.addTab(new QWidget, QStringLiteral("Chinese Characters Components"));
    narrow.addTab(new QWidget, QStringLiteral("Chinese Characters Writting Demo"));
    narrow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&narrow));
    QTabBar* bar = narrow.tabBar();
    QVERIFY(bar->tabRect(1).right() < 220);
    QCOMPARE(tooltipAt(bar, bar->tabRect(1).center()), QStringLiteral("Chinese Characters Writting Demo"));
    QTabBar* wide = child<QTabWidget>(w, "RzPageControl3")->tabBar();
    // The first tab of RzPageControl3 fits, so it shows no tooltip.
    QCOMPARE(tooltipAt(wide, wide->tabRect(0).center()), QString());
}

void TestMainWindow::buttonFacesRestSkyBlue()
{
    auto fixture = FixtureDatabase::withoutFile();
    MessageCatcher catcher;
    TMainApp w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int i = 1; i <= 6; ++i) {
        auto* button = child<QPushButton>(w, QStringLiteral("RzButton%1").arg(i));
        const QImage face = button->grab().toImage();
        // Beside the caption, top and bottom of the face: one flat colour.
        for (QPoint at : {QPoint(4, 4), QPoint(4, face.height() - 5), QPoint(face.width() / 2, 3),
                          QPoint(face.width() / 2, face.height() - 4)})
            QCOMPARE(face.pixelColor(at), kSkyBlue);
    }
    auto* button = child<HoverButton>(w, "RzButton1");
    QTest::mouseMove(button, QPoint(10, 10));
    // Hover turns the face to the gradient caption colour. The repaint comes later, hence QTRY.
    QTRY_COMPARE(button->grab().toImage().pixelColor(4, 4), kGradientActiveCaption);
}

// QTEST_MAIN creates the application and runs every test slot. The moc include is needed because
// the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
