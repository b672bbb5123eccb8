/*
 * Builds one unit's lesson page: a frame with three tabs (course, words, notes), each a scroll box
 * holding a content widget filled with absolutely placed selectable text lines, labels and speaker
 * icons. TabBuilder keeps a running y: each call places its widgets at y and moves y past them, so
 * the order of calls fixes the layout. One Names counter is shared by all three tabs, so object
 * names keep counting up from tab to tab. Once a tab is filled, its content widget is sized to the
 * final y and handed to its scroll box. Without content, only the title is shown, taken from the
 * catalogue.
 */
#include "lessons/lesson_page.h"

#include "lessons/lesson_check.h"
#include "lessons/lesson_widgets.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "shell/click_label.h"
#include "shell/widgets.h"

#include <QFontMetrics>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

namespace zixue::lessons {

namespace {

// All centring and wrap limits on the page are measured against this width.
constexpr int kContentWidth = 574; // the scroll box less its vertical scroll bar
constexpr int kLeft = 16;
constexpr int kTextWidth = 540;

// Names the controls of one page in creation order, as the page's designer would have.
struct Names {
    // The counters are pre-incremented, so the first names are TntEdit1, TntLabel1 and TntImage1.
    int edit = 0;
    int label = 0;
    int image = 0;
    QString nextEdit() { return QStringLiteral("TntEdit%1").arg(++edit); }
    QString nextLabel() { return QStringLiteral("TntLabel%1").arg(++label); }
    QString nextImage() { return QStringLiteral("TntImage%1").arg(++image); }
};

// Column positions of the word and number rows of one tab, wide enough for its longest entries.
struct RowColumns {
    // These are minimum positions. columnsFor moves later columns right when the tab's longest
    // entries need more room.
    int icon = 20;
    int chinese = 39;
    int pinyin = 89;
    int english = 233;
    int digits = 14;
    int numeral = 90;
    int numberPinyin = 200;
};

class TabBuilder
{
public:
    TabBuilder(QWidget* content, Names& names) : m_content(content), m_names(names) {}

    // Top of the next widget in content coordinates. Callers may also move it directly.
    int y = 8;

    // Places a text line without moving y. The caller decides how far to advance.
    TextLine* edit(const QString& text, const QFont& font, int x, int top)
    {
        auto* line = new TextLine(m_names.nextEdit(), text, font, m_content);
        line->move(x, top);
        return line;
    }

    QLabel* label(const QString& text, const QFont& font, int x, int top, int width = 0)
    {
        return makeTextLabel(m_names.nextLabel(), text, font, m_content, {x, top}, width);
    }

    // Copies clips and folder into the lambda so it does not depend on the LessonItem. Using the
    // speaker as the connection context ends the connection when the speaker is deleted.
    void icon(int x, int top, const QString& clips, const QString& folder)
    {
        auto* speaker = new SpeakerIcon(m_names.nextImage(), m_content);
        speaker->move(x, top);
        QObject::connect(speaker, &SpeakerIcon::clicked, speaker, [clips, folder] { playLessonItem(clips, folder); });
    }

    // Chinese paragraph in selectable lines, then its English in a wrapped label.
    void paragraph(const QString& chinese, const QString& english, int x, int width)
    {
        const QFont cjk = fonts::cjk(16);
        // Each wrapped Chinese line is its own text line, 22 pixels below the one before. The
        // English label then advances y by its own wrapped height.
        for (const QString& line : wrapChinese(chinese, cjk, width)) {
            edit(line, cjk, x, y);
            y += 22;
        }
        if (!english.isEmpty()) {
            y += 4;
            y += label(english, fonts::sans(16), x, y, width)->height();
        }
    }

    // Chinese heading with its English beside it (below when there is no room).
    void heading(const Bilingual& text, int x, bool bold)
    {
        const QFont cjk = fonts::cjk(16, bold);
        const QStringList lines = wrapChinese(text.chinese, cjk, kContentWidth - x - 10);
        // Every line except the last is placed here. The last is kept apart so the English can sit
        // beside it.
        for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
            edit(lines.at(i), cjk, x, y);
            y += 22;
        }
        TextLine* zh = edit(lines.back(), cjk, x, y);
        if (text.english.isEmpty()) {
            y += 26;
            return;
        }
        const QFont en = fonts::sans(16, bold);
        const int besideX = zh->x() + zh->width() + 6;
        // For example, a heading whose last line ends at x 300 gives besideX 306. The English sits
        // beside it only if its advance is under 574 - 6 - 306 = 262; otherwise it wraps on its
        // own label underneath.
        if (besideX + QFontMetrics(en).horizontalAdvance(text.english) < kContentWidth - 6) {
            label(text.english, en, besideX, y + baselineOffset(cjk, en, false));
            y += 28;
        } else {
            y += 24;
            y += label(text.english, en, x, y, kContentWidth - x - 10)->height() + 6;
        }
    }

    void item(const LessonItem& item, const RowColumns& columns)
    {
        const QFont cjk = fonts::cjk(16);
        const QFont en = fonts::sans(16);
        switch (item.kind) {
        case ItemKind::Expression: {
            const int iconX = 24;
            const int x = iconX + 19;
            const QFont py = fonts::pinyin(13);
            // wrapSyllables returns matching Chinese and pinyin lines. Each pinyin line is placed
            // above its Chinese line.
            const QList<LinePair> lines = wrapSyllables(item.chinese, item.pinyin, cjk, py, kContentWidth - x - 12);
            int bottom = y;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Later lines start 4 pixels below the previous pair. bottom is taken 2 pixels
                // above the Chinese line's lower edge.
                const int top = i == 0 ? y : bottom + 4;
                edit(lines[i].pinyin, py, x, top);
                TextLine* zh = edit(lines[i].chinese, cjk, x, top + 15);
                // Only the first line gets a speaker icon, centred on the Chinese text for a
                // 15-pixel icon.
                if (i == 0)
                    icon(iconX, zh->y() + (zh->height() - 15) / 2, item.clips, item.folder);
                bottom = zh->y() + zh->height() - 2;
            }
            // The English wraps under the last line, and y moves past it with 14 pixels of
            // spacing.
            y = bottom + label(item.english, en, x, bottom, kContentWidth - x - 8)->height() + 14;
            break;
        }
        case ItemKind::Line: {
            const int iconX = 28;
            const int x = 47;
            const QFont py = fonts::pinyin(13);
            // Pinyin lines and Chinese continuation lines start at textX, so the pinyin stands
            // over the spoken text rather than over the role.
            const QString role = item.role.chinese + QStringLiteral("：");
            // Continuation lines stand under the first character after the role.
            const int textX = x + QFontMetrics(cjk).horizontalAdvance(role);
            const QList<LinePair> lines =
                wrapSyllables(item.chinese, item.pinyin, cjk, py, kContentWidth - textX - 12);
            int bottom = y;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                const int top = i == 0 ? y : bottom + 4;
                edit(lines[i].pinyin, py, textX, top);
                TextLine* zh = i == 0 ? edit(role + lines[i].chinese, cjk, x, top + 16)
                                      : edit(lines[i].chinese, cjk, textX, top + 16);
                if (i == 0)
                    icon(iconX, zh->y() + (zh->height() - 15) / 2, item.clips, item.folder);
                bottom = zh->y() + zh->height() - 2;
            }
            // With a role, the English reads as "Passenger: ..." for example. Without one, it is
            // the bare translation.
            const QString english =
                item.role.english.isEmpty() ? item.english : item.role.english + QStringLiteral(": ") + item.english;
            y = bottom + label(english, en, x, bottom, kContentWidth - x - 8)->height() + 14;
            break;
        }
        // The indent of 47 matches the x of dialogue lines, so directions line up with them.
        case ItemKind::Direction:
            paragraph(item.chinese, item.english, 47, kContentWidth - 47 - 10);
            y += 10;
            break;
        case ItemKind::Scene:
            y += 4;
            heading({item.chinese, item.english}, 24, false);
            y += 4;
            break;
        case ItemKind::Text:
            paragraph(item.chinese, item.english, kLeft, kTextWidth);
            y += 8;
            break;
        case ItemKind::Word: {
            // A word row is at least 24 pixels high and grows when the meaning wraps. Its columns
            // come from columnsFor, so all rows of a tab line up.
            icon(columns.icon, y + 5, item.clips, item.folder);
            edit(item.chinese, cjk, columns.chinese, y);
            edit(item.pinyin, fonts::pinyin(16), columns.pinyin, y + baselineOffset(cjk, fonts::pinyin(16), true));
            QLabel* meaning = label(item.english, en, columns.english, y + baselineOffset(cjk, en, false),
                                    kContentWidth - columns.english - 6);
            y += std::max(24, meaning->height() + 4);
            break;
        }
        case ItemKind::Number: {
            // A number row has no speaker icon. Clicking the digits label itself plays the clips.
            auto* digits = new ClickLabel(m_names.nextLabel(), item.digits, m_content);
            digits->setFont(en);
            digits->adjustSize();
            digits->setContextMenuPolicy(Qt::NoContextMenu);
            digits->move(columns.digits, y + baselineOffset(cjk, en, false));
            // Copied so the lambda holds values, not references into the item.
            const QString clips = item.clips;
            const QString folder = item.folder;
            QObject::connect(digits, &ClickLabel::clicked, digits, [clips, folder] { playLessonItem(clips, folder); });
            edit(item.chinese, cjk, columns.numeral, y);
            edit(item.pinyin, fonts::pinyin(16), columns.numberPinyin, y + baselineOffset(cjk, fonts::pinyin(16), true));
            y += 24;
            break;
        }
        }
    }

    void section(const LessonSection& section, int depth, const RowColumns& columns)
    {
        // A section without a heading gets neither heading nor spacing. Top-level headings are
        // bold, and each level indents 10 pixels more.
        if (!section.heading.chinese.isEmpty() || !section.heading.english.isEmpty()) {
            y += depth == 0 ? 8 : 4;
            heading(section.heading, kLeft + depth * 10, depth == 0);
            y += 4;
        }
        for (const LessonItem& i : section.items)
            item(i, columns);
        for (const LessonSection& sub : section.sections)
            this->section(sub, depth + 1, columns);
    }

    // For example, with a widest Chinese word of 60 pixels, chinese is 68 and pinyin becomes
    // max(89, 39 + 68 + 8) = 115. With a widest pinyin of 100, pinyin width is 108 and english
    // becomes max(233, 115 + 108 + 10) = 233.
    static RowColumns columnsFor(const QList<LessonSection>& sections)
    {
        RowColumns c;
        const QFontMetrics cjk(fonts::cjk(16));
        const QFontMetrics py(fonts::pinyin(16));
        const QFontMetrics en(fonts::sans(16));
        int chinese = 0, pinyin = 0, digits = 0, numeral = 0;
        for (const LessonItem* item : flatItems(sections)) {
            if (item->kind == ItemKind::Word) {
                chinese = std::max(chinese, cjk.horizontalAdvance(item->chinese) + 8);
                pinyin = std::max(pinyin, py.horizontalAdvance(item->pinyin) + 8);
            } else if (item->kind == ItemKind::Number) {
                digits = std::max(digits, en.horizontalAdvance(item->digits));
                numeral = std::max(numeral, cjk.horizontalAdvance(item->chinese) + 8);
            }
        }
        c.pinyin = std::max(c.icon + 69, c.chinese + chinese + 8);
        c.english = std::max(c.icon + 213, c.pinyin + pinyin + 10);
        // For example, digits 50 pixels wide give max(90, 14 + 50 + 20) = 90, so the numeral
        // column stays at its default.
        c.numeral = std::max(c.numeral, c.digits + digits + 20);
        c.numberPinyin = std::max(c.numberPinyin, c.numeral + numeral + 12);
        return c;
    }

private:
    QWidget* m_content;
    Names& m_names;
};

// A fresh widget filled with the window colour and with its context menu turned off.
QWidget* newContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setContextMenuPolicy(Qt::NoContextMenu);
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, kWindow);
    content->setPalette(pal);
    return content;
}

} // namespace

// Units below 18 use three consecutive numbers from 3u - 2 to 3u: unit 2 gives 4, 5 and 6, and
// unit 17 gives 49, 50 and 51. Units 18 and up reuse 1, 2 and 3.
QStringList LessonPage::scrollBoxNames(int unit)
{
    if (unit >= 18)
        return {QStringLiteral("TntScrollBox1"), QStringLiteral("TntScrollBox2"), QStringLiteral("TntScrollBox3")};
    return {QStringLiteral("TntScrollBox%1").arg(3 * unit - 2), QStringLiteral("TntScrollBox%1").arg(3 * unit - 1),
            QStringLiteral("TntScrollBox%1").arg(3 * unit)};
}

LessonPage::LessonPage(int unit, const std::optional<LessonUnit>& content, QWidget* parent)
    : QWidget(parent), m_unit(unit)
{
    m_tabs = makePageFrame(this, unit);
    m_popup = makePopupMenu(this, unit);
    // Only units 2, 6 and 7 open the popup menu on a right-click over the tab frame.
    if (unit == 2 || unit == 6 || unit == 7) {
        m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_tabs, &QWidget::customContextMenuRequested, m_popup, [this] { m_popup->popup(QCursor::pos()); });
    }

    // Declared outside the tab loop so that object names keep counting across all three tabs.
    Names names;
    const QStringList captions{QStringLiteral("Course and Dialogues"), QStringLiteral("New Words and Expressions"),
                               QStringLiteral("Notes")};
    const QStringList boxes = scrollBoxNames(unit);
    for (int tab = 0; tab < 3; ++tab) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(tab + 1));
        sheet->setAutoFillBackground(true);
        QPalette pal = sheet->palette();
        pal.setColor(QPalette::Window, kSkyBlue);
        sheet->setPalette(pal);
        m_tabs->addTab(sheet, captions.at(tab));
        ScrollBox* box = makeScrollBox(boxes.at(tab), sheet, m_popup, {-1, -1, 593, 396});

        QWidget* body = newContent();
        TabBuilder builder(body, names);
        if (tab == 0) {
            // The catalogue title is used only when the Chinese title is empty, and then both
            // languages come from it. A unit without a catalogue row keeps an empty title.
            Bilingual title = content ? content->title : Bilingual{};
            if (title.chinese.isEmpty())
                if (const CatalogueRow* row = catalogueRow(unit))
                    title = {row->chineseTitle, row->englishTitle};
            TextLine* zh = builder.edit(title.chinese, fonts::cjk(18, true), 0, builder.y);
            // Centred after creation, because the line's width is known only once it has been
            // made.
            zh->move((kContentWidth - zh->width()) / 2, zh->y());
            builder.y += 28;
            QLabel* en = builder.label(title.english, fonts::sans(16, true), 0, builder.y);
            en->move((kContentWidth - en->width()) / 2, en->y());
            builder.y += 30;
            // All Chinese introduction paragraphs come first, then all English ones. The two
            // languages are not interleaved.
            if (content) {
                for (const QString& p : content->introductionChinese)
                    builder.paragraph(p, {}, kLeft, kTextWidth);
                builder.y += 6;
                for (const QString& p : content->introductionEnglish)
                    builder.y += builder.label(p, fonts::sans(16), kLeft, builder.y, kTextWidth)->height() + 4;
            }
        }
        if (content) {
            if (tab < 2) {
                const QList<LessonSection>& sections = tab == 0 ? content->course : content->words;
                // Columns are worked out separately for each tab, from that tab's own words and
                // numbers.
                const RowColumns columns = TabBuilder::columnsFor(sections);
                for (const LessonSection& section : sections)
                    builder.section(section, 0, columns);
            } else {
                for (const LessonNote& note : content->notes) {
                    builder.y += 6;
                    auto* letter = new QLabel(note.letter + QLatin1Char('.'), body);
                    // The letter label is named from the note letter, outside the Names counter,
                    // so it does not shift the TntLabel numbering.
                    letter->setObjectName(QStringLiteral("Label%1").arg(note.letter));
                    letter->setFont(fonts::sans(16, true));
                    letter->setContextMenuPolicy(Qt::NoContextMenu);
                    letter->adjustSize();
                    letter->move(12, builder.y + baselineOffset(fonts::cjk(16), letter->font(), false));
                    builder.paragraph(note.chinese, note.english, 36, kContentWidth - 36 - 14);
                    builder.y += 8;
                }
            }
        }
        // The content is at least 394 pixels high, with a 12-pixel margin below the last widget.
        body->resize(kContentWidth, std::max(builder.y + 12, 394));
        box->setWidget(body);
    }
    m_tabs->setCurrentIndex(0);
}

} // namespace zixue::lessons
