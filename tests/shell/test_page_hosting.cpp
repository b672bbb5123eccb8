/*
 * Tests how the main window hosts its lesson pages: dialog pages in Panel2 at (154, 1) and
 * alphabet pages in Panel5 at (140, 2), each chosen from a tree. Each test builds a fresh Window,
 * drives a tree by mouse or keyboard, and inspects the panel's children to see which pages exist,
 * which are visible, their stacking order and which one is in front at a point. The last test
 * drives a PageHost directly with its own page factory. It checks that a page whose factory
 * returns null, or whose name is unknown, is never made.
 */
#include "exercise/exercise_page.h"
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

using namespace zixue;
using namespace zixue::test;

namespace {

// Pages of a panel in stacking order, the backmost first.
QStringList stacking(QWidget* panel)
{
    // Qt keeps a widget's children list in stacking order: a raised child moves to the end and a
    // lowered one to the front. Filtering on the "TntForm" prefix leaves out the panel's other
    // children.
    QStringList names;
    for (QObject* child : panel->children())
        if (child->objectName().startsWith(QLatin1String("TntForm")))
            names.append(child->objectName());
    return names;
}

// Keeps stacking order. A page counts as visible only when isVisible holds, which needs the panel
// to be shown too. The search is limited to direct children so that a nested widget with the same
// name is not matched.
QStringList visiblePages(QWidget* panel)
{
    QStringList names;
    for (const QString& name : stacking(panel))
        if (panel->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)->isVisible())
            names.append(name);
    return names;
}

// The page a learner sees at a point of the panel.
QString pageInFront(QWidget* panel, QPoint at)
{
    // childAt gives the deepest widget at the point. Walking up to the panel's direct child yields
    // the page that covers it. If nothing covers the point, the loop never runs and an empty name
    // is returned.
    for (QWidget* w = panel->childAt(at); w; w = w->parentWidget())
        if (w->parentWidget() == panel)
            return w->objectName();
    return {};
}

// Members are built in declaration order. The database without a file exists before the message
// catcher and the app. The tree and panel lookups need app to be declared above them, or they
// would search an unbuilt window.
struct Window {
    std::unique_ptr<FixtureDatabase> db = FixtureDatabase::withoutFile();
    MessageCatcher messages;
    ScopedRecordingBackend backend;
    TMainApp app;
    QTreeWidget* dialogTree = app.findChild<QTreeWidget*>(QStringLiteral("TntTreeView1"));
    QTreeWidget* alphabetTree = app.findChild<QTreeWidget*>(QStringLiteral("TntTreeView2"));
    QWidget* panel2 = app.findChild<QFrame*>(QStringLiteral("Panel2"));
    QWidget* panel5 = app.findChild<QFrame*>(QStringLiteral("Panel5"));

    Window()
    {
        // Both start-up pages are created hidden before show(), so docking them is left to the
        // first paint that the constructor then waits for.
        app.dialogPages().createHidden(QStringLiteral("TntForm01"));
        app.alphabetPages().createHidden(QStringLiteral("TntFormwpin"));
        app.show();
        if (!QTest::qWaitForWindowExposed(&app))
            qFatal("main window not exposed");
        // The start-up pages dock at the first paint.
        if (!QTest::qWaitFor([this] { return app.alphabetPages().page(QStringLiteral("TntFormwpin"))->parentWidget(); }))
            qFatal("start-up pages not docked");
    }
    // Clicks the item's centre in viewport coordinates. scrollToItem first brings the item into
    // view, so its rectangle lies inside the viewport. A missing caption gives a null item.
    void click(QTreeWidget* tree, const QString& caption) const
    {
        QTreeWidgetItem* item = tree->findItems(caption, Qt::MatchExactly).value(0);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
    // Searches the whole window, so a page is found wherever it is docked. The result is null if
    // the page has not been created.
    QWidget* page(const QString& name) const { return app.findChild<QWidget*>(name); }
};

} // namespace

class TestPageHosting : public QObject
{
    Q_OBJECT
private slots:
    void startPagesDockAtFirstPaint();
    void mouseChoiceCreatesOnceAndShowsOnlyIt();
    void keyboardChoiceRunsOnceAndKeepsStacking();
    void dialogTreeByPosition();
    void pagesKeepTheirState();
    void clickingIntoATreeWithoutSelection();
    void lateDockedPageStaysBehindNewerOnes();
};

void TestPageHosting::startPagesDockAtFirstPaint()
{
    Window w;
    QWidget* pin = w.page(QStringLiteral("TntFormwpin"));
    QWidget* unitOne = w.page(QStringLiteral("TntForm01"));
    QCOMPARE(pin->parentWidget(), w.panel5);
    QCOMPARE(pin->pos(), QPoint(140, 2));
    QVERIFY(pin->isVisible());
    QCOMPARE(unitOne->parentWidget(), w.panel2);
    QCOMPARE(unitOne->pos(), QPoint(154, 1));
    // No alphabet node is selected at start-up, so the first click below is a real change of
    // choice.
    QVERIFY(w.alphabetTree->selectedItems().isEmpty());
    // "Pinyin" with no syllable page yet: the page that exists from start-up.
    w.click(w.alphabetTree, QStringLiteral("Pinyin"));
    QCOMPARE(w.page(QStringLiteral("TntFormwpin")), pin);
    QCOMPARE(visiblePages(w.panel5), QStringList{QStringLiteral("TntFormwpin")});
    // The window is built on a database without a file, so at most the one missing-file message
    // may appear.
    QVERIFY(w.messages.messages.size() <= 1); // only "Database file is not exites!" if anything
}

void TestPageHosting::mouseChoiceCreatesOnceAndShowsOnlyIt()
{
    Window w;
    // A click on a new node runs the choice twice: it creates the page, then hides the others.
    w.click(w.alphabetTree, QStringLiteral("B"));
    QWidget* b = w.page(QStringLiteral("TntFormwb"));
    QVERIFY(b);
    // A newly created syllable page is placed at the alphabet panel's offset with size 603x414.
    QCOMPARE(b->pos(), QPoint(140, 2));
    QCOMPARE(b->size(), QSize(603, 414));
    QCOMPARE(visiblePages(w.panel5), QStringList{QStringLiteral("TntFormwb")});
    w.click(w.alphabetTree, QStringLiteral("Exercise"));
    w.click(w.alphabetTree, QStringLiteral("B"));
    w.click(w.alphabetTree, QStringLiteral("B")); // the selected node again
    QCOMPARE(w.panel5->findChildren<QWidget*>(QStringLiteral("TntFormwb")).size(), 1);
    QCOMPARE(w.page(QStringLiteral("TntFormwb")), b);
    QCOMPARE(visiblePages(w.panel5), QStringList{QStringLiteral("TntFormwb")});
    // "B" was chosen again after "Exercise" was created, yet it stays below "Exercise" in the
    // stacking order. It is in front at (400, 200) only because the other pages are hidden.
    QCOMPARE(stacking(w.panel5), (QStringList{"TntFormwpin", "TntFormwb", "TntFormExercise"}));
    QCOMPARE(pageInFront(w.panel5, QPoint(400, 200)), QStringLiteral("TntFormwb"));
    QCOMPARE(w.alphabetTree->selectedItems().value(0)->text(0), QStringLiteral("B"));
}

void TestPageHosting::keyboardChoiceRunsOnceAndKeepsStacking()
{
    Window w;
    w.click(w.alphabetTree, QStringLiteral("Pinyin"));
    w.alphabetTree->setFocus();
    // Arrow keys move from node to node; a new page comes in front and the one before stays
    // visible behind it until an existing page is chosen.
    QTest::keyClick(w.alphabetTree, Qt::Key_Down);
    // Down from "Pinyin" creates the "a" page in front of the pin page. The pin page stays visible
    // behind it.
    QCOMPARE(pageInFront(w.panel5, QPoint(400, 200)), QStringLiteral("TntFormwa"));
    QCOMPARE(visiblePages(w.panel5), (QStringList{"TntFormwpin", "TntFormwa"}));
    QTest::keyClick(w.alphabetTree, Qt::Key_Down);
    QCOMPARE(pageInFront(w.panel5, QPoint(400, 200)), QStringLiteral("TntFormwb"));
    QCOMPARE(visiblePages(w.panel5), (QStringList{"TntFormwpin", "TntFormwa", "TntFormwb"}));
    QTest::keyClick(w.alphabetTree, Qt::Key_Up);
    // Up lands on an existing page, so this time the other pages are hidden.
    QCOMPARE(visiblePages(w.panel5), QStringList{QStringLiteral("TntFormwa")});
    QCOMPARE(pageInFront(w.panel5, QPoint(400, 200)), QStringLiteral("TntFormwa"));
    // Showing a page never moves it in the stacking order.
    QCOMPARE(stacking(w.panel5), (QStringList{"TntFormwpin", "TntFormwa", "TntFormwb"}));
    // The last node is the tone practice page, after "Exercise".
    QTest::keyClick(w.alphabetTree, Qt::Key_End);
    // End jumps past "Exercise" straight to the last node. The tones page is therefore created
    // before the exercise page, which fixes the order checked at the end.
    QCOMPARE(pageInFront(w.panel5, QPoint(400, 200)), QStringLiteral("TntFormTones"));
    QTest::keyClick(w.alphabetTree, Qt::Key_Up);
    QCOMPARE(pageInFront(w.panel5, QPoint(400, 200)), QStringLiteral("TntFormExercise"));
    QTest::keyClick(w.alphabetTree, Qt::Key_Home);
    QCOMPARE(visiblePages(w.panel5), QStringList{QStringLiteral("TntFormwpin")});
    QCOMPARE(pageInFront(w.panel5, QPoint(400, 200)), QStringLiteral("TntFormwpin"));
    QCOMPARE(stacking(w.panel5),
             (QStringList{"TntFormwpin", "TntFormwa", "TntFormwb", "TntFormTones", "TntFormExercise"}));
}

void TestPageHosting::dialogTreeByPosition()
{
    Window w;
    // RzButton3 is pressed before the dialog tree is used, here and in the test of
    // current-without-selection.
    QTest::mouseClick(w.app.findChild<QPushButton*>(QStringLiteral("RzButton3")), Qt::LeftButton);
    w.click(w.dialogTree, QStringLiteral("3:Appeal,acknowledgement,apology,blessing"));
    QWidget* three = w.page(QStringLiteral("TntForm03"));
    QVERIFY(three);
    QCOMPARE(three->parentWidget(), w.panel2);
    QCOMPARE(three->pos(), QPoint(154, 1));
    w.click(w.dialogTree, QStringLiteral("1:The Basic Knowledge of Chinese"));
    QCOMPARE(visiblePages(w.panel2), QStringList{QStringLiteral("TntForm01")});
    w.click(w.dialogTree, QStringLiteral("3:Appeal,acknowledgement,apology,blessing"));
    QCOMPARE(w.page(QStringLiteral("TntForm03")), three);
    QCOMPARE(visiblePages(w.panel2), QStringList{QStringLiteral("TntForm03")});
    w.click(w.dialogTree, QStringLiteral("20:Customs at the airport"));
    QCOMPARE(pageInFront(w.panel2, QPoint(400, 200)), QStringLiteral("TntForm20"));
    // Pages stack in creation order 01, 03, 20, whatever order they were shown in.
    QCOMPARE(stacking(w.panel2), (QStringList{"TntForm01", "TntForm03", "TntForm20"}));
}

void TestPageHosting::pagesKeepTheirState()
{
    Window w;
    // The exercise keeps its letter and rows while another page is in front.
    auto fixture = std::make_unique<FixtureDatabase>(QStringLiteral(
        "INSERT INTO pinyinE VALUES ('b','ba','p0020');\nINSERT INTO pinyinE VALUES ('b','bá','p0021');\n"
        "INSERT INTO pinyinE VALUES ('b','bà','p0022');\nINSERT INTO pinyinE VALUES ('b','bǎ','p0023');\n"
        "INSERT INTO pinyinE VALUES ('b','bā','p0024');\nINSERT INTO pinyinE VALUES ('b','bāi','p0026');\n"
        "INSERT INTO pinyinE VALUES ('b','bái','p0027');\nINSERT INTO pinyinE VALUES ('b','bài','p0028');\n"
        "INSERT INTO pinyinE VALUES ('b','bǎi','p0029');\nINSERT INTO pinyinE VALUES ('b','bān','p0030');\n"
        "INSERT INTO pinyinE VALUES ('b','bàn','p0031');\n"));
    w.click(w.alphabetTree, QStringLiteral("Exercise"));
    auto* exercise = static_cast<exercise::TTntFormExercise*>(w.page(QStringLiteral("TntFormExercise")));
    auto* letters = exercise->findChild<QComboBox*>(QStringLiteral("TntComboBox1"));
    // Picks "B" in the letter box and presses RzButton1 to fill the exercise, then keeps its clip
    // list to compare after coming back.
    letters->setCurrentIndex(letters->findText(QStringLiteral("B")));
    QTest::mouseClick(exercise->findChild<QPushButton*>(QStringLiteral("RzButton1")), Qt::LeftButton);
    const QStringList clips = exercise->exerciseClips();
    QCOMPARE(clips.size(), 10);
    w.click(w.alphabetTree, QStringLiteral("A"));
    QVERIFY(!exercise->isVisible());
    // A syllable page keeps its scroll position.
    w.click(w.alphabetTree, QStringLiteral("C"));
    auto* box = w.page(QStringLiteral("TntFormwc"))->findChild<QScrollArea*>(QStringLiteral("TntScrollBox3"));
    // 120 is a scroll offset that must survive leaving the page, switching modules and returning.
    box->verticalScrollBar()->setValue(120);
    // Another module in between changes nothing either.
    QTest::mouseClick(w.app.findChild<QPushButton*>(QStringLiteral("RzButton2")), Qt::LeftButton);
    QTest::mouseClick(w.app.findChild<QPushButton*>(QStringLiteral("RzButton1")), Qt::LeftButton);
    w.click(w.alphabetTree, QStringLiteral("Exercise"));
    QCOMPARE(w.page(QStringLiteral("TntFormExercise")), exercise);
    QCOMPARE(letters->currentText(), QStringLiteral("B"));
    QCOMPARE(exercise->exerciseClips(), clips);
    // TntImage10 is one of the exercise row controls, so being visible again shows the rows were
    // kept.
    QVERIFY(exercise->findChild<QWidget*>(QStringLiteral("TntImage10"))->isVisible());
    w.click(w.alphabetTree, QStringLiteral("C"));
    QCOMPARE(box->verticalScrollBar()->value(), 120);
    fixture.reset();
}

void TestPageHosting::clickingIntoATreeWithoutSelection()
{
    Window w;
    // Tabbing in makes a node current without selecting it; clicking the scroll bar selects
    // nothing either: no page changes.
    w.alphabetTree->setFocus(Qt::TabFocusReason);
    // NoUpdate moves the current index to row 3 without selecting it. The page must not change on
    // a current-index change alone.
    w.alphabetTree->selectionModel()->setCurrentIndex(w.alphabetTree->model()->index(3, 0),
                                                      QItemSelectionModel::NoUpdate);
    QScrollBar* bar = w.alphabetTree->verticalScrollBar();
    QVERIFY(bar->isVisible());
    // Clicks 30 pixels above the bottom of the scroll bar, which scrolls the tree without touching
    // any item.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 30));
    QVERIFY(w.alphabetTree->selectedItems().isEmpty());
    QCOMPARE(stacking(w.panel5), QStringList{QStringLiteral("TntFormwpin")});
    QCOMPARE(visiblePages(w.panel5), QStringList{QStringLiteral("TntFormwpin")});
    QTest::mouseClick(w.app.findChild<QPushButton*>(QStringLiteral("RzButton3")), Qt::LeftButton);
    w.dialogTree->selectionModel()->setCurrentIndex(w.dialogTree->model()->index(2, 0),
                                                    QItemSelectionModel::NoUpdate);
    // Making row 2 current in the dialog tree, likewise without selection, leaves unit 01 as the
    // only dialog page.
    QCOMPARE(stacking(w.panel2), QStringList{QStringLiteral("TntForm01")});
}

void TestPageHosting::lateDockedPageStaysBehindNewerOnes()
{
    QWidget panel;
    panel.resize(800, 500);
    int made = 0;
    // The factory returns null for "TntFormZ" and counts every page it makes. "TntFormQ" is not in
    // the name list.
    PageHost host(&panel, {140, 2}, {"TntFormX", "TntFormY", "TntFormZ"},
                  [&made](const QString& name) -> QWidget* {
                      if (name == QLatin1String("TntFormZ"))
                          return nullptr; // a page the factory cannot make: nothing happens
                      ++made;
                      auto* page = new QWidget;
                      page->resize(600, 400);
                      return page;
                  },
                  nullptr);
    panel.show();
    QWidget* x = host.createHidden(QStringLiteral("TntFormX"));
    // createHidden builds the page without docking it, so it has no parent yet.
    QVERIFY(!x->parentWidget());
    host.choose(QStringLiteral("TntFormY"));
    host.dock(x);
    // X is docked after Y was chosen, yet it goes behind Y rather than on top of it.
    QCOMPARE(stacking(&panel), (QStringList{"TntFormX", "TntFormY"}));
    QCOMPARE(pageInFront(&panel, QPoint(300, 200)), QStringLiteral("TntFormY"));
    host.choose(QStringLiteral("TntFormZ"));
    host.choose(QStringLiteral("TntFormQ"));
    // Neither Z, which the factory refuses, nor Q, an unknown name, adds a page or hides the ones
    // shown.
    QCOMPARE(made, 2);
    QCOMPARE(visiblePages(&panel), (QStringList{"TntFormX", "TntFormY"}));
    host.choose(QStringLiteral("TntFormX"));
    QCOMPARE(visiblePages(&panel), QStringList{QStringLiteral("TntFormX")});
    // Choosing the existing X hides Y and makes nothing new.
    QCOMPARE(made, 2);
}

QTEST_MAIN(TestPageHosting)
#include "test_page_hosting.moc"
