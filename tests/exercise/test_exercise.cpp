/*
 * Tests the pinyin listening exercise page: once a letter is chosen in TntComboBox1, pressing
 * RzButton1 draws ten rows, each with a sound image, a masked answer label, a ? help label and
 * four choice labels, exactly one of which is the row's syllable. The Fixture fills pinyinE with
 * the first syllables of three inventory pages, fixes the random seed and installs a recording
 * sound backend, so that sound requests can be read back as events. Row controls are looked up by
 * name: kAnswerLabel and kHelpLabel turn row numbers into TntLabel numbers, and the choices are
 * Answer_01 to Answer_40.
 */
#include "exercise/exercise_page.h"
#include "pinyin/syllable_inventory.h"
#include "services/procedures.h"
#include "shell/click_label.h"
#include "support/test_support.h"

#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <memory>

using namespace zixue;
using namespace zixue::exercise;
using namespace zixue::test;

namespace {

// Row r's answer label is TntLabel kAnswerLabel[r] and its help label is TntLabel kHelpLabel[r];
// for example, row 3 uses TntLabel12 and TntLabel11.
constexpr int kAnswerLabel[] = {5, 7, 9, 12, 13, 16, 17, 20, 21, 24};
constexpr int kHelpLabel[] = {6, 8, 10, 11, 14, 15, 18, 19, 22, 23};

// pinyinE rows: the first `count` syllables of a page of the inventory, filed under the letter in
// lower case (the page letters) while the list offers capitals.
QString pinyinRows(QChar page, int count)
{
    QString sql;
    const auto syllables = pinyin::SyllableInventory::instance().page(page);
    // The loop stops at `count` or at the end of the page, whichever comes first.
    for (int i = 0; i < count && i < syllables.size(); ++i)
        sql += QStringLiteral("INSERT INTO pinyinE VALUES ('%1', '%2', '%3');\n")
                   .arg(page)
                   .arg(syllables.at(i).marked, syllables.at(i).clip);
    return sql;
}

// B: 12 syllables; Q: 11; Z: 9, too few for ten different rows.
QString fixtureSql() { return pinyinRows(u'b', 12) + pinyinRows(u'q', 11) + pinyinRows(u'z', 9); }

// Members are built in declaration order, so the database, the message catcher and the backend all
// exist before the page is created, and they are destroyed after it.
struct Fixture {
    FixtureDatabase db{fixtureSql()};
    MessageCatcher messages;
    ScopedRecordingBackend backend;
    std::unique_ptr<TTntFormExercise> page{static_cast<TTntFormExercise*>(createExercisePage())};

    Fixture()
    {
        backend->defaultLength = 0;
        // A fixed seed keeps the random rows the same from one run to the next.
        page->setRandomSeed(7);
        page->show();
    }
    template <typename T = QWidget>
    T* child(const QString& name) const
    {
        T* c = page->findChild<T*>(name);
        // A missing control stops the run with its name instead of leaving a null pointer to be
        // dereferenced.
        if (!c)
            qFatal("no control %s", qPrintable(name));
        return c;
    }
    QLabel* answer(int row) const { return child<QLabel>(QStringLiteral("TntLabel%1").arg(kAnswerLabel[row])); }
    ClickLabel* help(int row) const
    {
        return child<ClickLabel>(QStringLiteral("TntLabel%1").arg(kHelpLabel[row]));
    }
    ClickLabel* choice(int row, int column) const
    {
        // Choice labels are numbered r*4+c+1 in two digits, so row 2, column 3 is Answer_12.
        return child<ClickLabel>(QStringLiteral("Answer_%1").arg(row * 4 + column + 1, 2, 10, QLatin1Char('0')));
    }
    void chooseLetter(const QString& letter) const
    {
        auto* box = child<QComboBox>(QStringLiteral("TntComboBox1"));
        // findText gives -1 for a letter that is not listed, which leaves no letter selected.
        box->setCurrentIndex(box->findText(letter));
    }
    void build() const { QTest::mouseClick(child<QPushButton>(QStringLiteral("RzButton1")), Qt::LeftButton); }
    QString rightPinyin(int row) const
    {
        // The row's clip is looked up in the inventory to get the tone-marked spelling that the
        // right choice shows.
        return pinyin::SyllableInventory::instance().byClip(page->exerciseClips().at(row))->marked;
    }
    // Gives -1 when no choice shows the right syllable.
    int rightColumn(int row) const
    {
        for (int c = 0; c < 4; ++c)
            if (choice(row, c)->text() == rightPinyin(row))
                return c;
        return -1;
    }
    // The Image markers are left out because only one row shows its marker at a time.
    bool rowsShown() const
    {
        for (int row = 0; row < 10; ++row) {
            if (!child(QStringLiteral("TntImage%1").arg(row + 1))->isVisible() || !answer(row)->isVisible() ||
                !help(row)->isVisible())
                return false;
            for (int c = 0; c < 4; ++c)
                if (!choice(row, c)->isVisible())
                    return false;
        }
        return true;
    }
    // The choice labels are left out because before any build they stay visible with empty text.
    bool rowsHidden() const
    {
        for (int row = 0; row < 10; ++row) {
            if (child(QStringLiteral("TntImage%1").arg(row + 1))->isVisible() ||
                child(QStringLiteral("Image%1").arg(row + 1))->isVisible() || answer(row)->isVisible() ||
                help(row)->isVisible())
                return false;
        }
        return true;
    }
};

// The colour the label is drawn in.
QColor textColour(const QWidget* w) { return w->palette().color(w->foregroundRole()); }

} // namespace

class TestExercise : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void buildGivesTenRowsOfFourChoices();
    void answeringRows();
    void playingARowMovesTheMarker();
    void letterChangeHidesTheRows();
    void everySyllableCanBeDrawn();
    void refusals_data();
    void refusals();
    void missingDatabase();
};

void TestExercise::startState()
{
    Fixture f;
    QCOMPARE(f.page->objectName(), QStringLiteral("TntFormExercise"));
    // The page is 603 by 414 pixels.
    QCOMPARE(f.page->size(), QSize(603, 414));
    QCOMPARE(f.child<QLabel>(QStringLiteral("TntLabel1"))->text(), QStringLiteral("Select a letter"));
    auto* box = f.child<QComboBox>(QStringLiteral("TntComboBox1"));
    QCOMPARE(box->count(), 22);
    QStringList letters;
    for (int i = 0; i < box->count(); ++i)
        letters.append(box->itemText(i));
    // The list offers 22 capitals, leaving out I, O, U and V.
    QCOMPARE(letters.join(QString()), QStringLiteral("ABCDEFGHJKLMNPQRSTWXYZ"));
    // No letter is selected at the start.
    QCOMPARE(box->currentIndex(), -1);
    QVERIFY(!box->isEditable());
    QCOMPARE(f.child<QPushButton>(QStringLiteral("RzButton1"))->text(), QStringLiteral("Exercise"));
    QVERIFY(f.rowsHidden());
    for (int row = 0; row < 10; ++row)
        for (int c = 0; c < 4; ++c) {
            QVERIFY(f.choice(row, c)->isVisible());
            QVERIFY(f.choice(row, c)->text().isEmpty());
        }
    // Clicks on rows that were never drawn do nothing.
    QTest::mouseClick(f.choice(0, 0), Qt::LeftButton);
    QVERIFY(f.messages.messages.isEmpty());
    QVERIFY(f.backend->events.isEmpty());
}

void TestExercise::buildGivesTenRowsOfFourChoices()
{
    Fixture f;
    f.chooseLetter(QStringLiteral("B"));
    // Every one of twenty builds must give ten different clips, the marker on row 0 only, answers
    // masked as ****** in black, and four different choices per row, all from page b, exactly one
    // of them right.
    for (int build = 0; build < 20; ++build) {
        f.build();
        QVERIFY(f.messages.messages.isEmpty());
        const QStringList clips = f.page->exerciseClips();
        QCOMPARE(clips.size(), 10);
        QCOMPARE(QSet<QString>(clips.begin(), clips.end()).size(), 10);
        QVERIFY(f.rowsShown());
        for (int row = 0; row < 10; ++row) {
            QCOMPARE(f.child(QStringLiteral("Image%1").arg(row + 1))->isVisible(), row == 0);
            QCOMPARE(f.answer(row)->text(), QStringLiteral("******"));
            QCOMPARE(textColour(f.answer(row)), QColor(Qt::black));
            QSet<QString> captions;
            int right = 0;
            for (int c = 0; c < 4; ++c) {
                const QString caption = f.choice(row, c)->text();
                captions.insert(caption);
                // Every choice is a syllable of the chosen letter's list.
                const auto* s = pinyin::SyllableInventory::instance().byMarked(caption);
                QVERIFY(s && s->page == u'b');
                right += caption == f.rightPinyin(row);
            }
            QCOMPARE(captions.size(), 4);
            QCOMPARE(right, 1);
        }
    }
}

void TestExercise::answeringRows()
{
    Fixture f;
    f.chooseLetter(QStringLiteral("Q"));
    f.build();
    // A wrong choice: the message, nothing else.
    const int wrong = (f.rightColumn(2) + 1) % 4;
    QTest::mouseClick(f.choice(2, wrong), Qt::LeftButton);
    QCOMPARE(f.messages.messages, QStringList{QStringLiteral("Wrong!,Please try again!")});
    QCOMPARE(f.answer(2)->text(), QStringLiteral("******"));
    // The right choice of row 3: its pinyin in green; the other rows untouched.
    QTest::mouseClick(f.choice(2, f.rightColumn(2)), Qt::LeftButton);
    QCOMPARE(f.answer(2)->text(), f.rightPinyin(2));
    QCOMPARE(textColour(f.answer(2)), QColor(0, 128, 0));
    for (int row : {0, 1, 3, 9}) {
        QCOMPARE(f.answer(row)->text(), QStringLiteral("******"));
        QCOMPARE(textColour(f.answer(row)), QColor(Qt::black));
    }
    // "?" writes the answer in black; a right choice then turns it green; "?" again leaves it green.
    QTest::mouseClick(f.help(5), Qt::LeftButton);
    QCOMPARE(f.answer(5)->text(), f.rightPinyin(5));
    QCOMPARE(textColour(f.answer(5)), QColor(Qt::black));
    // Adding 2 modulo 4 also misses the right column; the wrong click adds a second message and
    // leaves the written answer as it was.
    QTest::mouseClick(f.choice(5, (f.rightColumn(5) + 2) % 4), Qt::LeftButton);
    QCOMPARE(f.answer(5)->text(), f.rightPinyin(5));
    QCOMPARE(f.messages.messages.size(), 2);
    QTest::mouseClick(f.choice(5, f.rightColumn(5)), Qt::LeftButton);
    QCOMPARE(textColour(f.answer(5)), QColor(0, 128, 0));
    QTest::mouseClick(f.help(5), Qt::LeftButton);
    QCOMPARE(textColour(f.answer(5)), QColor(0, 128, 0));
    // A new build resets answers and colours.
    f.build();
    QCOMPARE(f.answer(2)->text(), QStringLiteral("******"));
    QCOMPARE(textColour(f.answer(2)), QColor(Qt::black));
    // A new build adds no message of its own.
    QCOMPARE(f.messages.messages.size(), 2);
}

void TestExercise::playingARowMovesTheMarker()
{
    Fixture f;
    f.chooseLetter(QStringLiteral("B"));
    f.build();
    // PlayEnabled is cleared before the click and reads 1 afterwards.
    PlayEnabled = 0;
    QTest::mouseClick(f.child(QStringLiteral("TntImage4")), Qt::LeftButton);
    // Clicking the fourth sound image opens and then plays that row's clip, and the opened file
    // ends in /sound/word/<clip>.wma.
    QCOMPARE(f.backend->events,
             QStringList({QStringLiteral("open:word/") + f.page->exerciseClips().at(3),
                          QStringLiteral("play:word/") + f.page->exerciseClips().at(3)}));
    QVERIFY(f.backend->opened.first().endsWith(QStringLiteral("/sound/word/") + f.page->exerciseClips().at(3) +
                                                QStringLiteral(".wma")));
    QCOMPARE(int(PlayEnabled), 1);
    // The marker follows the row played, so only Image4 is now visible.
    for (int row = 0; row < 10; ++row)
        QCOMPARE(f.child(QStringLiteral("Image%1").arg(row + 1))->isVisible(), row == 3);
}

void TestExercise::letterChangeHidesTheRows()
{
    Fixture f;
    f.chooseLetter(QStringLiteral("B"));
    f.build();
    QVERIFY(f.rowsShown());
    f.chooseLetter(QStringLiteral("Q"));
    // Changing the letter hides every row, its choice labels included, and empties the clip list.
    QVERIFY(f.rowsHidden());
    for (int c = 0; c < 4; ++c)
        QVERIFY(!f.choice(0, c)->isVisible());
    QVERIFY(f.page->exerciseClips().isEmpty());
    QTest::mouseClick(f.help(0), Qt::LeftButton); // hidden and without a clip: nothing
    f.build();
    QVERIFY(f.rowsShown());
    // The next build draws its syllables from the new letter's page, q.
    QVERIFY(pinyin::SyllableInventory::instance().byClip(f.page->exerciseClips().first())->page == u'q');
}

void TestExercise::everySyllableCanBeDrawn()
{
    // Every syllable of the letter, the first of its list included, turns up as a row and as a
    // distractor of another row.
    Fixture f;
    f.chooseLetter(QStringLiteral("B"));
    QSet<QString> rows;
    QSet<QString> distractors;
    // Sixty builds with the fixed seed are enough to show every one of the 12 b syllables both as
    // a row's answer and as a wrong choice in some row.
    for (int build = 0; build < 60; ++build) {
        f.build();
        for (int row = 0; row < 10; ++row) {
            rows.insert(f.rightPinyin(row));
            for (int c = 0; c < 4; ++c)
                if (f.choice(row, c)->text() != f.rightPinyin(row))
                    distractors.insert(f.choice(row, c)->text());
        }
    }
    QCOMPARE(rows.size(), 12);
    QCOMPARE(distractors.size(), 12);
    QVERIFY(rows.contains(QStringLiteral("ba")));
}

// With no letter there is a message; H has no pinyinE rows and is refused silently; Z has only 9
// syllables, fewer than the ten different rows a build needs. In each case the rows stay hidden
// and no clips are set.
void TestExercise::refusals_data()
{
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("no letter") << QString() << QStringList{QStringLiteral("Please select a letter!")};
    QTest::newRow("empty list") << QStringLiteral("H") << QStringList{};
    QTest::newRow("too few syllables")
        << QStringLiteral("Z") << QStringList{QStringLiteral("This letter has too few different syllables for an exercise!")};
}

void TestExercise::refusals()
{
    QFETCH(QString, letter);
    QFETCH(QStringList, messages);
    Fixture f;
    if (!letter.isEmpty())
        f.chooseLetter(letter);
    f.build();
    QCOMPARE(f.messages.messages, messages);
    QVERIFY(f.rowsHidden());
    QVERIFY(f.page->exerciseClips().isEmpty());
}

void TestExercise::missingDatabase()
{
    // No database file exists, so choosing a letter already reports the open error.
    auto none = FixtureDatabase::withoutFile();
    MessageCatcher messages;
    std::unique_ptr<QWidget> page(createExercisePage());
    auto* box = page->findChild<QComboBox*>(QStringLiteral("TntComboBox1"));
    // Index 1 is the letter B.
    box->setCurrentIndex(1);
    QCOMPARE(messages.messages, QStringList{QStringLiteral("Open word database error!")});
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("RzButton1")), Qt::LeftButton);
    // Pressing Exercise afterwards adds no second message and draws no rows.
    QCOMPARE(messages.messages.size(), 1);
    QVERIFY(static_cast<TTntFormExercise*>(page.get())->exerciseClips().isEmpty());
}

QTEST_MAIN(TestExercise)
#include "test_exercise.moc"
