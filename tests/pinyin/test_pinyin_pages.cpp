/*
 * Builds the pinyin pages through createPinyinPage under a recording clip backend, then checks
 * what they lay out, play and offer in menus. Small helpers create a page by object name, find a
 * ClickLabel by its text, and extract the played clips from the backend's event list in order. The
 * tests cover the one-to-one mapping of syllable labels onto word clips, label placement, and the
 * clip sequence and PlayEnabled value after a click. They also cover how one page's click cuts off
 * or yields to another page's list, the per-page spell option, and remarks and scroll boxes. Each
 * test sets up its own scoped backend and sets the shared PlayEnabled flag itself where the result
 * depends on it.
 */
#include "pinyin/alphabet_table.h"
#include "pinyin/pinyin_pages.h"
#include "pinyin/syllable_page.h"
#include "services/colours.h"
#include "services/procedures.h"
#include "shell/click_label.h"
#include "shell/widgets.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

using namespace zixue;
using namespace zixue::pinyin;
using namespace zixue::test;

namespace {

// 23 letters; i, u and v have no syllable page, and each page is named TntFormw followed by one of
// these letters.
const QString kLetters = QStringLiteral("abcdefghjklmnopqrstwxyz");

// An unknown name stops the whole run via qFatal, so callers never receive a null page. The caller
// owns the returned widget.
std::unique_ptr<QWidget> makePage(const QString& name)
{
    std::unique_ptr<QWidget> page(createPinyinPage(name));
    if (!page)
        qFatal("no page %s", qPrintable(name));
    return page;
}

std::unique_ptr<QWidget> syllablePage(QChar letter) { return makePage(QStringLiteral("TntFormw") + letter); }

// Returns the first ClickLabel anywhere below the page whose text matches exactly. qFatal never
// returns, so the trailing nullptr is only there to satisfy the compiler.
ClickLabel* labelWithText(QWidget& page, const QString& text)
{
    for (ClickLabel* label : page.findChildren<ClickLabel*>())
        if (label->text() == text)
            return label;
    qFatal("no label %s on %s", qPrintable(text), qPrintable(page.objectName()));
    return nullptr;
}

// The word and pinyin clips a backend was asked to play, as "word/p0024", "pinyin/b".
QStringList played(const RecordingClipBackend& backend)
{
    QStringList out;
    // Order is kept and other event kinds are dropped, so tests can compare whole play sequences.
    for (const QString& e : backend.events)
        if (e.startsWith(QLatin1String("play:")))
            out.append(e.mid(5));
    return out;
}

// Looks up the marked form in the inventory, giving for example word/p0024. An unknown syllable
// yields an empty string, so a comparison fails instead of dereferencing null.
QString wordClip(const QString& marked)
{
    const ToneSyllable* s = SyllableInventory::instance().byMarked(marked);
    return s ? QStringLiteral("word/") + s->clip : QString();
}

// Sends a mouse-reason context menu event at the widget's centre synchronously, with the matching
// global position.
void rightClick(QWidget* target)
{
    const QPoint pos = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestPinyinPages : public QObject
{
    Q_OBJECT
private slots:
    void everyClipOnceAcrossTheSyllablePages();
    void layoutFollowsTheInventory();
    void playing_data();
    void playing();
    void interruptedListStopsOrCarriesOn_data();
    void interruptedListStopsOrCarriesOn();
    void spellOptionPerPage_data();
    void spellOptionPerPage();
    void popupMenuAttachment();
    void remarksAndScrollBoxes();
    void alphabetPage_data();
    void alphabetPage();
};

// Clicks every label on all 23 pages. Each click must play exactly one word clip, and that clip
// must be the one the inventory gives for the label's text.
void TestPinyinPages::everyClipOnceAcrossTheSyllablePages()
{
    ScopedRecordingBackend backend;
    backend->defaultLength = 0;
    MessageCatcher catcher;
    QStringList clips;
    int labels = 0;
    for (QChar letter : kLetters) {
        auto page = syllablePage(letter);
        QCOMPARE(page->objectName(), QStringLiteral("TntFormw") + letter);
        QCOMPARE(page->size(), QSize(603, 414));
        QVERIFY(page->isHidden());
        for (ClickLabel* label : page->findChildren<ClickLabel*>()) {
            ++labels;
            backend->events.clear();
            QTest::mouseClick(label, Qt::LeftButton);
            const QStringList words = played(*backend).filter(QStringLiteral("word/"));
            QCOMPARE(words.size(), 1);
            QCOMPARE(words.first(), wordClip(label->text()));
            clips.append(words.first());
        }
    }
    // 1210 clicks giving 1210 distinct clips that include word/p0001 to word/p1210 means labels
    // and word clips match one to one. The padded arg turns 24 into p0024.
    QCOMPARE(labels, 1210);
    const QSet<QString> distinct(clips.begin(), clips.end());
    QCOMPARE(distinct.size(), 1210);
    for (int n = 1; n <= 1210; ++n)
        QVERIFY(distinct.contains(QStringLiteral("word/p%1").arg(n, 4, 10, QLatin1Char('0'))));
    // Nothing may reach the catcher during all those clicks.
    QVERIFY(catcher.messages.isEmpty());
}

// Columns step 97 pixels from x=17 (17, 114, 211, 308, 405), and rows step 40 from y=8. The 13th
// row therefore sits at 8+40×12 = 488.
void TestPinyinPages::layoutFollowsTheInventory()
{
    // Page b, first row: ba 12340; row "bin 14" packs its two tones into the first two columns.
    auto page = syllablePage(QLatin1Char('b'));
    const QStringList first{"bā", "bá", "bǎ", "bà", "ba"};
    const int xs[] = {17, 114, 211, 308, 405};
    for (int i = 0; i < 5; ++i) {
        const QWidget* label = labelWithText(*page, first[i]);
        QCOMPARE(label->pos(), QPoint(xs[i], 8));
        QCOMPARE(label->font().bold(), true);
        QCOMPARE(label->font().pixelSize(), 24);
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    }
    const QWidget* bin1 = labelWithText(*page, QStringLiteral("bīn"));
    const QWidget* bin4 = labelWithText(*page, QStringLiteral("bìn"));
    QCOMPARE(bin1->x(), 17);
    QCOMPARE(bin4->x(), 114);
    QCOMPARE(bin1->y(), bin4->y());
    QCOMPARE(bin1->y(), 8 + 40 * 12); // the 13th row of page b
    const QWidget* ba = labelWithText(*page, QStringLiteral("bā"));
    // Syllable text is drawn in kActiveCaption.
    QCOMPARE(ba->palette().color(ba->foregroundRole()), kActiveCaption);
    // Page c also holds the ch syllables, in the inventory's row order.
    auto c = syllablePage(QLatin1Char('c'));
    // ch rows fall between c's first row (cā) and the cuò row, so page c is not split into
    // separate c and ch blocks.
    QVERIFY(labelWithText(*c, QStringLiteral("chuāng"))->y() > labelWithText(*c, QStringLiteral("cā"))->y());
    QVERIFY(labelWithText(*c, QStringLiteral("cuò"))->y() > labelWithText(*c, QStringLiteral("chuāng"))->y());
}

void TestPinyinPages::playing_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("syllable");
    QTest::addColumn<bool>("spellOption");
    QTest::addColumn<QStringList>("clips");
    QTest::addColumn<int>("flagAfter");
    // The expected sequence is the pinyin clips in spelling order followed by the word clip. flag
    // is the PlayEnabled value the click must leave behind.
    auto row = [](const char* name, char letter, const char* syllable, bool option, QStringList pinyin, int flag) {
        QStringList clips;
        for (const QString& p : pinyin)
            clips.append(QStringLiteral("pinyin/") + p);
        clips.append(wordClip(QString::fromUtf8(syllable)));
        QTest::newRow(name) << QChar(QLatin1Char(letter)) << QString::fromUtf8(syllable) << option << clips << flag;
    };
    row("qiā spelled", 'q', "qiā", true, {"q", "i", "a"}, 0);
    row("xué spelled", 'x', "xué", true, {"x", "u1e"}, 0);
    row("juǎn spelled", 'j', "juǎn", true, {"j", "u1", "an"}, 0);
    row("zhuàng spelled", 'z', "zhuàng", true, {"zh", "u", "ang"}, 0);
    // yuán is spelled without a y piece (u1, an), while yī, yù and wǔ have no spelling and play
    // only their word even with the option on.
    row("yuán spelled", 'y', "yuán", true, {"u1", "an"}, 0);
    row("lǜ spelled", 'l', "lǜ", true, {"l", "u1"}, 0);
    row("dōu spelled on d", 'd', "dōu", true, {"d", "ou"}, 0);
    row("bā option off", 'b', "bā", false, {}, 0);
    row("gù option off", 'g', "gù", false, {}, 0);
    row("yī no spelling", 'y', "yī", true, {}, 0);
    row("yù no spelling", 'y', "yù", true, {}, 0);
    row("wǔ no spelling", 'w', "wǔ", true, {}, 0);
    // Only the a, e and o pages leave the flag at 1. On page o, ō plays just its word even though
    // the option is on.
    row("ā page a", 'a', "ā", false, {}, 1);
    row("ēn page e", 'e', "ēn", false, {}, 1);
    row("ōu page o", 'o', "ōu", true, {}, 1);
}

void TestPinyinPages::playing()
{
    QFETCH(QChar, letter);
    QFETCH(QString, syllable);
    QFETCH(bool, spellOption);
    QFETCH(QStringList, clips);
    QFETCH(int, flagAfter);
    ScopedRecordingBackend backend;
    backend->defaultLength = 0;
    auto widget = syllablePage(letter);
    auto* page = qobject_cast<SyllablePage*>(widget.get());
    QVERIFY(page);
    // Pages start with their own option. When it differs, the first popup item is toggled, and
    // checking that it is enabled guarantees the trigger takes effect.
    if (page->spellOption() != spellOption) {
        QVERIFY(page->popupMenu()->actions().first()->isEnabled());
        page->popupMenu()->actions().first()->trigger();
    }
    QCOMPARE(page->spellOption(), spellOption);
    PlayEnabled = 0; // every handler raises the flag itself
    QTest::mouseClick(labelWithText(*page, syllable), Qt::LeftButton);
    QCOMPARE(played(*backend), clips);
    // Every file the backend opened must be a .wma file under sound/word or sound/pinyin.
    for (const QString& path : backend->opened)
        QVERIFY2(path.endsWith(QLatin1String(".wma")) && (path.contains(QLatin1String("/sound/word/")) ||
                                                          path.contains(QLatin1String("/sound/pinyin/"))),
                 qPrintable(path));
    QCOMPARE(int(PlayEnabled), flagAfter);
}

// A click on page c spells its own list and lowers the flag, so b's list stops. Pages a and o play
// only their word and leave the flag raised, so b's list resumes.
void TestPinyinPages::interruptedListStopsOrCarriesOn_data()
{
    QTest::addColumn<QChar>("interruptingPage");
    QTest::addColumn<QString>("interrupting");
    QTest::addColumn<QStringList>("spelling");
    QTest::addColumn<bool>("carriesOn");
    QTest::newRow("syllable page lowers the flag") << QChar(u'c') << QStringLiteral("cā")
                                                   << QStringList{"pinyin/c", "pinyin/a"} << false;
    QTest::newRow("page a leaves it raised") << QChar(u'a') << QStringLiteral("ā") << QStringList{} << true;
    QTest::newRow("page o leaves it raised") << QChar(u'o') << QStringLiteral("ō") << QStringList{} << true;
}

void TestPinyinPages::interruptedListStopsOrCarriesOn()
{
    QFETCH(QChar, interruptingPage);
    QFETCH(QString, interrupting);
    QFETCH(QStringList, spelling);
    QFETCH(bool, carriesOn);
    ScopedRecordingBackend backend;
    backend->defaultLength = 0;
    // pinyin/b lasts 200 while the timer fires at 50, so the interrupting click lands while b is
    // still sounding. Every other clip has length 0.
    backend->lengths.insert(QStringLiteral("pinyin/b"), 200);
    auto b = syllablePage(QLatin1Char('b'));
    auto other = syllablePage(interruptingPage);
    // While "b" of b;a sounds, the learner clicks a syllable of another page.
    QTimer::singleShot(50, other.get(), [&] { QTest::mouseClick(labelWithText(*other, interrupting), Qt::LeftButton); });
    QTest::mouseClick(labelWithText(*b, QStringLiteral("bā")), Qt::LeftButton);
    // Traced expectations: for c the result is pinyin/b, pinyin/c, pinyin/a, word/cā. For a it is
    // pinyin/b, word/ā, then pinyin/a, word/bā.
    QStringList expected = QStringList{QStringLiteral("pinyin/b")} + spelling + QStringList{wordClip(interrupting)};
    if (carriesOn)
        expected << QStringLiteral("pinyin/a") << wordClip(QStringLiteral("bā"));
    QCOMPARE(played(*backend), expected);
    // Whether b's list stops or finishes, the flag ends at 0.
    QCOMPARE(int(PlayEnabled), 0);
}

void TestPinyinPages::spellOptionPerPage_data()
{
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checkBox");
    // Fifteen pages use PoP1 with no check box, and c, f, g and h also have the hidden check box.
    // Page d names its item process1. On pages a and e the item is unchecked and disabled, and on
    // page o it is checked, disabled and the menu's default action.
    for (QChar l : QStringLiteral("bjklmnpqrstwxyz"))
        QTest::newRow(qPrintable(QString(l))) << l << "PoP1" << true << true << false;
    for (QChar l : QStringLiteral("cfgh"))
        QTest::newRow(qPrintable(QString(l))) << l << "PoP1" << true << true << true;
    QTest::newRow("d") << QChar(u'd') << "process1" << true << true << true;
    QTest::newRow("a") << QChar(u'a') << "PoP1" << false << false << false;
    QTest::newRow("e") << QChar(u'e') << "PoP1" << false << false << false;
    QTest::newRow("o") << QChar(u'o') << "PoP1" << true << false << false;
}

void TestPinyinPages::spellOptionPerPage()
{
    QFETCH(QChar, letter);
    QFETCH(QString, item);
    QFETCH(bool, checked);
    QFETCH(bool, enabled);
    QFETCH(bool, checkBox);
    auto widget = syllablePage(letter);
    auto* page = qobject_cast<SyllablePage*>(widget.get());
    auto* menu = page->findChild<QMenu*>(QStringLiteral("TntPopupMenu1"));
    QVERIFY(menu);
    // The spelling item first; the tone practice item after a separator.
    QCOMPARE(menu->actions().size(), 3);
    QCOMPARE(menu->actions().last()->text(), QStringLiteral("Tone practice"));
    QAction* action = menu->actions().first();
    QCOMPARE(action->objectName(), item);
    QCOMPARE(action->text(), QStringLiteral("PoP"));
    QCOMPARE(action->isChecked(), checked);
    QCOMPARE(action->isEnabled(), enabled);
    QCOMPARE(menu->defaultAction() == action, letter == u'o');
    auto* box = page->findChild<QCheckBox*>(QStringLiteral("TntCheckBox1"));
    QCOMPARE(box != nullptr, checkBox);
    if (box) {
        QVERIFY(box->isHidden());
        QCOMPARE(box->text(), QStringLiteral("PoP"));
        QVERIFY(box->isChecked());
    }
    // Flipping twice, the check box in step; another page keeps its own option.
    auto neighbour = syllablePage(letter == u'b' ? u'p' : u'b');
    // On enabled pages the option goes false and then true again, while disabled pages keep their
    // starting value. The neighbour page (p when testing b, otherwise b) stays true throughout, so
    // the option is held per page.
    for (bool expected : {false, true}) {
        action->trigger(); // a disabled item ignores the trigger
        QCOMPARE(page->spellOption(), enabled ? expected : checked);
        if (box)
            QCOMPARE(box->isChecked(), page->spellOption());
        QVERIFY(qobject_cast<SyllablePage*>(neighbour.get())->spellOption());
    }
}

void TestPinyinPages::popupMenuAttachment()
{
    // Page b: the menu belongs to the scroll box, so a right-click on a syllable reaches it too.
    auto b = syllablePage(QLatin1Char('b'));
    auto* bPage = qobject_cast<SyllablePage*>(b.get());
    b->show();
    rightClick(labelWithText(*b, QStringLiteral("bā")));
    // QTRY_VERIFY keeps processing events until the menu shows, and the menu is closed before the
    // next step.
    QTRY_VERIFY(bPage->popupMenu()->isVisible());
    bPage->popupMenu()->close();
    // Page b leaves its own policy at the default. Only the scroll box asks for a custom menu.
    QCOMPARE(b->contextMenuPolicy(), Qt::DefaultContextMenu);
    QCOMPARE(bPage->scrollBox()->contextMenuPolicy(), Qt::CustomContextMenu);
    // Page d: the page itself holds it; a right-click anywhere on the page opens it.
    auto d = syllablePage(QLatin1Char('d'));
    auto* dPage = qobject_cast<SyllablePage*>(d.get());
    d->show();
    QCOMPARE(d->contextMenuPolicy(), Qt::CustomContextMenu);
    rightClick(labelWithText(*d, QStringLiteral("dá")));
    QTRY_VERIFY(dPage->popupMenu()->isVisible());
    dPage->popupMenu()->close();
    // A right-click on the empty viewport also reaches page d's menu.
    rightClick(dPage->scrollBox()->viewport());
    QTRY_VERIFY(dPage->popupMenu()->isVisible());
    dPage->popupMenu()->close();
}

void TestPinyinPages::remarksAndScrollBoxes()
{
    for (QChar letter : kLetters) {
        auto page = syllablePage(letter);
        // Pages a to h use TntScrollBox3 and the rest use TntScrollBox1. Every box sits at the
        // origin, one pixel wider and taller than the 603×414 page.
        const QString boxName = letter <= u'h' ? QStringLiteral("TntScrollBox3") : QStringLiteral("TntScrollBox1");
        auto* box = page->findChild<QScrollArea*>(boxName);
        QVERIFY2(box, qPrintable(page->objectName()));
        QCOMPARE(box->geometry(), QRect(0, 0, 604, 415));
        // Remarks: fuchsia labels under the last row.
        QStringList remarks;
        int lastRow = 0;
        // The last row is the largest y among the clickable labels. Fuchsia labels count as
        // remarks, and every non-clickable label must lie below that row.
        for (QLabel* label : box->widget()->findChildren<QLabel*>()) {
            if (qobject_cast<ClickLabel*>(label))
                lastRow = std::max(lastRow, label->y());
            else if (label->palette().color(label->foregroundRole()) == toQColor(clFuchsia))
                remarks.append(label->text());
        }
        for (QLabel* label : box->widget()->findChildren<QLabel*>())
            if (!qobject_cast<ClickLabel*>(label))
                QVERIFY(label->y() > lastRow);
        // j, q and x each have one remark with their own letter filled in, y has two remarks, and
        // all other pages have none.
        if (letter == u'j' || letter == u'q' || letter == u'x') {
            QCOMPARE(remarks, QStringList{QStringLiteral("When '%1' spell with 'ü', 'ü' turns to be 'u',but "
                                                         "pronunciation isn't changed")
                                              .arg(letter)});
        } else if (letter == u'y') {
            QCOMPARE(remarks.size(), 2);
            QVERIFY(remarks.first().contains(QStringLiteral("with no shengmu ahead change into")));
            QVERIFY(remarks.last().contains(QStringLiteral("yuan")));
        } else {
            QVERIFY2(remarks.isEmpty(), qPrintable(page->objectName()));
        }
        // Pages with handlers: a click gives the box the focus and a wheel notch moves it 5 pixels.
        const bool handlers = !QStringLiteral("aeow").contains(letter);
        QCOMPARE(qobject_cast<ScrollBox*>(box) != nullptr, handlers);
        // Only boxes that can scroll more than 10 pixels get the focus and wheel check. A click at
        // (590, 400) inside the viewport gives the box focus, and one notch of −120 moves the bar
        // from 0 to 5.
        if (handlers && box->verticalScrollBar()->maximum() > 10) {
            page->show();
            QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(590, 400));
            QTRY_VERIFY(box->hasFocus());
            const QPoint pos(300, 200);
            QWheelEvent wheel(pos, box->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(box->viewport(), &wheel);
            QCOMPARE(box->verticalScrollBar()->value(), 5);
        }
        if (!handlers)
            QCOMPARE(box->verticalScrollBar()->maximum(), 0); // everything fits
    }
}

void TestPinyinPages::alphabetPage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("clip");
    // These names match the table test's ranges: Aa 578 starts the letters, b 610 starts the
    // initials and a 632 starts the finals.
    QTest::newRow("Aa") << "TntLabel578" << "Aa" << "a";
    QTest::newRow("Vv") << "TntLabel599" << "Vv" << "ui";
    QTest::newRow("Ww") << "TntLabel600" << "Ww" << "u";
    QTest::newRow("Yy") << "TntLabel602" << "Yy" << "i";
    QTest::newRow("Zz") << "TntLabel603" << "Zz" << "z";
    QTest::newRow("b") << "TntLabel610" << "b" << "b";
    QTest::newRow("zh") << "TntLabel624" << "zh" << "zh";
    QTest::newRow("s") << "TntLabel630" << "s" << "s";
    QTest::newRow("a") << "TntLabel632" << "a" << "a";
    QTest::newRow("ü") << "TntLabel637" << "ü" << "u1";
    QTest::newRow("üe") << "TntLabel645" << "üe" << "u1e";
    QTest::newRow("ün") << "TntLabel651" << "ün" << "u1n";
    QTest::newRow("ong") << "TntLabel655" << "ong" << "ong";
}

void TestPinyinPages::alphabetPage()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, clip);
    ScopedRecordingBackend backend;
    backend->defaultLength = 0;
    // The alphabet page has no popup menu and holds all 71 labels from the three groups.
    auto page = makePage(QStringLiteral("TntFormwpin"));
    QCOMPARE(page->size(), QSize(603, 414));
    QVERIFY(!page->findChild<QMenu*>());
    QCOMPARE(page->findChildren<ClickLabel*>().size(), 71);
    auto* label = page->findChild<ClickLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->font().pixelSize(), 24);
    QVERIFY(label->font().bold());
    // With the flag at 0, a click plays only pinyin/ plus the label's clip and sets the flag to 1.
    PlayEnabled = 0;
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(played(*backend), QStringList{QStringLiteral("pinyin/") + clip});
    QCOMPARE(int(PlayEnabled), 1);
    // Every label lies inside the page, none over another.
    page->show();
    const auto labels = page->findChildren<ClickLabel*>();
    for (const ClickLabel* l : labels) {
        QVERIFY2(l->geometry().right() < 600 && l->geometry().bottom() < 414, qPrintable(l->text()));
        for (const ClickLabel* other : labels)
            QVERIFY(l == other || !l->geometry().intersects(other->geometry()));
    }
}

// QTEST_MAIN creates the application object these widget tests need.
QTEST_MAIN(TestPinyinPages)
#include "test_pinyin_pages.moc"
