/*
 * Builds the pinyin alphabet page: a fixed-size page holding a frameless scroll box whose white
 * content widget lays out three headed sections of clickable labels (letters, initials and finals)
 * taken from the alphabet tables. Labels flow left to right. A new line starts at each new table
 * row, or when the next label would pass the right margin. Each click raises PlayEnabled and plays
 * the label's clip from the pinyin folder. The running y becomes the content's minimum height, so
 * the box scrolls vertically only when the sections outgrow the page.
 */
#include "pinyin/alphabet_page.h"

#include "pinyin/alphabet_table.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "services/procedures.h"
#include "shell/click_label.h"

#include <QScrollArea>

namespace zixue::pinyin {

namespace {

// Content pixels: labels start at kLeft and must end by kRight; kRowPitch separates label lines,
// and kHeadingPitch drops from a heading to its first line.
constexpr int kLeft = 20;
constexpr int kRowPitch = 32;
constexpr int kHeadingPitch = 30;
constexpr int kRight = 585;

} // namespace

TTntFormwpin::TTntFormwpin(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TntFormwpin"));
    setFixedSize(603, 414);

    // Everything fits the page: the scroll box has no handlers of its own.
    auto* box = new QScrollArea(this);
    box->setObjectName(QStringLiteral("TntScrollBox3"));
    box->setGeometry(0, 0, 604, 415);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFocusPolicy(Qt::NoFocus);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("content"));
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, kWindow);
    pal.setColor(QPalette::WindowText, kActiveCaption);
    pal.setColor(QPalette::Text, kActiveCaption);
    content->setPalette(pal);

    const QFont headingFont = fonts::sans(19);
    const QFont labelFont = fonts::sans(24, true);
    struct Section {
        const char* heading;
        const QList<AlphabetLabel>& labels;
        int minPitch; // letters stand in even columns, initials and finals close together
    };
    const Section sections[] = {{"1. Alphabet", alphabetLetters(), 78},
                                {"2. Sheng Mu table", alphabetInitials(), 38},
                                {"3. Yun Mu table", alphabetFinals(), 38}};
    // y is the running top edge of the next item; heading counts the section titles for their
    // object names.
    int y = 6;
    int heading = 0;
    for (const Section& section : sections) {
        auto* title = new QLabel(QString::fromLatin1(section.heading), content);
        // Pre-incrementing names the three titles TntLabel1, TntLabel2 and TntLabel3 in section
        // order.
        title->setObjectName(QStringLiteral("TntLabel%1").arg(++heading));
        title->setFont(headingFont);
        title->adjustSize();
        title->move(kLeft - 10, y);
        y += kHeadingPitch;
        int row = -1;
        int x = kLeft;
        for (const AlphabetLabel& item : section.labels) {
            // A change of table row starts a new line, but the first row of a section stays on the
            // line just below its heading, hence the row >= 0 test.
            if (item.row != row) {
                if (row >= 0)
                    y += kRowPitch;
                row = item.row;
                x = kLeft;
            }
            auto* label = new ClickLabel(item.name, item.caption, content);
            label->setFont(labelFont);
            label->adjustSize();
            // The label is sized first so its real width decides the wrap.
            if (x + label->width() > kRight) { // a row too long for the page goes on below
                y += kRowPitch;
                x = kLeft;
            }
            label->move(x, y);
            // Step by the label width plus 12, never less than minPitch: a 30-pixel letter label
            // moves x by 78, a 30-pixel initial by 42.
            x += std::max(section.minPitch, label->width() + 12);
            const QString clip = item.clip;
            connect(label, &ClickLabel::clicked, this, [clip] {
                // The flag is raised before the clip plays and is not lowered here.
                PlayEnabled = 1;
                PlayClips(clip, kPinyinFolder);
            });
        }
        // After a section's last line, one row pitch plus 6 pixels of gap before the next heading.
        y += kRowPitch + 6;
    }
    // With widgetResizable set, the content fills the box when shorter than it and keeps this
    // minimum, so it scrolls, when taller.
    content->setMinimumSize(kRight, y);
    box->setWidgetResizable(true);
    box->setWidget(content);
}

} // namespace zixue::pinyin
