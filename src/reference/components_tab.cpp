/*
 * Builds the components reference page: a scrollable table with one row per built-in component,
 * holding a clickable name, its forms and its example words. Clicking a name plays its sound clip,
 * clicking a form animates that shape, and clicking an example animates the word with its
 * highlight set; all animations draw into m_picture with the hidden m_mask. Picture forms start
 * empty and are registered by shape key in m_pictures. At the first show where the database has
 * shape records, drawPictures fills them with thumbnails.
 */
#include "reference/components_tab.h"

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
// Layout in pixels. Headers sit at y = 5, the header rule at kTop − 3 = 23, and row i at kTop +
// i·kRowHeight, so row 2 is at y = 78.
constexpr int kTop = 26;       // first row
constexpr int kRowHeight = 26; // row pitch
constexpr int kFormsColumn = 72;
constexpr int kExamplesColumn = 242;
constexpr int kFormPitch = 33;
constexpr int kExamplePitch = 28;
constexpr int kWidth = 363;
} // namespace

ComponentsTab::ComponentsTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet2"));
    m_scrollBox = new ScrollBox(QStringLiteral("TntScrollBox2"), this);
    m_scrollBox->setGeometry(0, 3, 383, 394);
    m_scrollBox->setFont(fonts::cjk(16));
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("TntScrollBox2Table"));

    makeHeader(QStringLiteral("TntLabel118"), QStringLiteral("Name"), table, {8, 5});
    makeHeader(QStringLiteral("TntLabel119"), QStringLiteral("Chinese Word Components"), table, {kFormsColumn - 2, 5});
    makeHeader(QStringLiteral("TntLabel272"), QStringLiteral("Exemple"), table, {kExamplesColumn + 6, 5});

    const QList<reference::ComponentRow>& rows = reference::builtIn().components;
    // Table height is the header plus every row plus a 2 px margin; 10 rows give 26 + 260 + 2 =
    // 288. The vertical rules use it to span the whole table.
    const int height = kTop + int(rows.size()) * kRowHeight + 2;
    // The column rules sit 6 px left of the forms column and 4 px left of the examples column.
    makeRule(table, {kFormsColumn - 6, 0, 1, height});
    makeRule(table, {kExamplesColumn - 4, 0, 1, height});
    makeRule(table, {0, kTop - 3, kWidth, 1});
    const QFont cjk = fonts::cjk(16);
    for (int i = 0; i < rows.size(); ++i) {
        const reference::ComponentRow& row = rows[i];
        const int y = kTop + i * kRowHeight;

        auto* name = new ClickLabel(QStringLiteral("TntLabel_n") + row.clip, QString(), table);
        name->setText(row.name);
        name->setFont(cjk);
        name->setGeometry(4, y, kFormsColumn - 10, 24);
        // The clip is copied into the lambda, so the click still has it after the loop has moved
        // on.
        connect(name, &ClickLabel::clicked, this, [this, clip = row.clip] { nameClick(clip); });

        int x = kFormsColumn;
        // Forms run left to right 33 px apart; four forms starting at 72 end at 72 + 99 + 25 =
        // 196, short of the examples column at 242.
        for (const reference::ComponentForm& form : row.forms) {
            ClickLabel* item = nullptr;
            // A picture form takes its objectName from the content and stays blank until
            // drawPictures. A caption form is named "TntLabel_f" plus its key.
            if (form.isPicture()) {
                item = new ClickLabel(form.picture, QString(), table);
                item->setGeometry(x, y - 1, 25, 25);
                // QHash::insert replaces an earlier label with the same key, so a key used twice
                // keeps only its last picture; check reports such keys.
                m_pictures.insert(form.key, item);
            } else {
                item = new ClickLabel(QStringLiteral("TntLabel_f") + form.key, QString(), table);
                item->setText(form.caption);
                item->setFont(cjk);
                item->setAlignment(Qt::AlignCenter);
                item->setGeometry(x, y, 25, 24);
            }
            connect(item, &ClickLabel::clicked, this, [this, key = form.key] { formClick(key); });
            x += kFormPitch;
        }

        x = kExamplesColumn + 6;
        for (int e = 0; e < row.examples.size(); ++e) {
            const reference::ComponentExample& example = row.examples[e];
            // Example labels are named "TntLabel_e", then the clip, then the 1-based example
            // index.
            auto* word = new ClickLabel(QStringLiteral("TntLabel_e%1_%2").arg(row.clip).arg(e + 1), QString(), table);
            word->setText(example.word);
            word->setFont(cjk);
            word->setGeometry(x, y, 24, 24);
            connect(word, &ClickLabel::clicked, this,
                    [this, word, set = example.highlight] { exampleClick(word, set); });
            x += kExamplePitch;
        }
    }
    table->resize(kWidth, height);
    m_scrollBox->setWidget(table);

    m_picture = new Picture(QStringLiteral("TntImage7"), this);
    // The picture sits 40 px right of the scroll box's right edge.
    m_picture->move(m_scrollBox->geometry().right() + 40, 60);
    m_mask = new Picture(QStringLiteral("TntImage8"), this);
    m_mask->hide();
}

void ComponentsTab::nameClick(const QString& clip)
{
    // PlayEnabled is set to 1 before every play, and the clip comes from the other-sounds folder.
    PlayEnabled = 1;
    PlayClips(clip, kOtherFolder);
}

void ComponentsTab::formClick(const QString& key)
{
    AnimateShape(m_db.query(1), key, *m_picture, *m_mask);
}

void ComponentsTab::exampleClick(QLabel* label, const QString& highlightSet)
{
    AnimateWordSet(m_db.query(1), label, *m_picture, *m_mask, highlightSet);
}

void ComponentsTab::drawPictures()
{
    // With no shape records the method returns without setting m_picturesDrawn, so the next show
    // tries again.
    const QHash<QString, QStringList> records = readShapeRecords(m_db.connection());
    if (records.isEmpty())
        return;
    m_picturesDrawn = true;
    const reference::Content& content = reference::builtIn();
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it) {
        const reference::ShapeSource* source = content.shape(it.key());
        // Each thumbnail is sized to its label and uses the record stored under the form's key,
        // with the shape's marked strokes, or none when the content does not define the shape.
        it.value()->setPixmap(QPixmap::fromImage(
            shapeThumbnail(records.value(it.key()), source ? source->marked : QList<int>{}, it.value()->size())));
    }
}

void ComponentsTab::showEvent(QShowEvent* event)
{
    // The base handler runs first. Pictures are drawn only once, on the first show that finds
    // records.
    QWidget::showEvent(event);
    if (!m_picturesDrawn)
        drawPictures();
}

} // namespace zixue
