/*
 * Lays out the basic-strokes table inside a scroll box from the built-in content: three headers,
 * two vertical rules, and for each stroke row a horizontal rule, a name label, a picture label and
 * its example words. Clicking a name plays its clip, clicking a picture animates that shape, and
 * clicking an example animates the word. Both animations draw on the shared picture widget with
 * the hidden mask. The stroke pictures are drawn from database records at first show, and later
 * shows retry until that read returns something.
 */
#include "reference/strokes_tab.h"

#include "reference/reference_content.h"
#include "reference/reference_widgets.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "services/procedures.h"
#include "shell/click_label.h"
#include "shell/main_database.h"
#include "shell/widgets.h"
#include "strokes/animation.h"
#include "strokes/picture.h"

#include <QPixmap>

namespace zixue {

namespace {
constexpr int kTop = 26;       // first row
constexpr int kRowHeight = 25; // row pitch
constexpr int kPictureColumn = 98;
constexpr int kWordsColumn = 142;
constexpr int kWidth = 245;
} // namespace

BasicStrokesTab::BasicStrokesTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet1"));
    m_scrollBox = new ScrollBox(QStringLiteral("TntScrollBox1"), this);
    m_scrollBox->setGeometry(0, 4, 265, 392);
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("TntScrollBox1Table"));

    makeHeader(QStringLiteral("TntLabel7"), QStringLiteral("Name"), table, {8, 5});
    makeHeader(QStringLiteral("TntLabel8"), QStringLiteral("Stroke"), table, {kPictureColumn - 4, 5});
    makeHeader(QStringLiteral("TntLabel9"), QStringLiteral("Words"), table, {kWordsColumn + 4, 5});

    const QList<reference::StrokeRow>& rows = reference::builtIn().strokes;
    // The height covers the header band, every row and a 2 px margin. With 10 rows it is 26 + 250
    // + 2 = 278, and the vertical rules span the same height.
    const int height = kTop + int(rows.size()) * kRowHeight + 2;
    makeRule(table, {kPictureColumn - 6, 0, 1, height});
    makeRule(table, {kWordsColumn - 3, 0, 1, height});
    const QFont cjk = fonts::cjk(16);
    for (int i = 0; i < rows.size(); ++i) {
        const reference::StrokeRow& row = rows[i];
        const int y = kTop + i * kRowHeight;
        // Each row's rule sits 2 px above its labels and runs across the full table width.
        makeRule(table, {0, y - 2, kWidth, 1});

        auto* name = new ClickLabel(row.label, QString(), table);
        name->setText(row.name);
        name->setFont(cjk);
        name->setGeometry(4, y, kPictureColumn - 12, 22);
        connect(name, &ClickLabel::clicked, this, [this, clip = row.clip] { nameClick(clip); });

        auto* picture = new ClickLabel(row.picture, QString(), table);
        // The label named TntImage3 is 22 px tall; every other stroke picture is 25 px.
        picture->setGeometry(kPictureColumn + 8, y - 1, 25, row.picture == QLatin1String("TntImage3") ? 22 : 25);
        connect(picture, &ClickLabel::clicked, this, [this, key = row.key] { pictureClick(key); });
        // Keyed by shape key, so drawPictures can find each label's records and marked strokes.
        m_pictures.insert(row.key, picture);

        int x = kWordsColumn + 4;
        for (const reference::StrokeExample& e : row.examples) {
            auto* word = new ClickLabel(e.label, QString(), table);
            word->setText(e.word);
            word->setFont(cjk);
            word->setGeometry(x, y, 22, 22);
            connect(word, &ClickLabel::clicked, this,
                    [this, word, position = e.position] { exampleClick(word, position); });
            // Examples start just right of the words rule and step 32 px apart, each 22 px wide.
            x += 32;
        }
    }
    table->resize(kWidth, height);
    m_scrollBox->setWidget(table);

    m_picture = new Picture(QStringLiteral("TntImage5"), this);
    // The animation picture sits 40 px right of the scroll box's right edge.
    m_picture->move(m_scrollBox->geometry().right() + 40, 60);
    m_mask = new Picture(QStringLiteral("TntImage6"), this);
    m_mask->hide();
}

void BasicStrokesTab::nameClick(const QString& clip)
{
    PlayEnabled = 1;
    PlayClips(clip, kOtherFolder);
}

void BasicStrokesTab::pictureClick(const QString& key)
{
    AnimateShape(m_db.query(1), key, *m_picture, *m_mask);
}

void BasicStrokesTab::exampleClick(QLabel* label, int position)
{
    AnimateWord(m_db.query(1), label, *m_picture, *m_mask, position);
}

void BasicStrokesTab::drawPictures()
{
    const QHash<QString, QStringList> records = readShapeRecords(m_db.connection());
    // An empty read leaves m_picturesDrawn false, so the next show tries again.
    if (records.isEmpty())
        return;
    m_picturesDrawn = true;
    const reference::Content& content = reference::builtIn();
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        const reference::ShapeSource* source = content.shape(it.key());
        it.value()->setPixmap(QPixmap::fromImage(
            shapeThumbnail(records.value(it.key()), source ? source->marked : QList<int>{}, it.value()->size())));
    }
}

void BasicStrokesTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_picturesDrawn)
        drawPictures();
}

} // namespace zixue
