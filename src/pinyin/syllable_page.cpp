/*
 * Builds a syllable page for one letter. The page shows that letter's toned syllables from the
 * inventory as clickable labels on a five-column grid inside a scroll box, adds remarks for j, q,
 * x and y, and has a popup menu with a spelling option and a tone-practice entry.
 * SyllablePageKind::forLetter decides, from the letter alone, the scroll box's name and type, how
 * the spelling option behaves and whether clicks spell. On spelling pages a click plays the
 * spelling clips, when the option is checked and the syllable has them, and then the syllable's
 * clip. A right-click records the syllable under the pointer for the practice item.
 */
#include "pinyin/syllable_page.h"

#include "services/colours.h"
#include "services/fonts.h"
#include "services/procedures.h"
#include "shell/click_label.h"
#include "shell/widgets.h"
#include "tones/tone_practice_page.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QMenu>
#include <QScrollArea>

namespace zixue::pinyin {

namespace {

// Column c sits at kColumnX[c] and row r at kFirstRowY + kRowPitch * r; row 2, column 3 lands at
// (308, 88).
constexpr int kFirstRowY = 8;
constexpr int kRowPitch = 40;
constexpr int kColumnX[] = {17, 114, 211, 308, 405};
constexpr int kContentWidth = 585; // the scroll box less its vertical bar

QString remarkOf(QChar letter)
{
    return QStringLiteral("When '%1' spell with '\u00FC', '\u00FC' turns to be 'u',but pronunciation isn't changed")
        .arg(letter);
}

QLabel* remarkLabel(const QString& name, const QString& text, QWidget* parent, int y)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(fonts::sans(16, true));
    label->setWordWrap(true);
    QPalette pal = label->palette();
    // Text too: on the scroll box's white (base) ground a label draws in the text colour.
    pal.setColor(QPalette::WindowText, toQColor(clFuchsia));
    pal.setColor(QPalette::Text, toQColor(clFuchsia));
    label->setPalette(pal);
    // Width is the content width less the left margin on both sides, 585 - 34 = 551. With word
    // wrap on, adjustSize then gives the height of the wrapped text.
    label->setFixedWidth(kContentWidth - 2 * kColumnX[0]);
    label->adjustSize();
    label->move(kColumnX[0], y);
    return label;
}

} // namespace

SyllablePageKind SyllablePageKind::forLetter(QChar letter)
{
    SyllablePageKind kind;
    const char c = char(letter.toLatin1());
    // Letters up to 'h' use the name TntScrollBox3; later letters use TntScrollBox1.
    kind.scrollBoxName = c <= 'h' ? QStringLiteral("TntScrollBox3") : QStringLiteral("TntScrollBox1");
    // a and e grey out an unchecked option, and o greys out a checked one. d puts the menu on the
    // page itself, and c, f, g and h add a hidden check box. Every other letter gets a plain
    // checkable item.
    switch (c) {
    case 'a':
    case 'e':
        kind.option = Option::GreyedOff;
        break;
    case 'o':
        kind.option = Option::GreyedOn;
        break;
    case 'd':
        kind.option = Option::PageItem;
        break;
    case 'c':
    case 'f':
    case 'g':
    case 'h':
        kind.option = Option::ItemAndBox;
        break;
    default:
        kind.option = Option::Item;
    }
    // Pages a, e and o only say the syllable and never spell it.
    kind.spells = c != 'a' && c != 'e' && c != 'o';
    // These pages' syllables fit without scrolling, and their scroll boxes have no handlers.
    kind.scrollHandlers = c != 'a' && c != 'e' && c != 'o' && c != 'w';
    return kind;
}

SyllablePage::SyllablePage(QChar letter, QWidget* parent)
    : QWidget(parent), m_letter(letter), m_kind(SyllablePageKind::forLetter(letter))
{
    setObjectName(QStringLiteral("TntFormw") + letter);
    setFixedSize(kWidth, kHeight);

    // Pages with handlers get the shell's ScrollBox. The others get a plain scroll area on the
    // base colour that takes no focus and never scrolls sideways.
    if (m_kind.scrollHandlers) {
        m_scrollBox = new ScrollBox(m_kind.scrollBoxName, this);
    } else {
        m_scrollBox = new QScrollArea(this);
        m_scrollBox->setObjectName(m_kind.scrollBoxName);
        m_scrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollBox->setBackgroundRole(QPalette::Base);
        m_scrollBox->setFocusPolicy(Qt::NoFocus);
    }
    m_scrollBox->setGeometry(0, 0, 604, 415);
    m_scrollBox->setFrameShape(QFrame::NoFrame);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setAutoFillBackground(true);
    QPalette white = content->palette();
    white.setColor(QPalette::Window, kWindow);
    content->setPalette(white);

    // Taken from the content palette after the white window colour is set, so labels keep the
    // white ground and draw in the caption colour.
    QPalette caption = content->palette();
    caption.setColor(QPalette::WindowText, kActiveCaption);
    caption.setColor(QPalette::Text, kActiveCaption);
    const QFont syllableFont = fonts::pinyin(24, true);
    int number = 0;
    int rows = 0;
    for (const ToneSyllable& s : SyllableInventory::instance().page(letter)) {
        auto* label = new ClickLabel(QStringLiteral("TntLabel%1").arg(++number), s.marked, content);
        label->setFont(syllableFont);
        label->setPalette(caption);
        label->adjustSize();
        label->move(kColumnX[s.column], kFirstRowY + kRowPitch * s.row);
        // rows ends as the highest row plus one; it sets where the remarks and the content's
        // bottom begin.
        rows = std::max(rows, s.row + 1);
        // s is captured by value, so each label keeps its own syllable.
        connect(label, &ClickLabel::clicked, this, [this, s] { playSyllable(s); });
    }
    int bottom = kFirstRowY + kRowPitch * rows;
    if (letter == u'j' || letter == u'q' || letter == u'x') {
        // The remark is numbered after the last syllable label, and its bottom edge becomes the
        // new bottom.
        bottom = remarkLabel(QStringLiteral("TntLabel%1").arg(++number), remarkOf(letter), content, bottom)
                     ->geometry()
                     .bottom();
    } else if (letter == u'y') {
        // Page y stacks two remarks with a 4-pixel gap, and the second one's bottom becomes the
        // new bottom.
        QLabel* first = remarkLabel(QStringLiteral("TntLabel%1").arg(++number),
                                    QStringLiteral("ie, i, in, ing, \u00FC, \u00FCan, \u00FCe, \u00FCn "
                                                   "with no shengmu ahead change into"),
                                    content, bottom);
        bottom = remarkLabel(QStringLiteral("TntLabel%1").arg(++number),
                             QStringLiteral("ye, yi, yin, ying, yu, yuan, yue, yun"), content,
                             first->geometry().bottom() + 4)
                     ->geometry()
                     .bottom();
    }
    // 12 pixels of margin below the last row or remark.
    content->setMinimumSize(kContentWidth, bottom + 12);
    m_scrollBox->setWidgetResizable(true); // white to the edge, scrolling only when the rows need it
    m_scrollBox->setWidget(content);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("TntPopupMenu1"));
    m_item = m_menu->addAction(QStringLiteral("PoP"));
    // Only page d names its item process1; all others use PoP1.
    m_item->setObjectName(m_kind.option == SyllablePageKind::Option::PageItem ? QStringLiteral("process1")
                                                                              : QStringLiteral("PoP1"));
    m_item->setCheckable(true);
    // Greyed pages fix the mark and connect nothing. The check-box kinds fall through to Item, so
    // their item also starts checked and drives PoP1Click.
    switch (m_kind.option) {
    case SyllablePageKind::Option::GreyedOff:
        m_item->setChecked(false);
        m_item->setEnabled(false);
        break;
    case SyllablePageKind::Option::GreyedOn:
        m_item->setChecked(true);
        m_item->setEnabled(false);
        m_menu->setDefaultAction(m_item);
        break;
    case SyllablePageKind::Option::ItemAndBox:
    case SyllablePageKind::Option::PageItem:
        m_checkBox = new QCheckBox(QStringLiteral("PoP"), this);
        m_checkBox->setObjectName(QStringLiteral("TntCheckBox1"));
        m_checkBox->setChecked(true);
        m_checkBox->hide();
        [[fallthrough]];
    case SyllablePageKind::Option::Item:
        m_item->setChecked(true);
        connect(m_item, &QAction::triggered, this, &SyllablePage::PoP1Click);
        break;
    }
    // Beyond the spelling option: practise the tone of the syllable right-clicked.
    m_menu->addSeparator();
    m_practiceItem = m_menu->addAction(QStringLiteral("Tone practice"));
    m_practiceItem->setObjectName(QStringLiteral("tonePracticeItem"));
    connect(m_practiceItem, &QAction::triggered, this, [this] {
        const QList<ToneSyllable> syllables = SyllableInventory::instance().page(m_letter);
        // A right-click away from any syllable falls back to the page's first syllable; a page
        // with no syllables opens nothing.
        const QString clip = !m_menuClip.isEmpty() ? m_menuClip : syllables.isEmpty() ? QString() : syllables.first().clip;
        if (!clip.isEmpty())
            tones::openTonePractice(clip);
    });

    // Page d opens its menu on a right-click anywhere on the page, the others on their scroll box;
    // the labels pass the click on to whichever holds it.
    QWidget* holder = m_kind.option == SyllablePageKind::Option::PageItem ? static_cast<QWidget*>(this)
                                                                          : static_cast<QWidget*>(m_scrollBox);
    // The click is taken through customContextMenuRequested, so popUp builds and shows the menu
    // itself.
    holder->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(holder, &QWidget::customContextMenuRequested, this, &SyllablePage::popUp);
}

// The item's check mark is the option's only store; the hidden check box only mirrors it.
bool SyllablePage::spellOption() const { return m_item->isChecked(); }

void SyllablePage::PoP1Click()
{
    // The checkable item has already flipped its own mark.
    if (m_checkBox)
        m_checkBox->setChecked(m_item->isChecked());
}

void SyllablePage::popUp()
{
    // The syllable under the pointer, if any, is the one to practise.
    m_menuClip.clear();
    QString marked;
    if (QWidget* content = m_scrollBox->widget()) {
        // The pointer is mapped into the content widget. If it is over a ClickLabel, the label's
        // marked text is looked up, and the first syllable with that marked form supplies the
        // clip.
        if (auto* label = qobject_cast<ClickLabel*>(content->childAt(content->mapFromGlobal(QCursor::pos())))) {
            marked = label->text();
            if (const ToneSyllable* s = SyllableInventory::instance().byMarked(marked))
                m_menuClip = s->clip;
        }
    }
    // The item names the syllable it will open, or keeps the plain title for the fallback.
    m_practiceItem->setText(m_menuClip.isEmpty() ? QStringLiteral("Tone practice")
                                                 : QStringLiteral("Tone practice: ") + marked);
    m_menu->popup(QCursor::pos());
}

void SyllablePage::playSyllable(const ToneSyllable& syllable)
{
    // Raised before any clip plays; spelling pages lower it again after playing, while pages a, e
    // and o leave it raised.
    PlayEnabled = 1;
    if (!m_kind.spells) {
        // Pages a, e and o say the syllable and leave the flag raised.
        PlayClips(syllable.clip, kWordFolder);
        return;
    }
    // The spelling clips come first, from the pinyin folder, and only when the option is checked
    // and the syllable has a spelling; the syllable clip always follows from the word folder.
    if (spellOption() && !syllable.spelling.isEmpty())
        PlayClips(syllable.spelling, kPinyinFolder);
    PlayClips(syllable.clip, kWordFolder);
    PlayEnabled = 0;
}

} // namespace zixue::pinyin
