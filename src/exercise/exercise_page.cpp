/*
 * A listening exercise for one letter's syllables. Changing the letter loads that letter's clip
 * names into the first query. The button then draws kRows different clips, each with three
 * different distractor clips from a pool query, shuffles the four and shows their pinyin as
 * choices. ExerciseClips holds the drawn clip of each row by index, and every row handler checks
 * the row against its size, so rows do nothing before a build. Clicks look up the row clip's
 * pinyin to check a choice or reveal the answer. The four queries share the one connection.
 */
#include "exercise/exercise_page.h"

#include "database/query.h"
#include "database/statements.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "services/procedures.h"
#include "shell/click_label.h"
#include "shell/widgets.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QSet>

namespace zixue::exercise {

namespace {

const QString kSelectLetter = QStringLiteral("Please select a letter!");
const QString kWrongChoice = QStringLiteral("Wrong!,Please try again!");
// Ten rows of different syllables, each with three others as distractors.
const QString kTooFewSyllables =
    QStringLiteral("This letter has too few different syllables for an exercise!");
const QString kStars = QStringLiteral("******");
const QColor kRightGreen(0, 128, 0);

// Object names of each row's answer and help labels, indexed by row; both arrays hold ten entries,
// so kRows must not exceed ten.
constexpr int kAnswerLabel[] = {5, 7, 9, 12, 13, 16, 17, 20, 21, 24};
constexpr int kHelpLabel[] = {6, 8, 10, 11, 14, 15, 18, 19, 22, 23};

// Table geometry inside the scroll box: column edges and row pitch.
constexpr int kColumnEdge[] = {0, 84, 186, 274, 362, 450, 538, 588};
constexpr int kHeaderHeight = 30;
constexpr int kRowHeight = 36;
// With ten rows this is 30 + 360 + 1 = 391, taller than the 370-pixel scroll box, so the table
// scrolls vertically.
constexpr int kTableHeight = kHeaderHeight + TTntFormExercise::kRows * kRowHeight + 1;

// A 25×25 speaker: a grey body polygon and two blue arcs on its right side.
QPixmap loudspeakerPicture()
{
    QPixmap pixmap(25, 25);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(QColor(90, 90, 90));
    p.drawPolygon(QPolygonF({QPointF(3, 9), QPointF(8, 9), QPointF(14, 3), QPointF(14, 22), QPointF(8, 16),
                             QPointF(3, 16)}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 90, 200), 2));
    // Qt measures arcs in sixteenths of a degree: these start at -60° and span 120°, centred on
    // the rightward direction.
    p.drawArc(QRectF(10, 7, 8, 11), -60 * 16, 120 * 16);
    p.drawArc(QRectF(9, 3, 14, 19), -60 * 16, 120 * 16);
    return pixmap;
}

// A 16×16 green arrow pointing right; showMarker puts it beside the row that was last played.
QPixmap markerPicture()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(8, 5), QPoint(8, 1), QPoint(15, 8), QPoint(8, 15), QPoint(8, 11),
                            QPoint(1, 11)}));
    return pixmap;
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette pal = widget->palette();
    // Text too: on the table's white (base) ground a label draws in the text colour.
    pal.setColor(QPalette::WindowText, colour);
    pal.setColor(QPalette::Text, colour);
    widget->setPalette(pal);
}

// The white table with its ruled lines.
class RuledTable final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Draws one vertical line at every column edge, the top line, and kRows + 1 horizontal lines.
    // The last of these falls at 30 + kRows·36 = kTableHeight - 1, the table's bottom pixel.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(kGradientActiveCaption);
        for (int x : kColumnEdge)
            p.drawLine(x, 0, x, kTableHeight - 1);
        p.drawLine(0, 0, kColumnEdge[7], 0);
        for (int row = 0; row <= TTntFormExercise::kRows; ++row) {
            const int y = kHeaderHeight + row * kRowHeight;
            p.drawLine(0, y, kColumnEdge[7], y);
        }
    }
};

} // namespace

// The queries are ADOQuery1 to ADOQuery4 on this connection: 0 holds the letter's syllables, 1 the
// pinyin of a row's clip, 2 the distractor pool, 3 a choice's pinyin.
TTntFormExercise::TTntFormExercise(QWidget* parent) : QWidget(parent), m_connection(QStringLiteral("exercise"))
{
    setObjectName(QStringLiteral("TntFormExercise"));
    setWindowTitle(QStringLiteral("Exercise"));
    setFixedSize(603, 414);
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, kGrey244);
    setPalette(grey);

    for (int i = 0; i < 4; ++i)
        m_queries[i] = new Query(m_connection, QStringLiteral("ADOQuery%1").arg(i + 1), this);

    auto* prompt = new QLabel(QStringLiteral("Select a letter"), this);
    prompt->setObjectName(QStringLiteral("TntLabel1"));
    prompt->setFont(fonts::sans(16));
    prompt->setGeometry(12, 10, 120, 24);

    m_letters = new QComboBox(this);
    m_letters->setObjectName(QStringLiteral("TntComboBox1"));
    m_letters->setFont(fonts::sans(16));
    m_letters->setEditable(false);
    for (QChar letter : QStringLiteral("ABCDEFGHJKLMNPQRSTWXYZ"))
        m_letters->addItem(QString(letter));
    // Adding the first item selects it, so this clears the selection and the button refuses until
    // a letter is picked. The change signal is connected only afterwards, so construction runs no
    // query.
    m_letters->setCurrentIndex(-1);
    m_letters->setGeometry(136, 8, 64, 28);
    connect(m_letters, &QComboBox::currentIndexChanged, this, &TTntFormExercise::TntComboBox1Change);

    m_button = new HoverButton(QStringLiteral("RzButton1"), QStringLiteral("Exercise"), this);
    m_button->setGeometry(220, 7, 90, 30);
    connect(m_button, &QPushButton::clicked, this, &TTntFormExercise::RzButton1Click);

    auto* box = new QScrollArea(this);
    box->setObjectName(QStringLiteral("v"));
    box->setGeometry(0, 44, 603, 370);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setBackgroundRole(QPalette::Base);
    auto* table = new RuledTable;
    table->setObjectName(QStringLiteral("table"));
    table->setAutoFillBackground(true);
    QPalette white = table->palette();
    white.setColor(QPalette::Window, kWindow);
    table->setPalette(white);
    // A width of 589 keeps the rightmost ruled line, at x = 588, inside the table.
    table->resize(kColumnEdge[7] + 1, kTableHeight);
    buildTable(table);
    box->setWidget(table);
}

TTntFormExercise::~TTntFormExercise()
{
    // The queries hold the connection's driver: they go first.
    for (Query*& q : m_queries) {
        // The queries are child widgets' siblings under this page, and QWidget deletes children
        // only after the derived members are destroyed, m_connection included. Deleting them here
        // makes them go while the connection still exists.
        delete q;
        q = nullptr;
    }
}

void TTntFormExercise::buildTable(QWidget* table)
{
    const char* headers[] = {"Pronunciation", "Answer", "A", "B", "C", "D", "Help"};
    for (int column = 0; column < 7; ++column) {
        auto* header = new QLabel(QString::fromLatin1(headers[column]), table);
        header->setFont(fonts::sans(column == 0 ? 13 : 16));
        setTextColour(header, kGradientActiveCaption);
        header->setAlignment(Qt::AlignCenter);
        // Each header fills its column one pixel inside the ruled lines: column 1 starts at x 85
        // and is 101 wide.
        header->setGeometry(kColumnEdge[column] + 1, 1, kColumnEdge[column + 1] - kColumnEdge[column] - 1,
                            kHeaderHeight - 1);
    }
    const QPixmap speaker = loudspeakerPicture();
    const QPixmap arrow = markerPicture();
    const QFont courier = fonts::pinyin(24, true);
    for (int row = 0; row < kRows; ++row) {
        Row& r = m_rows[std::size_t(row)];
        const int top = kHeaderHeight + row * kRowHeight;
        // Same one-pixel inset for a row's cells: row 0 spans y 31 to 65.
        auto cell = [&](int column) {
            return QRect(kColumnEdge[column] + 1, top + 1, kColumnEdge[column + 1] - kColumnEdge[column] - 1,
                         kRowHeight - 1);
        };

        r.marker = new QLabel(table);
        r.marker->setObjectName(QStringLiteral("Image%1").arg(row + 1));
        r.marker->setPixmap(arrow);
        // Centred vertically in the row: (36 - 16) / 2 = 10 pixels below the row's top.
        r.marker->setGeometry(3, top + (kRowHeight - 16) / 2, 16, 16);

        r.loudspeaker = new ClickLabel(QStringLiteral("TntImage%1").arg(row + 1), QString(), table);
        r.loudspeaker->setPixmap(speaker);
        r.loudspeaker->setGeometry(36, top + (kRowHeight - 25) / 2, 25, 25);
        // row is captured by value, so each loudspeaker plays its own row.
        connect(r.loudspeaker, &ClickLabel::clicked, this, [this, row] { playRow(row); });

        r.answer = new QLabel(kStars, table);
        r.answer->setObjectName(QStringLiteral("TntLabel%1").arg(kAnswerLabel[row]));
        r.answer->setFont(courier);
        r.answer->setAlignment(Qt::AlignCenter);
        r.answer->setGeometry(cell(1));

        for (int column = 0; column < kChoices; ++column) {
            // Names run Answer_01 to Answer_40, numbered row·4 + column + 1 and zero-padded; row
            // 2, column 1 gives Answer_10.
            auto* choice = new ClickLabel(QStringLiteral("Answer_%1").arg(row * kChoices + column + 1, 2, 10,
                                                                          QLatin1Char('0')),
                                          QString(), table);
            choice->setFont(courier);
            setTextColour(choice, kGradientActiveCaption);
            choice->setAlignment(Qt::AlignCenter);
            choice->setGeometry(cell(2 + column));
            connect(choice, &ClickLabel::clicked, this, [this, row, column] { checkChoice(row, column); });
            r.choices[std::size_t(column)] = choice;
        }

        r.help = new ClickLabel(QStringLiteral("TntLabel%1").arg(kHelpLabel[row]), QStringLiteral("?"), table);
        r.help->setFont(fonts::sans(16, true));
        r.help->setAlignment(Qt::AlignCenter);
        r.help->setGeometry(cell(6));
        connect(r.help, &ClickLabel::clicked, this, [this, row] { revealRow(row); });

        // These stay hidden until an exercise is built; TntComboBox1Change hides them again.
        r.loudspeaker->hide();
        r.marker->hide();
        r.answer->hide();
        r.help->hide();
    }
}

void TTntFormExercise::setRandomSeed(quint64 seed)
{
    // Folds the 64-bit seed into 32 bits by XOR of its halves. m_fixedSeed stops RzButton1Click
    // from reseeding from the clock, so builds become repeatable.
    m_random.seed(quint32(seed ^ (seed >> 32)));
    m_fixedSeed = true;
}

// Uniform in [0, n). The callers pass sizes of lists they have already checked to be non-empty.
int TTntFormExercise::draw(int n) { return int(m_random.bounded(quint32(n))); }

void TTntFormExercise::showMarker(int row)
{
    // At most one marker is visible; a row outside 0..kRows-1, such as -1, hides them all.
    for (int i = 0; i < kRows; ++i)
        m_rows[std::size_t(i)].marker->setVisible(i == row);
}

void TTntFormExercise::setAnswerColour(int row, const QColor& colour)
{
    setTextColour(m_rows[std::size_t(row)].answer, colour);
}

// Empties ExerciseClips so that clicks on old rows do nothing until the next build, then loads the
// new letter's syllables into query 0.
void TTntFormExercise::TntComboBox1Change()
{
    for (Row& r : m_rows) {
        r.loudspeaker->hide();
        r.marker->hide();
        r.answer->hide();
        r.help->hide();
        for (ClickLabel* choice : r.choices)
            choice->hide();
    }
    ExerciseClips.clear();
    if (!m_queries[0]->run(QString::fromLatin1(sql::kExerciseSyllables), {{QStringLiteral("wname"), m_letters->currentText()}}))
        MessageBox::information(QString::fromLatin1(sql::kOpenWordDatabaseError));
}

void TTntFormExercise::RzButton1Click()
{
    const QString letter = m_letters->currentText();
    if (letter.isEmpty()) {
        MessageBox::information(kSelectLetter);
        return;
    }
    Query& syllables = *m_queries[0];
    // Returns without a message when the syllable query failed or the letter has no rows.
    if (!syllables.isOpen() || syllables.recordCount() == 0)
        return;
    // Drawing different clips from too small a list would never end.
    const QStringList letterClips = syllables.column(QStringLiteral("pfile"));
    // The do-while below needs kRows distinct clips to finish.
    if (QSet<QString>(letterClips.begin(), letterClips.end()).size() < kRows) {
        MessageBox::information(kTooFewSyllables);
        return;
    }

    ExerciseClips.clear();
    QStringList ChoiceCandidates;
    QStringList ShuffledChoices;
    showMarker(0);
    for (int row = 0; row < kRows; ++row) {
        m_rows[std::size_t(row)].answer->setText(kStars);
        setAnswerColour(row, Qt::black);
    }
    // Each build is reseeded from the clock unless setRandomSeed fixed the sequence.
    if (!m_fixedSeed)
        m_random.seed(quint32(QDateTime::currentMSecsSinceEpoch()));

    // Every row of a query is drawn with the same chance.
    const QString wordError = QString::fromLatin1(sql::kOpenWordDatabaseError);
    Query& pool = *m_queries[2];
    Query& choiceQuery = *m_queries[3];
    for (int row = 0; row < kRows; ++row) {
        QString clip;
        // Redraws until it finds a clip not yet used by an earlier row.
        do
            clip = letterClips.at(draw(int(letterClips.size())));
        while (ExerciseClips.contains(clip));
        ExerciseClips.append(clip);

        if (!pool.run(QString::fromLatin1(sql::kExerciseDistractors),
                      {{QStringLiteral("wname"), letter}, {QStringLiteral("spin"), clip}})) {
            MessageBox::information(wordError);
            return;
        }
        const QStringList poolClips = pool.column(QStringLiteral("pfile"));
        // The candidate loop below needs three distinct pool clips, or it would never finish.
        if (QSet<QString>(poolClips.begin(), poolClips.end()).size() < kChoices - 1) {
            MessageBox::information(kTooFewSyllables);
            return;
        }
        ChoiceCandidates.clear();
        while (ChoiceCandidates.size() < kChoices - 1) {
            const QString candidate = poolClips.at(draw(int(poolClips.size())));
            if (!ChoiceCandidates.contains(candidate))
                ChoiceCandidates.append(candidate);
        }
        // The right clip goes last, making four candidates; the shuffle below decides its column.
        ChoiceCandidates.append(clip);

        ShuffledChoices.clear();
        // Draws indices and keeps each candidate not yet taken until all four are placed, which
        // needs the four candidates to be distinct.
        while (ShuffledChoices.size() < kChoices) {
            const QString candidate = ChoiceCandidates.at(draw(kChoices));
            if (!ShuffledChoices.contains(candidate))
                ShuffledChoices.append(candidate);
        }
        for (int column = 0; column < kChoices; ++column) {
            if (!choiceQuery.run(QString::fromLatin1(sql::kExerciseChoice),
                                 {{QStringLiteral("wname"), letter},
                                  {QStringLiteral("spin"), ShuffledChoices.at(column)}})) {
                MessageBox::information(wordError);
                return;
            }
            // A choice shows the pinyin of the first row the choice query returns for that clip.
            m_rows[std::size_t(row)].choices[std::size_t(column)]->setText(
                choiceQuery.text(0, QStringLiteral("pinyin")));
        }
    }
    // Markers are left as showMarker(0) set them, so only row 0 is marked.
    for (Row& r : m_rows) {
        r.loudspeaker->show();
        r.answer->show();
        r.help->show();
        for (ClickLabel* choice : r.choices)
            choice->show();
    }
}

void TTntFormExercise::playRow(int row)
{
    // Also covers clicks made before any build or after a letter change, when ExerciseClips is
    // empty.
    if (row < 0 || row >= ExerciseClips.size())
        return;
    showMarker(row);
    // A copy: a new build or letter during the clip replaces the list.
    const QString clip = ExerciseClips.at(row);
    PlayEnabled = 1;
    PlayClips(clip, kWordFolder);
}

// Runs the pinyin lookup for the row's clip on query 1 and returns the first row's pinyin. On
// failure it shows the message and returns nullopt. The caller must check the row against
// ExerciseClips first.
std::optional<QString> TTntFormExercise::rightPinyin(int row)
{
    Query& lookup = *m_queries[1];
    if (!lookup.run(QString::fromLatin1(sql::kExerciseClipPinyin), {{QStringLiteral("pname"), ExerciseClips.at(row)}})) {
        MessageBox::information(QString::fromLatin1(sql::kOpenWordDatabaseError));
        return std::nullopt;
    }
    return lookup.text(0, QStringLiteral("pinyin"));
}

void TTntFormExercise::revealRow(int row)
{
    if (row < 0 || row >= ExerciseClips.size())
        return;
    // Reveals the answer in the colour already set (black after a build), whereas a right choice
    // turns green.
    if (const auto right = rightPinyin(row))
        m_rows[std::size_t(row)].answer->setText(*right);
}

void TTntFormExercise::checkChoice(int row, int column)
{
    if (row < 0 || row >= ExerciseClips.size())
        return;
    const auto right = rightPinyin(row);
    if (!right)
        return;
    const QString chosen = m_rows[std::size_t(row)].choices[std::size_t(column)]->text();
    // An exact string comparison: a choice counts as right only if the choice query and the pinyin
    // lookup give identical text for the clip.
    if (*right != chosen) {
        MessageBox::information(kWrongChoice);
        return;
    }
    m_rows[std::size_t(row)].answer->setText(chosen);
    setAnswerColour(row, kRightGreen);
}

// The page is created hidden and without a parent; the caller takes ownership.
QWidget* createExercisePage()
{
    auto* page = new TTntFormExercise;
    page->hide();
    return page;
}

} // namespace zixue::exercise
