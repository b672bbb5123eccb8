/*
 * Drives the basic strokes tab and the components tab over a small fixture database whose strokes
 * are horizontal bars, so each stroke's colour can be read by sampling one pixel row. initTestCase
 * builds one shared window holding both tabs, and init before every test clears DrawEnabled and
 * PlayEnabled and repaints the red grid on both pictures. Tests click labels found by object name,
 * then compare recorded clip events, bar colours, grid pixels and the number of animation pauses
 * seen through the pause hook. Clicking a name plays a clip and leaves the picture alone, while
 * clicking a shape or an example animates it. The last two tests cover drawing with no database
 * file and wheel scrolling.
 */
#include "reference/components_tab.h"
#include "reference/reference_content.h"
#include "reference/strokes_tab.h"
#include "services/procedures.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "strokes/painter.h"
#include "strokes/picture.h"
#include "support/test_support.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

using namespace zixue;
using namespace zixue::test;

namespace {

// Horizontal bars, one per stroke, at rows 12 + 28 * i (10 rows high).
QString bar(int i)
{
    // For i = 0 the outline is the rectangle (30,12), (220,12), (220,21), (30,21); for i = 1 it
    // covers rows 40 to 49.
    return QStringLiteral("30,%1;220,%1;220,%2;30,%2}30,%1,220,%2,1").arg(12 + 28 * i).arg(21 + 28 * i);
}
QString bars(const QString& table, const QString& key, int count)
{
    QString sql;
    for (int i = 0; i < count; ++i)
        sql += QStringLiteral("INSERT INTO %1 VALUES('%2',%3,'%4');\n").arg(table, key).arg(i + 1).arg(bar(i));
    return sql;
}

// Colour of each stroke's bar (blue or black), kEmpty for a bar with no stroke pixel (the grid's
// red lines cross the bars), or -2 for a bar only partly painted.
constexpr int kEmpty = -3;
// Reads the bars laid down by bars(), in the same order, so stroke i is read from bar i.
QList<int> barColours(const Picture& picture, int count)
{
    QList<int> out;
    for (int i = 0; i < count; ++i) {
        // Middle row of bar i, e.g. row 17 for the first bar and 45 for the second.
        const int y = 12 + 28 * i + 5;
        QList<int> seen;
        // Eleven samples per bar: x = 30, 49, ... 220.
        for (int x = 30; x <= 220; x += 19) {
            const int c = picture.pixel(x, y);
            // Any other colour, the red grid included, counts as kEmpty.
            seen << ((c == int(clBlue) || c == int(clBlack)) ? c : kEmpty);
        }
        // All eleven samples equal gives that value; a mix, such as blue at the left and empty at
        // the right, gives -2.
        const bool same = seen.count(seen.first()) == seen.size();
        out << (same ? seen.first() : -2);
    }
    return out;
}

// Bar counts match the stroke counts the tests expect: 土 3, 十 2, 刮 8, 正 5; the wordbp keys b, b001
// and b200 hold 1, 2 and 2 strokes.
const QString kFixture = bars("wordstroke", "土", 3) + bars("wordstroke", "十", 2) + bars("wordstroke", "刮", 8) +
                         bars("wordstroke", "正", 5) + bars("wordbp", "b", 1) + bars("wordbp", "b001", 2) +
                         bars("wordbp", "b200", 2);

// While alive, counts calls to the pause hook and passes the running count to f; the destructor
// clears the hook, so only one instance may be alive at a time.
struct Pauses {
    explicit Pauses(std::function<void(int)> f = {})
    {
        // The hook captures this, so the instance must stay where it was built while the hook is
        // set.
        setPauseHook([this, f](int) {
            ++count;
            if (f)
                f(count);
        });
    }
    ~Pauses() { setPauseHook({}); }
    int count = 0;
};

// Logs the missing name, so a following QVERIFY failure says which widget was not found; returns
// nullptr then.
template <typename T> T* child(QWidget* parent, const QString& name)
{
    T* w = parent->findChild<T*>(name);
    if (!w)
        qWarning("no widget %s", qPrintable(name));
    return w;
}

// The example label of a row with the given caption.
QLabel* example(QWidget* tab, const QString& rowLabel, const QString& word)
{
    // The row is found by its caption's object name; the example is the first label with the
    // word's text on the same y.
    QLabel* name = child<QLabel>(tab, rowLabel);
    if (!name)
        return nullptr;
    for (QLabel* l : tab->findChildren<QLabel*>())
        if (l->text() == word && l->y() == name->y())
            return l;
    return nullptr;
}

// Short names keep the expected colour lists readable.
const int k = int(clBlack);
const int b = int(clBlue);

} // namespace

class TestReferenceTabs final : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void namePlaysItsClipAndDrawsNothing_data();
    void namePlaysItsClipAndDrawsNothing();
    void shapeAnimatesInBlueOnAFreshGrid_data();
    void shapeAnimatesInBlueOnAFreshGrid();
    void examplesHighlightTheirStrokes_data();
    void examplesHighlightTheirStrokes();
    void clickOnTheOtherTabEndsTheOlderAnimation();
    void picturesAreDrawnFromTheShapes();
    void picturesShowWithoutTheDatabase();
    void wheelScrollsFivePixels();

private:
    // The fixture is created before the database opens and reset after the window, which owns the
    // database and both tabs.
    std::unique_ptr<FixtureDatabase> m_fixture;
    std::unique_ptr<QWidget> m_window;
    MainDatabase* m_db = nullptr;
    BasicStrokesTab* m_strokes = nullptr;
    ComponentsTab* m_components = nullptr;
};

void TestReferenceTabs::initTestCase()
{
    m_fixture = std::make_unique<FixtureDatabase>(kFixture);
    m_window = std::make_unique<QWidget>();
    m_db = new MainDatabase(m_window.get());
    m_strokes = new BasicStrokesTab(*m_db, m_window.get());
    m_components = new ComponentsTab(*m_db, m_window.get());
    // The components tab sits below the strokes tab, and the 700x840 window keeps both visible.
    m_components->move(0, 420);
    m_window->resize(700, 840);
    m_window->show();
}

void TestReferenceTabs::init()
{
    // Both are global flags; the name-click test leaves PlayEnabled at 1, so each test begins with
    // them cleared.
    DrawEnabled = false;
    PlayEnabled = 0;
    // Repainting the grid wipes bars left by earlier tests; barColours reads the red as kEmpty.
    DrawGrid(*m_strokes->picture(), clRed);
    DrawGrid(*m_components->picture(), clRed);
}

void TestReferenceTabs::cleanupTestCase()
{
    m_window.reset();
    m_fixture.reset();
}

void TestReferenceTabs::namePlaysItsClipAndDrawsNothing_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("clip");
    QTest::newRow("横") << 1 << "TntLabel6" << "other/b01";
    QTest::newRow("提(挑) shares b04") << 1 << "TntLabel21" << "other/b04";
    QTest::newRow("高字头") << 2 << "TntLabel_nb001" << "other/b001";
    QTest::newRow("几字旁 out of sequence") << 2 << "TntLabel_nb138" << "other/b138";
}

void TestReferenceTabs::namePlaysItsClipAndDrawsNothing()
{
    QFETCH(int, tab);
    QFETCH(QString, label);
    // Data column tab: 1 is the strokes tab, anything else the components tab.
    QWidget* sheet = tab == 1 ? static_cast<QWidget*>(m_strokes) : m_components;
    Picture* picture = tab == 1 ? m_strokes->picture() : m_components->picture();
    // Snapshot to prove the click draws nothing.
    const QImage before = picture->image();
    // Records open and play requests as events instead of playing sound.
    ScopedRecordingBackend clips;
    QLabel* name = child<QLabel>(sheet, label);
    QVERIFY(name);
    QTest::mouseClick(name, Qt::LeftButton);
    QFETCH(QString, clip);
    QCOMPARE(clips->events, QStringList({QStringLiteral("open:") + clip, QStringLiteral("play:") + clip}));
    QCOMPARE(PlayEnabled, 1);           // the flag is left raised
    QCOMPARE(picture->image(), before);
}

void TestReferenceTabs::shapeAnimatesInBlueOnAFreshGrid_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<int>>("colours");
    // The first colour is the shape's own stroke in blue; the next bar, which the shape does not
    // cover, must be empty.
    QTest::newRow("横 picture: b") << 1 << "Timage_heng1" << QList<int>{b, kEmpty};
    QTest::newRow("亠: b001") << 2 << "TntLabel_fb001" << QList<int>{b, b, kEmpty};
    QTest::newRow("秃宝盖 picture: b200") << 2 << "TntImage_200" << QList<int>{b, b, kEmpty};
}

void TestReferenceTabs::shapeAnimatesInBlueOnAFreshGrid()
{
    QFETCH(int, tab);
    QFETCH(QString, item);
    QFETCH(QList<int>, colours);
    QWidget* sheet = tab == 1 ? static_cast<QWidget*>(m_strokes) : m_components;
    Picture* picture = tab == 1 ? m_strokes->picture() : m_components->picture();
    // Leftovers of an earlier animation must go.
    for (int y = 180; y < 200; ++y)
        for (int x = 30; x < 220; ++x)
            picture->setPixel(x, y, clBlack);
    Pauses pauses;
    QLabel* label = child<QLabel>(sheet, item);
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(barColours(*picture, int(colours.size())), colours);
    // Bar 6 reading empty shows the animation repainted the grid before drawing.
    QCOMPARE(barColours(*picture, 7).last(), kEmpty);
    QCOMPARE(picture->pixel(125, 240), int(clRed)); // the grid
    // The animation must have paused at least once, i.e. it ran step by step.
    QVERIFY(pauses.count > 0);
    QVERIFY(!DrawEnabled);
}

void TestReferenceTabs::examplesHighlightTheirStrokes_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<int>>("colours");
    // The highlighted strokes end blue and the rest black, e.g. 土's third stroke.
    QTest::newRow("横: 土 third stroke") << 1 << "TntLabel6" << "土" << QList<int>{k, k, b};
    QTest::newRow("横: 十 first stroke") << 1 << "TntLabel6" << "十" << QList<int>{b, k};
    QTest::newRow("立刀旁: 刮 7 and 8") << 2 << "TntLabel_nb006" << "刮" << QList<int>{k, k, k, k, k, k, b, b};
    QTest::newRow("止字旁: 正 2 to 5") << 2 << "TntLabel_nb059" << "正" << QList<int>{k, b, b, b, b};
}

void TestReferenceTabs::examplesHighlightTheirStrokes()
{
    QFETCH(int, tab);
    QFETCH(QString, row);
    QFETCH(QString, word);
    QFETCH(QList<int>, colours);
    QWidget* sheet = tab == 1 ? static_cast<QWidget*>(m_strokes) : m_components;
    Picture* picture = tab == 1 ? m_strokes->picture() : m_components->picture();
    Pauses pauses;
    QLabel* label = example(sheet, row, word);
    QVERIFY(label);
    QTest::mouseClick(label, Qt::LeftButton);
    QCOMPARE(barColours(*picture, int(colours.size())), colours);
    QVERIFY(!DrawEnabled);
}

void TestReferenceTabs::clickOnTheOtherTabEndsTheOlderAnimation()
{
    QLabel* gua = example(m_components, QStringLiteral("TntLabel_nb006"), QStringLiteral("刮"));
    QLabel* tu = example(m_strokes, QStringLiteral("TntLabel6"), QStringLiteral("土"));
    QVERIFY(gua && tu);
    bool clicked = false;
    // Inside one of 刮's early pauses the learner clicks 土 on the other tab.
    Pauses pauses([&](int count) {
        if (count == 20 && !clicked) {
            clicked = true;
            QTest::mouseClick(tu, Qt::LeftButton);
        }
    });
    QTest::mouseClick(gua, Qt::LeftButton);
    QVERIFY(clicked);
    QVERIFY(!DrawEnabled);
    // 土 runs to its end: strokes 1 and 2 black, stroke 3 blue.
    QCOMPARE(barColours(*m_strokes->picture(), 3), (QList<int>{k, k, b}));
    // 刮 stopped where it was: its first stroke only partly (or wholly) there, nothing after it.
    const QList<int> older = barColours(*m_components->picture(), 8);
    // -2 means the first bar was only partly painted.
    QVERIFY2(older[0] == -2 || older[0] == k, qPrintable(QString::number(older[0])));
    for (int i = 1; i < 8; ++i)
        QCOMPARE(older[i], kEmpty);
}

void TestReferenceTabs::picturesAreDrawnFromTheShapes()
{
    // Both tabs were shown with the fixture database: their pictures are drawn.
    auto darkPixels = [](QLabel* label) {
        // A pixel counts as dark when its grey level is below 100.
        const QImage image = label->pixmap().toImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    QLabel* heng = child<QLabel>(m_strokes, QStringLiteral("Timage_heng1"));
    QLabel* variant = child<QLabel>(m_components, QStringLiteral("TntImage_200"));
    QVERIFY(heng && variant);
    QCOMPARE(heng->size(), QSize(25, 25));
    QVERIFY(darkPixels(heng) > 10);
    // b200 has two bars against b's one, so it must show more dark pixels.
    QVERIFY(darkPixels(variant) > darkPixels(heng)); // two strokes against one
    // The pictures are compiled in: a shape missing from the fixture is drawn all the same.
    QVERIFY(darkPixels(child<QLabel>(m_components, QStringLiteral("TntImage_216"))) > 10);
}

void TestReferenceTabs::picturesShowWithoutTheDatabase()
{
    // Started from a folder without hanziku.mdb: every picture of both tabs is drawn, the picture-only
    // component rows included, and nothing complains.
    auto missing = FixtureDatabase::withoutFile();
    // Collects any message box raised while the tabs are built and shown.
    MessageCatcher messages;
    QWidget window;
    auto* db = new MainDatabase(&window);
    auto* strokes = new BasicStrokesTab(*db, &window);
    auto* components = new ComponentsTab(*db, &window);
    components->move(0, 420);
    window.resize(700, 840);
    window.show();
    // Waits until the window is exposed before reading label pixmaps.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList blank;
    int checked = 0;
    auto check = [&](QWidget* tab, const QString& name) {
        QLabel* label = child<QLabel>(tab, name);
        const QImage image = label ? label->pixmap().toImage() : QImage();
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        // Fewer than 5 dark pixels, or no label found (an empty image), marks the name as blank.
        if (dark < 5)
            blank.append(name);
        ++checked;
    };
    // The built-in content lists every picture the tabs should show.
    const reference::Content& content = reference::builtIn();
    for (const reference::StrokeRow& row : content.strokes)
        check(strokes, row.picture);
    int pictureOnlyRows = 0;
    for (const reference::ComponentRow& row : content.components) {
        bool captions = false;
        for (const reference::ComponentForm& form : row.forms) {
            if (form.isPicture())
                check(components, form.picture);
            // captions turns true when any form of the row is not a picture; rows that keep it
            // false are picture-only.
            captions = captions || !form.isPicture();
        }
        pictureOnlyRows += captions ? 0 : 1;
    }
    QCOMPARE(pictureOnlyRows, 9);
    QVERIFY(checked > 37 + 9);
    QVERIFY2(blank.isEmpty(), qPrintable(blank.join(QLatin1Char(' '))));
    QVERIFY(messages.messages.isEmpty());
}

void TestReferenceTabs::wheelScrollsFivePixels()
{
    for (ScrollBox* box : {m_strokes->scrollBox(), m_components->scrollBox()}) {
        QScrollBar* bar = box->verticalScrollBar();
        // The bar must be able to move well past 5 pixels for both checks to mean something.
        QVERIFY(bar->maximum() > 300); // the table is taller than its box
        bar->setValue(0);
        // What a label does not take reaches the scroll box's viewport.
        QWidget* target = box->viewport();
        const QPoint at = target->rect().center();
        // A delta of -120 is one notch down, which should move the bar from 0 to 5.
        QWheelEvent down(at, target->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                         false);
        QApplication::sendEvent(target, &down);
        QCOMPARE(bar->value(), 5);
        // From the bottom, one notch up should give maximum - 5.
        bar->setValue(bar->maximum());
        QWheelEvent up(at, target->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &up);
        QCOMPARE(bar->value(), bar->maximum() - 5);
    }
}

QTEST_MAIN(TestReferenceTabs)
#include "test_reference_tabs.moc"
