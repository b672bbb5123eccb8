#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class QLabel;
class QMenu;
class QTabWidget;

namespace zixue {
class ScrollBox;
}

namespace zixue::lessons {

// Chinese or pinyin text that the learner can select but not change (borderless read-only edit,
// focus by a left press only, no tab stop). Right clicks go to the page's popup menu.
class TextLine final : public QLineEdit
{
    Q_OBJECT
public:
    TextLine(const QString& objectName, const QString& text, const QFont& font, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The small loudspeaker beside an audible item, drawn by the program so it stays crisp at any scale.
class SpeakerIcon final : public QWidget
{
    Q_OBJECT
public:
    SpeakerIcon(const QString& objectName, QWidget* parent);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_pressed = false;
};

// Plays an item of units 2 to 20: flag raised, the list played, flag lowered (a later click cuts the
// rest of an earlier list short).
void playLessonItem(const QString& clips, const QString& folder);
// Plays an item of unit one: the flag stays raised, so an interrupted list carries on.
void playUnitOneItem(const QString& clips, const QString& folder);

// What Write and Read does with a selection, before any hand-over.
enum class SelectionVerdict { Nothing, NotChinese, TooLong, Mark, Character };
// Trims the selection (characters up to the space, both ends) and judges it.
SelectionVerdict judgeSelection(const QString& selection, QString* trimmed = nullptr);

// Write and Read: the focused text line's selection goes to the writing demo window, shown at the
// mouse, or the matching message is shown.
void WriteAndRead(QWidget* page);

// The page's one-item popup menu ("PopupMenu1") with the unit's item name and caption.
QMenu* makePopupMenu(QWidget* page, int unit);
// A tab's scroll box: fills the sheet, opens the popup menu on a right click.
ScrollBox* makeScrollBox(const QString& objectName, QWidget* sheet, QMenu* popup, QRect geometry);
// The page frame: a borderless 592 x 419 page with its tab control "RzPageControl1".
QTabWidget* makePageFrame(QWidget* page, int unit);

// How far below a text line in lineFont another control in font goes so that both share a baseline
// (a TextLine when edit is set, else a plain label).
int baselineOffset(const QFont& lineFont, const QFont& font, bool edit);

// A plain-text label on a lesson page; with a width it wraps to that width, else it fits its text.
QLabel* makeTextLabel(const QString& objectName, const QString& text, const QFont& font, QWidget* parent, QPoint at,
                      int width = 0);

// Wraps a Chinese paragraph into lines no wider than width pixels with Qt's text layout (so marks
// follow the line-breaking rules: no opening mark at a line end, no closing mark at a line start).
// A line holding a single character is not left after a line with room for it: the character joins
// that line when its marks may hang half a character into the margin, else it takes a companion.
QStringList wrapChinese(const QString& text, const QFont& font, int width);

// One line of pinyin and the Chinese under it.
struct LinePair {
    QString pinyin;
    QString chinese; // spaced so that each character stands under its syllable
};
// Breaks a sentence into line pairs no wider than width pixels, at syllable boundaries: each
// character stays with its syllable, marks with the syllable before them (opening marks with the
// one after), and a break after a mark is preferred when it leaves the line well filled. When the
// counts of characters and syllables differ, both texts are wrapped on their own.
QList<LinePair> wrapSyllables(const QString& chinese, const QString& pinyin, const QFont& chineseFont,
                              const QFont& pinyinFont, int width);
// Spaces the Chinese characters so that each stands under its pinyin syllable in the pinyin font.
// Non-Han characters follow the character before them. Returns the text unchanged when the counts
// of characters and syllables differ.
QString spaceUnderPinyin(const QString& chinese, const QString& pinyin, const QFont& chineseFont,
                         const QFont& pinyinFont);

} // namespace zixue::lessons
