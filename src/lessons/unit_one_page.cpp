/*
 * Builds the unit one page: one tab whose scroll box holds a content widget laid out top-down from
 * a JSON resource. First come a centred title and the introduction, then each section with its
 * heading and paragraphs. Depending on the section's key, that is followed by rows of clickable
 * letters, tone syllables, stroke pictures with their names, or writing rules with their English.
 * Sheet carries the running y and numbers the edits and labels in creation order, and each builder
 * moves y below what it placed. The content is sized to the final y only after everything is
 * placed, and only then handed to the scroll box.
 */
#include "lessons/unit_one_page.h"

#include "lessons/lesson_widgets.h"
#include "pinyin/alphabet_table.h"
#include "pinyin/syllable_inventory.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "services/procedures.h"
#include "services/resources.h"
#include "shell/click_label.h"
#include "shell/widgets.h"

#include <QFile>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QPainter>
#include <QTabWidget>

namespace zixue::lessons {

namespace {

constexpr int kContentWidth = 574;
constexpr int kLeft = 16;
constexpr int kTextWidth = 540;

QJsonObject unitOneContent()
{
    // The resources are made available before the path is opened.
    ensureContentResources();
    QFile file(QStringLiteral(":/content/lessons/unit01.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("unit one content is missing");
        // A missing or unparsable file gives an empty object, leaving a page with an empty title
        // and no sections.
        return {};
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        qWarning("unit one content does not parse");
    return doc.object();
}

// A missing key, or a value that is not an object, gives an empty string.
QString text(const QJsonValue& v, const char* key) { return v.toObject().value(QLatin1String(key)).toString(); }

class Sheet
{
public:
    explicit Sheet(QWidget* content) : m_content(content) {}
    // The top of the next row on the content widget, in pixels.
    int y = 8;

    TextLine* edit(const QString& t, const QFont& font, int x, int top)
    {
        // Names run "TntEdit1", "TntEdit2" and so on in creation order, so reordering the build
        // renames the controls.
        auto* line = new TextLine(QStringLiteral("TntEdit%1").arg(++m_edits), t, font, m_content);
        line->move(x, top);
        return line;
    }

    QLabel* label(const QString& t, const QFont& font, int x, int top, int width = 0)
    {
        return makeTextLabel(QStringLiteral("TntLabel%1").arg(++m_labels), t, font, m_content, {x, top}, width);
    }

    void heading(const QJsonValue& heading, int x, bool major)
    {
        // Major headings get 12 pixels above them and minor ones 6. The English is placed 8 pixels
        // right of the Chinese, on its baseline.
        y += major ? 12 : 6;
        TextLine* zh = edit(text(heading, "chinese"), fonts::cjk(16, true), x, y);
        label(text(heading, "english"), fonts::sans(16, major), zh->x() + zh->width() + 8,
              y + baselineOffset(zh->font(), fonts::sans(16, major), false));
        y += 28;
    }

    void paragraph(const QString& chinese, const QString& english, int x = kLeft, int width = kTextWidth)
    {
        // Each wrapped line is its own edit, 22 pixels below the last. An English block sits 4
        // below the Chinese and then takes its height plus 10.
        for (const QString& line : wrapChinese(chinese, fonts::cjk(16), width)) {
            edit(line, fonts::cjk(16), x, y);
            y += 22;
        }
        if (!english.isEmpty())
            y += label(english, fonts::sans(16), x, y + 4, width)->height() + 10;
    }

    // A group of clickable letters, one row per table row, evenly spaced.
    void letters(const QList<pinyin::AlphabetLabel>& group, int pitch)
    {
        // row starts at -1, so the first item opens a row without the extra 30 pixels.
        int row = -1;
        int x = kLeft + 14;
        for (const pinyin::AlphabetLabel& item : group) {
            if (item.row != row) {
                if (row >= 0)
                    y += 30;
                row = item.row;
                x = kLeft + 14;
            }
            auto* letter = new ClickLabel(item.name, item.caption, m_content);
            letter->setFont(fonts::sans(16, true));
            letter->setContextMenuPolicy(Qt::NoContextMenu);
            letter->adjustSize();
            // A row that overflows continues on a new line while the same table row goes on.
            if (x + letter->width() > kContentWidth - 10) { // a row too long for the sheet goes on below
                y += 30;
                x = kLeft + 14;
            }
            letter->move(x, y);
            // x moves on by the fixed pitch, whatever the letter's width.
            x += pitch;
            const QString clip = item.clip;
            // The clip is captured by value and the letter is the context, so the connection lives
            // as long as the letter.
            QObject::connect(letter, &ClickLabel::clicked, letter, [clip] { playUnitOneItem(clip, kPinyinFolder); });
        }
        y += 36;
    }

private:
    QWidget* m_content;
    int m_edits = 0;
    int m_labels = 0;
};

} // namespace

StrokePicture::StrokePicture(const QString& objectName, QList<QPointF> shape, QWidget* parent)
    : QWidget(parent), m_shape(std::move(shape))
{
    setObjectName(objectName);
    setFixedSize(25, 25);
    setCursor(Qt::PointingHandCursor);
    setContextMenuPolicy(Qt::NoContextMenu);
}

void StrokePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(204, 255, 255));
    p.setRenderHint(QPainter::Antialiasing);
    // A dot is short: draw it heavier so it reads as a dot, not a dash.
    QPen pen(Qt::black, m_shape.size() == 2 && QLineF(m_shape.at(0), m_shape.at(1)).length() < 9 ? 3.6 : 2.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.drawPolyline(m_shape.constData(), int(m_shape.size()));
}

void StrokePicture::mousePressEvent(QMouseEvent* event)
{
    // Same click rule as SpeakerIcon: a left press, then a left release inside the picture.
    m_pressed = event->button() == Qt::LeftButton;
}

void StrokePicture::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click)
        emit clicked();
}

TTntForm01::TTntForm01(QWidget* parent) : QWidget(parent)
{
    QTabWidget* tabs = makePageFrame(this, 1);
    m_popup = makePopupMenu(this, 1);
    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("TabSheet1"));
    sheet->setAutoFillBackground(true);
    QPalette pal = sheet->palette();
    pal.setColor(QPalette::Window, kSkyBlue);
    sheet->setPalette(pal);
    tabs->addTab(sheet, QStringLiteral("The Basic Knowledge of Chinese"));
    // Made before the content, because the scroll box needs the popup menu that was created just
    // before it.
    ScrollBox* box = makeScrollBox(QStringLiteral("TntScrollBox3"), sheet, m_popup, {-3, -2, 594, 400});
    box->setFont(fonts::cjk(16));

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setAutoFillBackground(true);
    content->setContextMenuPolicy(Qt::NoContextMenu);
    pal = content->palette();
    pal.setColor(QPalette::Window, kWindow);
    content->setPalette(pal);

    const QJsonObject unit = unitOneContent();
    Sheet s(content);
    const QJsonValue title = unit.value(QLatin1String("title"));
    TextLine* zh = s.edit(text(title, "chinese"), fonts::cjk(18, true), 0, s.y);
    // Centred after measuring: a title 200 wide moves to x = (574 - 200) / 2 = 187.
    zh->move((kContentWidth - zh->width()) / 2, zh->y());
    s.y += 28;
    QLabel* en = s.label(text(title, "english"), fonts::sans(16, true), 0, s.y);
    en->move((kContentWidth - en->width()) / 2, en->y());
    s.y += 32;
    const QJsonObject intro = unit.value(QLatin1String("introduction")).toObject();
    // Each Chinese introduction line is wrapped as a paragraph of its own. The English lines
    // follow as separate labels, 2 pixels apart.
    for (const QJsonValue& line : intro.value(QLatin1String("chinese")).toArray())
        s.paragraph(line.toString(), {});
    s.y += 4;
    for (const QJsonValue& line : intro.value(QLatin1String("english")).toArray())
        s.y += s.label(line.toString(), fonts::sans(16), kLeft, s.y, kTextWidth)->height() + 2;

    int image = 0;
    for (const QJsonValue& value : unit.value(QLatin1String("sections")).toArray()) {
        const QJsonObject section = value.toObject();
        const QString key = section.value(QLatin1String("key")).toString();
        // The four major keys put their heading at 10 with the larger spacing, and the rest at 24.
        const bool major = QStringList{"pinyin", "strokes", "writing", "words"}.contains(key);
        s.heading(section.value(QLatin1String("heading")), major ? kLeft - 6 : kLeft + 8, major);
        for (const QJsonValue& p : section.value(QLatin1String("paragraphs")).toArray())
            s.paragraph(text(p, "chinese"), text(p, "english"));

        if (key == QLatin1String("alphabet")) {
            s.letters(pinyin::alphabetLetters(), 70);
        } else if (key == QLatin1String("initials")) {
            s.letters(pinyin::alphabetInitials(), 38);
        } else if (key == QLatin1String("finals")) {
            s.letters(pinyin::alphabetFinals(), 38);
        } else if (key == QLatin1String("tones")) {
            // mā má mǎ mà ma: each plays its own syllable (the flag stays raised, as for every item here).
            int n = 0;
            for (const QJsonValue& t : section.value(QLatin1String("tones")).toArray()) {
                const QString marked = text(t, "pinyin");
                const int x = kLeft + 14;
                auto* syllable = new ClickLabel(QStringLiteral("TntLabel_tone%1").arg(++n), marked, content);
                syllable->setFont(fonts::pinyin(16, true));
                syllable->setContextMenuPolicy(Qt::NoContextMenu);
                syllable->adjustSize();
                // The syllable is lowered onto the baseline of the Chinese edit beside it.
                syllable->move(x, s.y + baselineOffset(fonts::cjk(16), syllable->font(), false));
                // A syllable the inventory does not know gets no click handler and stays silent.
                if (const pinyin::ToneSyllable* found = pinyin::SyllableInventory::instance().byMarked(marked)) {
                    const QString clip = found->clip;
                    QObject::connect(syllable, &ClickLabel::clicked, syllable,
                                     [clip] { playUnitOneItem(clip, kWordFolder); });
                }
                // The columns sit at x, x + 40, x + 76 and x + 170, and each tone row takes 26
                // pixels.
                s.edit(text(t, "chinese"), fonts::cjk(16), x + 40, s.y);
                s.edit(text(t, "name"), fonts::cjk(16), x + 76, s.y);
                s.label(text(t, "english"), fonts::sans(16), x + 170, s.y + baselineOffset(fonts::cjk(16), fonts::sans(16), false));
                s.y += 26;
            }
            s.y += 6;
        } else if (key == QLatin1String("strokes")) {
            const QJsonArray strokes = section.value(QLatin1String("strokes")).toArray();
            constexpr int kColumns = 3;
            constexpr int kColumnWidth = 180;
            for (qsizetype i = 0; i < strokes.size(); ++i) {
                const QJsonObject stroke = strokes.at(i).toObject();
                // Three columns 180 apart and rows 32 high: stroke 4 lands in column 1, row 1, at
                // x = 16 + 10 + 180 = 206 and top = y + 32, with its picture 100 pixels to the
                // right.
                const int x = kLeft + 10 + int(i % kColumns) * kColumnWidth;
                const int top = s.y + int(i / kColumns) * 32;
                s.edit(stroke.value(QLatin1String("name")).toString(), fonts::cjk(16), x, top + 2);
                QList<QPointF> shape;
                for (const QJsonValue& point : stroke.value(QLatin1String("shape")).toArray())
                    shape.append({point.toArray().at(0).toDouble(), point.toArray().at(1).toDouble()});
                auto* picture = new StrokePicture(QStringLiteral("Image%1").arg(++image), shape, content);
                picture->move(x + 100, top);
                const QString clip = stroke.value(QLatin1String("clip")).toString();
                connect(picture, &StrokePicture::clicked, picture, [clip] { playUnitOneItem(clip, kOtherFolder); });
            }
            // Rows are rounded up: 7 strokes take 3 rows, or 96 pixels, plus 8.
            s.y += int((strokes.size() + kColumns - 1) / kColumns) * 32 + 8;
        } else if (key == QLatin1String("writing")) {
            for (const QJsonValue& e : section.value(QLatin1String("examples")).toArray()) {
                TextLine* rule = s.edit(text(e, "chinese"), fonts::cjk(16), kLeft + 14, s.y);
                // The English starts at 236 or 12 pixels past the rule, whichever is further. Past
                // 330 it drops to the next line at 56 instead, wrapping to the right edge less 8.
                int x = std::max(kLeft + 220, rule->x() + rule->width() + 12);
                if (x > 330) { // a long rule: its English goes below it
                    s.y += 24;
                    x = kLeft + 40;
                }
                QLabel* english = s.label(text(e, "english"), fonts::sans(16), x,
                                          s.y + baselineOffset(fonts::cjk(16), fonts::sans(16), false), kContentWidth - x - 8);
                // Each example takes at least 26 pixels, more when its English wraps.
                s.y += std::max(26, english->height() + 6);
            }
            s.y += 6;
        }
    }
    // The final y sets the content height, so every placement must happen before this resize and
    // the hand-over to the scroll box.
    content->resize(kContentWidth, s.y + 16);
    box->setWidget(content);
    tabs->setCurrentIndex(0);
}

} // namespace zixue::lessons
