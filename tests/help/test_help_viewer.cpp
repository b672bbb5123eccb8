// The Help button and the help window, on a small compiled help file.
#include "help/help_viewer.h"
#include "shell/main_window.h"
#include "support/test_support.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeWidget>

using namespace zixue;
using namespace zixue::help;
using namespace zixue::test;

namespace {

// Returns an empty array when the fixture cannot be read, which the damaged-file tests then see as
// one more bad file.
QByteArray fixtureBytes()
{
    QFile f(QStringLiteral(HELP_FIXTURE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeHelpFile(const QString& dir, const QByteArray& bytes)
{
    // Opening WriteOnly truncates any earlier help.chm, and the QFile destructor closes it, so the
    // bytes are on disk before the next Help press reads them.
    QFile f(QDir(dir).filePath(QStringLiteral("help.chm")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void pressHelp(TMainApp& w)
{
    // The button named RzButton6 is the one whose click opens the help window in these tests.
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("RzButton6")), Qt::LeftButton);
}

QString currentPage(const HelpViewer& viewer)
{
    // Only the path is compared; the fragment is checked separately where it matters.
    return viewer.browser()->source().path();
}

template <typename T> T* child(QWidget& root, const char* name)
{
    // A missing widget stops the whole run with its name, rather than failing later on a null
    // pointer.
    T* w = root.findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no %s", name);
    return w;
}

} // namespace

class TestHelpViewer final : public QObject
{
    Q_OBJECT
private slots:
    void presentFileOpensOneWindow();
    void absentFileDoesNothing();
    void damagedFileGivesMessage_data();
    void damagedFileGivesMessage();
    void contentsLinksAndHistory();
    void showsPictures();
    void indexAndSearch();
};

void TestHelpViewer::presentFileOpensOneWindow()
{
    auto fixture = FixtureDatabase::withoutFile();
    // Collects the messages the application would show, so a test can require none or count them.
    MessageCatcher messages;
    writeHelpFile(fixture->dir(), fixtureBytes());
    TMainApp w;
    w.show();
    pressHelp(w);
    HelpViewer* viewer = w.helpLauncher().viewer();
    QVERIFY(viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Fixture Help"));
    // The window opens on the help file's start page, with the file's title as window title.
    QCOMPARE(currentPage(*viewer), QStringLiteral("/start.html"));
    QVERIFY(viewer->browser()->toPlainText().contains(QStringLiteral("Fixture start")));

    pressHelp(w);
    // A second press reuses the window instead of making a new one.
    QCOMPARE(w.helpLauncher().viewer(), viewer);
    QCOMPARE(w.findChildren<HelpViewer*>().size(), 1);

    // Closed and asked for again: the same window comes back, where the learner left it.
    viewer->browser()->openPage(QStringLiteral("/about.html"));
    // Closing only hides the window; the pointer stays valid for the next press.
    viewer->close();
    QVERIFY(!viewer->isVisible());
    pressHelp(w);
    QCOMPARE(w.helpLauncher().viewer(), viewer);
    QVERIFY(viewer->isVisible());
    QCOMPARE(currentPage(*viewer), QStringLiteral("/about.html"));
    QVERIFY(messages.messages.isEmpty());
}

void TestHelpViewer::absentFileDoesNothing()
{
    auto fixture = FixtureDatabase::withoutFile();
    MessageCatcher messages;
    TMainApp w;
    // With no help.chm written, the press must open nothing and say nothing.
    pressHelp(w);
    QVERIFY(!w.helpLauncher().viewer());
    QVERIFY(w.findChildren<HelpViewer*>().isEmpty());
    QVERIFY(messages.messages.isEmpty());
}

void TestHelpViewer::damagedFileGivesMessage_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = fixtureBytes();
    QByteArray random(20000, Qt::Uninitialized);
    // Deterministic noise: byte i is (i * 7919 + 13) mod 251, so i = 0 gives 13 and i = 1 gives
    // 151, and every byte stays below 251.
    for (qsizetype i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 7919 + 13) % 251);
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("random") << random;
    // An empty file must also give a message, not silence as for an absent file.
    QTest::newRow("empty") << QByteArray();
}

void TestHelpViewer::damagedFileGivesMessage()
{
    QFETCH(QByteArray, bytes);
    auto fixture = FixtureDatabase::withoutFile();
    MessageCatcher messages;
    writeHelpFile(fixture->dir(), bytes);
    TMainApp w;
    pressHelp(w);
    QVERIFY(!w.helpLauncher().viewer());
    // Exactly one message per failed press, starting with the file name in quotes.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(messages.messages.first().startsWith(QStringLiteral("The help file \"help.chm\" cannot be shown")));
    // A repaired file opens on the next press.
    writeHelpFile(fixture->dir(), fixtureBytes());
    pressHelp(w);
    QVERIFY(w.helpLauncher().viewer());
    // The successful press adds no message, so the count stays at one.
    QCOMPARE(messages.messages.size(), 1);
}

void TestHelpViewer::contentsLinksAndHistory()
{
    HelpViewer viewer(ChmArchive::open(QStringLiteral(HELP_FIXTURE)));
    auto* contents = child<QTreeWidget>(viewer, "HelpContents");
    // The two top-level entries are Start and About; Start holds the picture page as its only
    // child.
    QCOMPARE(contents->topLevelItemCount(), 2);
    QTreeWidgetItem* picture = contents->topLevelItem(0)->child(0);
    QCOMPARE(picture->text(0), QStringLiteral("Picture & dot"));
    // The first top-level entry is selected when the viewer opens.
    QVERIFY(contents->currentItem() == contents->topLevelItem(0));

    // The signal is emitted directly so the test does not depend on where the item is drawn.
    emit contents->itemClicked(picture, 0);
    QCOMPARE(currentPage(viewer), QStringLiteral("/pages/picture.html"));
    QCOMPARE(contents->currentItem(), picture);

    // A relative link goes up out of the folder; a missing page changes nothing.
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("../start.html")));
    QCOMPARE(currentPage(viewer), QStringLiteral("/start.html"));
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("nowhere.html")));
    // The missing page leaves the current page in place and adds no history entry, so Back then
    // returns to the picture page.
    QCOMPARE(currentPage(viewer), QStringLiteral("/start.html"));

    auto* back = child<QToolButton>(viewer, "HelpBack");
    auto* forward = child<QToolButton>(viewer, "HelpForward");
    QVERIFY(back->isEnabled());
    back->click();
    QCOMPARE(currentPage(viewer), QStringLiteral("/pages/picture.html"));
    QVERIFY(forward->isEnabled());
    forward->click();
    QCOMPARE(currentPage(viewer), QStringLiteral("/start.html"));

    child<QToolButton>(viewer, "HelpAbout")->click();
    QCOMPARE(currentPage(viewer), QStringLiteral("/about.html"));
    child<QToolButton>(viewer, "HelpHome")->click();
    QCOMPARE(currentPage(viewer), QStringLiteral("/start.html"));
}

void TestHelpViewer::showsPictures()
{
    // Sized and shown so the viewport has real pixels to grab.
    HelpViewer viewer(ChmArchive::open(QStringLiteral(HELP_FIXTURE)));
    viewer.resize(800, 500);
    viewer.show();
    QVERIFY(viewer.browser()->openPage(QStringLiteral("/pages/picture.html")));
    // "dot.xpm" resolves against "/pages/picture.html" to the 8 by 8 picture stored beside it.
    const QVariant image = viewer.browser()->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("dot.xpm")));
    QCOMPARE(QImage::fromData(image.toByteArray()).size(), QSize(8, 8));
    // The picture is drawn: its red shows up in the rendered page.
    const QImage shot = viewer.browser()->viewport()->grab().toImage();
    bool red = false;
    // The scan stops at the first pure red pixel.
    for (int y = 0; y < shot.height() && !red; ++y)
        for (int x = 0; x < shot.width() && !red; ++x)
            red = shot.pixelColor(x, y) == QColor(255, 0, 0);
    QVERIFY(red);
}

void TestHelpViewer::indexAndSearch()
{
    HelpViewer viewer(ChmArchive::open(QStringLiteral(HELP_FIXTURE)));
    auto* filter = child<QLineEdit>(viewer, "HelpIndexFilter");
    auto* index = child<QListWidget>(viewer, "HelpIndex");
    // The index list starts with all three index entries.
    QCOMPARE(index->count(), 3);
    QTest::keyClicks(filter, QStringLiteral("pic"));
    // Typing "pic" selects the first matching entry, "picture".
    QCOMPARE(index->currentItem()->text(), QStringLiteral("picture"));
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(currentPage(viewer), QStringLiteral("/pages/picture.html"));
    // Return opens the selected entry with its fragment, "#pic".
    QCOMPARE(viewer.browser()->source().fragment(), QStringLiteral("pic"));

    QCOMPARE(viewer.search(QStringLiteral("strokes")), 2);
    // Extra spaces are ignored, and a second word narrows the two pages found for "strokes" to
    // one.
    QCOMPARE(viewer.search(QStringLiteral("  WILDCARD   strokes ")), 1);
    QCOMPARE(viewer.search(QStringLiteral("横")), 1);
    auto* results = child<QListWidget>(viewer, "HelpSearchResults");
    QCOMPARE(results->item(0)->text(), QStringLiteral("Fixture start"));
    emit results->itemClicked(results->item(0));
    QCOMPARE(currentPage(viewer), QStringLiteral("/start.html"));
    // Opening a result selects the searched word in the page.
    QCOMPARE(viewer.browser()->textCursor().selectedText(), QStringLiteral("横"));

    QCOMPARE(viewer.search(QStringLiteral("nothing-like-this")), 0);
    // With no match, search returns 0 but the list holds one disabled item instead of being empty.
    QCOMPARE(results->count(), 1);
    QVERIFY(!(results->item(0)->flags() & Qt::ItemIsEnabled));
    QTest::keyClicks(child<QLineEdit>(viewer, "HelpSearchText"), QStringLiteral("about"));
    // The search field and button reach the same search as the call above, replacing the earlier
    // results.
    child<QPushButton>(viewer, "HelpSearchButton")->click();
    QCOMPARE(results->count(), 2);
    QCOMPARE(results->item(0)->text(), QStringLiteral("Fixture about"));
}

QTEST_MAIN(TestHelpViewer)
#include "test_help_viewer.moc"
