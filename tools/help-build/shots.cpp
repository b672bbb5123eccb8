// Takes the pictures of the user guide from the real program, driven by object names, and can
// picture the help window on a compiled guide. Run under a display (Xvfb in the build).
#include "help/help_viewer.h"
#include "services/message_box.h"
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "writing/writing_demo_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>
#include <cstdio>

using namespace zixue;

namespace {

// Folder every picture is written to; main sets it from the first argument and creates it before
// any shot is taken.
QDir g_out;
// Counts each missing widget, tree node or label and each picture that could not be written; the
// run carries on past every fault, and main returns 1 when the count is non-zero.
int g_failures = 0;

// Waits while events are processed, so layout, painting and queued signals finish before a grab;
// the default is 150 ms, and callers pass longer waits right after windows are created.
void settle(int ms = 150)
{
    QTest::qWait(ms);
}

void fail(const QString& what)
{
    std::fprintf(stderr, "help-shots: %s\n", qPrintable(what));
    ++g_failures;
}

// Searches all descendants of root by object name; a miss is counted as a failure and yields null,
// which save, click and choose all accept as a no-op, so one missing control never stops the later
// pictures.
template <typename T> T* find(QObject* root, const QString& name)
{
    T* w = root->findChild<T*>(name);
    if (!w)
        fail(QStringLiteral("no %1").arg(name));
    return w;
}

// Grabs the widget as it is rendered into a PNG under g_out; a null widget is skipped silently
// because find already counted it.
void save(QWidget* w, const QString& file)
{
    if (!w)
        return;
    settle();
    if (!w->grab().save(g_out.filePath(file)))
        fail(QStringLiteral("cannot write %1").arg(file));
}

void click(QWidget* w)
{
    if (w)
        QTest::mouseClick(w, Qt::LeftButton);
}

// findItems without Qt::MatchRecursive looks only at top-level items, so each caption passed here
// must be a top-level node whose text matches exactly, e.g. "2:Daily Greeting".
void choose(QTreeWidget* tree, const QString& caption)
{
    if (!tree)
        return;
    const auto items = tree->findItems(caption, Qt::MatchExactly);
    if (items.isEmpty())
        return fail(QStringLiteral("no node %1").arg(caption));
    tree->setCurrentItem(items.first());
    settle();
}

// A label of the given text under root (the reference tables' example characters).
QLabel* labelWithText(QWidget* root, const QString& text)
{
    if (!root)
        return nullptr;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->text() == text)
            return l;
    fail(QStringLiteral("no label %1").arg(text));
    return nullptr;
}

void programShots()
{
    TMainApp w;
    w.FormShow();
    w.show();
    w.dialogPages().createHidden(QStringLiteral("TntForm01"));
    w.alphabetPages().createHidden(QStringLiteral("TntFormwpin"));
    // Built here so the window exists when the static showCharacter call at the end fills it for
    // the last picture.
    TTntForm_writtingdemo writingDemo;
    settle(500);
    save(&w, QStringLiteral("main-window.png"));

    auto* alphabet = find<QTreeWidget>(&w, QStringLiteral("TntTreeView2"));
    choose(alphabet, QStringLiteral("B"));
    save(&w, QStringLiteral("syllables-b.png"));

    choose(alphabet, QStringLiteral("Exercise"));
    if (QWidget* exercise = find<QWidget>(&w, QStringLiteral("TntFormExercise"))) {
        if (auto* letters = find<QComboBox>(exercise, QStringLiteral("TntComboBox1")))
            letters->setCurrentText(QStringLiteral("B"));
        click(find<QPushButton>(exercise, QStringLiteral("RzButton1")));
        // Row one answered (wrong choices only give a message, which is swallowed), row two shown.
        for (int i = 1; i <= 4; ++i) {
            click(find<QWidget>(exercise, QStringLiteral("Answer_%1").arg(i, 2, 10, QLatin1Char('0'))));
            auto* answer = exercise->findChild<QLabel*>(QStringLiteral("TntLabel5"));
            if (answer && answer->text() != QLatin1String("******"))
                break;
        }
        click(find<QWidget>(exercise, QStringLiteral("TntLabel8")));
    }
    save(&w, QStringLiteral("exercise.png"));

    click(find<QPushButton>(&w, QStringLiteral("RzButton2")));
    // Lesson pages have controls of the same names: take the Word module's own.
    QWidget* panel3 = find<QWidget>(&w, QStringLiteral("Panel3"));
    auto* word = panel3 ? find<QTabWidget>(panel3, QStringLiteral("RzPageControl1")) : nullptr;
    if (word) {
        word->setCurrentIndex(0);
        settle();
        // labelWithText searches only the current tab's widget, so a label with the same character
        // on another tab cannot be clicked by mistake.
        click(labelWithText(word->widget(0), QStringLiteral("土")));
        save(&w, QStringLiteral("word-strokes.png"));
        word->setCurrentIndex(1);
        settle();
        click(labelWithText(word->widget(1), QStringLiteral("刮")));
        save(&w, QStringLiteral("word-components.png"));
        word->setCurrentIndex(2);
        settle();
        if (QWidget* tab = word->widget(2)) {
            // Saves each letter button of the third tab as its own picture, stroke-a.png to
            // stroke-z.png; a missing button counts one failure and its picture is skipped.
            for (QChar letter : QStringLiteral("abcdefghijklmnopqrstuvwxyz"))
                save(find<QWidget>(tab, QStringLiteral("RzBitBtn_") + letter), QStringLiteral("stroke-%1.png").arg(letter));
            // Clicks the buttons for a, a and d in that order before the edit is filled and
            // RzButton8 is pressed; the order of clicks is part of the state the picture shows.
            for (const char* letter : {"a", "a", "d"})
                click(find<QWidget>(tab, QStringLiteral("RzBitBtn_") + QLatin1String(letter)));
            if (auto* edit = find<QLineEdit>(tab, QStringLiteral("TntEdit1")))
                edit->setText(QStringLiteral("学"));
            click(find<QPushButton>(tab, QStringLiteral("RzButton8")));
        }
        save(&w, QStringLiteral("writing-demo.png"));
    }

    click(find<QPushButton>(&w, QStringLiteral("RzButton3")));
    choose(find<QTreeWidget>(&w, QStringLiteral("TntTreeView1")), QStringLiteral("2:Daily Greeting"));
    save(&w, QStringLiteral("lesson-unit2.png"));

    click(find<QPushButton>(&w, QStringLiteral("RzButton4")));
    if (auto* dictionary = find<QTabWidget>(&w, QStringLiteral("RzPageControl3"))) {
        dictionary->setCurrentIndex(0);
        if (QWidget* tab = dictionary->widget(0)) {
            for (const char* letter : {"a", "a", "d"})
                click(find<QWidget>(tab, QStringLiteral("RzBitBtn_d") + QLatin1String(letter)));
            if (auto* edit = find<QLineEdit>(tab, QStringLiteral("TntEdit2")))
                edit->setText(QStringLiteral("学"));
        }
        save(&w, QStringLiteral("dictionary-chinese.png"));
        dictionary->setCurrentIndex(1);
        // Looked up from the whole window rather than from the second tab, so the first Edit1
        // found anywhere under it is used.
        if (auto* edit = find<QLineEdit>(&w, QStringLiteral("Edit1")))
            edit->setText(QStringLiteral("tea"));
        click(find<QPushButton>(&w, QStringLiteral("RzButton14")));
        save(&w, QStringLiteral("dictionary-english.png"));
    }

    click(find<QPushButton>(&w, QStringLiteral("RzButton5")));
    if (auto* appendix = find<QTabWidget>(&w, QStringLiteral("RzPageControl2"))) {
        appendix->setCurrentIndex(0);
        choose(find<QTreeWidget>(&w, QStringLiteral("TntTreeView3")), QStringLiteral("Colors"));
        save(&w, QStringLiteral("daily-words.png"));
        appendix->setCurrentIndex(1);
        if (auto* edit = find<QLineEdit>(&w, QStringLiteral("TntEdit3")))
            edit->setText(QStringLiteral("tea"));
        click(find<QPushButton>(&w, QStringLiteral("RzButton13")));
        save(&w, QStringLiteral("sentences.png"));
    }

    // Called after every module picture, so the writing window is grabbed last, with a longer wait
    // before the grab.
    TTntForm_writtingdemo::showCharacter(QStringLiteral("好"));
    settle(400);
    save(&writingDemo, QStringLiteral("writing-window.png"));
}

void helpWindowShot(const QString& chm)
{
    QString why;
    // On failure why holds the reason, which is reported together with the file name, and no
    // picture is taken.
    auto archive = help::ChmArchive::open(chm, &why);
    if (!archive)
        return fail(QStringLiteral("%1: %2").arg(chm, why));
    // The viewer takes the archive by move, so archive is no longer used after this line.
    help::HelpViewer viewer(std::move(archive));
    viewer.resize(900, 560);
    viewer.show();
    viewer.browser()->openPage(QStringLiteral("/stroke-alphabet.html"));
    save(&viewer, QStringLiteral("help-window.png"));
}

// Pictures of the help window in use: contents, a page with a picture, the index, a search.
void helpWindowTour(const QString& chm)
{
    QString why;
    auto archive = help::ChmArchive::open(chm, &why);
    if (!archive)
        return fail(QStringLiteral("%1: %2").arg(chm, why));
    help::HelpViewer viewer(std::move(archive));
    viewer.resize(960, 640);
    viewer.show();
    save(&viewer, QStringLiteral("viewer-contents.png"));
    viewer.browser()->openPage(QStringLiteral("/exercise.html"));
    save(&viewer, QStringLiteral("viewer-picture.png"));
    auto* tabs = find<QTabWidget>(&viewer, QStringLiteral("HelpTabs"));
    if (tabs)
        tabs->setCurrentIndex(1);
    if (auto* filter = find<QLineEdit>(&viewer, QStringLiteral("HelpIndexFilter"))) {
        // Keys are typed and Return is pressed rather than setting the text, so the filter reacts
        // as it does to a user.
        QTest::keyClicks(filter, QStringLiteral("wild"));
        QTest::keyClick(filter, Qt::Key_Return);
    }
    save(&viewer, QStringLiteral("viewer-index.png"));
    if (tabs)
        tabs->setCurrentIndex(2);
    if (auto* text = find<QLineEdit>(&viewer, QStringLiteral("HelpSearchText"))) {
        QTest::keyClicks(text, QStringLiteral("double-click"));
        QTest::keyClick(text, Qt::Key_Return);
    }
    // Only when the search produced results is itemClicked emitted for the first one, so the
    // viewer opens that page before the last grab.
    if (auto* results = find<QListWidget>(&viewer, QStringLiteral("HelpSearchResults")); results && results->count())
        emit results->itemClicked(results->item(0));
    save(&viewer, QStringLiteral("viewer-search.png"));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zixue"));
    // The Fusion style is set before any window is built, so every picture is drawn in that one
    // style rather than the desktop's default.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: help-shots <out-dir> [--help-window|--help-tour <help.chm>]\n"
                             "Run from the folder holding hanziku.mdb.\n");
        return 2;
    }
    g_out = QDir(args[1]);
    g_out.mkpath(QStringLiteral("."));
    // Messages of the program (a wrong exercise choice) must not stop the run.
    MessageBox::setHook([](const QString&) {});
    // Each mode flag needs its help file as the fourth argument; with fewer arguments, e.g.
    // "help-shots out --help-window", the checks fail and the program pictures run instead.
    if (args.size() >= 4 && args[2] == QLatin1String("--help-window"))
        helpWindowShot(args[3]);
    else if (args.size() >= 4 && args[2] == QLatin1String("--help-tour"))
        helpWindowTour(args[3]);
    else
        programShots();
    // Exit code 0 only when no lookup or save failed anywhere; 1 otherwise, and 2 is kept for the
    // usage error above.
    return g_failures == 0 ? 0 : 1;
}
