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
#include <QTreeWidget>
#include <QWheelEvent>

using namespace zixue;
using namespace zixue::test;

namespace {

const QString kRows = QStringLiteral(R"(
INSERT INTO wordstrokename VALUES ('一', 'b', 1);
INSERT INTO wordstrokename VALUES ('十', 'bc', 2);
INSERT INTO wordstrokename VALUES ('大', 'bde', 3);
INSERT INTO flsentence VALUES ('你好', 'nǐ hǎo', 'Hello');
INSERT INTO flsentence VALUES ('谢谢', 'xiè xie', 'Thank you');
INSERT INTO flsentence VALUES ('再见', 'zài jiàn', 'Goodbye');
)");

template <typename T>
T* child(QWidget& w, const QString& name)
{
    T* c = w.findChild<T*>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

void wheel(QWidget* target, int delta)
{
    const QPoint pos = target->rect().center();
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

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
    void chineseOnlyKeyFilter_data();
    void chineseOnlyKeyFilter();
    void helpOpensOnlyWhenPresent();
};

void TestMainWindow::layoutAndNames()
{
    auto fixture = FixtureDatabase::withoutFile();
    TMainApp w;
    QCOMPARE(w.size(), QSize(748, 465));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    const QStringList captions{"Alphabet", "Word", "Dialog", "Dictionary", "Appendix", "Help"};
    for (int i = 0; i < 6; ++i) {
        auto* b = child<QPushButton>(w, QString("RzButton%1").arg(i + 1));
        QCOMPARE(b->text(), captions[i]);
        QCOMPARE(b->geometry().size(), QSize(75, 28));
        QCOMPARE(b->mapTo(&w, QPoint(0, 0)), QPoint(8 + 80 * i, 8));
        QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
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
    QVERIFY(!alphabet->currentItem());
    QCOMPARE(child<QTreeWidget>(w, "TntTreeView1")->topLevelItem(10)->text(0),
             QStringLiteral("11:Repasting in the restaurant"));
}

void TestMainWindow::startUpMessages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("characters");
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
    if (kind == 3) {
        FixtureDatabase full(kRows);
        truncated = fileBytes(full.path()).left(1000); // the header survives, the pages do not
    }
    std::unique_ptr<FixtureDatabase> fixture;
    switch (kind) {
    case 0:
        fixture = std::make_unique<FixtureDatabase>(kRows);
        break;
    case 1:
        fixture = FixtureDatabase::withoutFile();
        break;
    case 2:
        fixture = FixtureDatabase::withBytes(QByteArray(4096, 'x'));
        break;
    case 3:
        fixture = FixtureDatabase::withBytes(truncated);
        break;
    default:
        fixture = FixtureDatabase::withBytes({});
    }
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
        QVERIFY(!grid->editTriggers());
        auto* sentences = child<QAbstractItemView>(w, "TntDBGrid7");
        QCOMPARE(sentences->model()->rowCount(), 3);
    }
    QCOMPARE(QCryptographicHash::hash(fileBytes(fixture.path()), QCryptographicHash::Sha256), before);
    QCOMPARE(QFileInfo(fixture.path()).lastModified(), modified);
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
    const QStringList panels{"Panel5", "Panel3", "Panel2", "Panel4", "Panel6"};
    auto* word = child<QTabWidget>(w, "RzPageControl1");
    auto* tree = child<QTreeWidget>(w, "TntTreeView2");
    tree->setCurrentItem(tree->topLevelItem(2)); // "B"
    for (int b = 0; b < 5; ++b) {
        QTest::mouseClick(child<QPushButton>(w, QString("RzButton%1").arg(b + 1)), Qt::LeftButton);
        for (int p = 0; p < 5; ++p)
            QCOMPARE(child<QFrame>(w, panels[p])->isVisible(), p == b);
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
    QCOMPARE(grid->model()->rowCount(), 3);
    wheel(grid->viewport(), 120); // away: up one
    QCOMPARE(grid->currentIndex().row(), 1);
    // A wheel over another widget still moves the focused grid only.
    wheel(other->viewport(), -120);
    QCOMPARE(grid->currentIndex().row(), 2);
    QCOMPARE(other->currentIndex().row(), 0);
}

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
    QCOMPARE(box->verticalScrollBar()->value(), start + 5);
    wheel(box->viewport(), -120);
    wheel(box->viewport(), 120);
    QCOMPARE(box->verticalScrollBar()->value(), start + 5);
}

void TestMainWindow::chineseOnlyKeyFilter_data()
{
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
    QTest::keyClicks(box, "a5Z");
    QCOMPARE(box->text(), QString());
    QTest::keyClick(box, ',');
    QCOMPARE(box->text(), QStringLiteral(","));
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(box, &ime);
    QCOMPARE(box->text(), QStringLiteral(",中"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QStringLiteral(","));
}

void TestMainWindow::helpOpensOnlyWhenPresent()
{
    auto fixture = FixtureDatabase::withoutFile();
    TMainApp w;
    QStringList opened;
    w.setHelpOpener([&](const QString& path) { opened.append(path); });
    QTest::mouseClick(child<QPushButton>(w, "RzButton6"), Qt::LeftButton);
    QVERIFY(opened.isEmpty());
    QFile help(QDir(fixture->dir()).filePath("help.chm"));
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.close();
    QTest::mouseClick(child<QPushButton>(w, "RzButton6"), Qt::LeftButton);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.first().endsWith("help.chm"));
}

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
