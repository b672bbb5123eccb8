#pragma once

#include "pinyin/syllable_inventory.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QMenu;
class QScrollArea;

namespace zixue::pinyin {

// How one syllable page behaves: its spell option and its scroll box.
struct SyllablePageKind {
    enum class Option {
        Item,        // "PoP1" on the scroll box, checked
        ItemAndBox,  // as Item, with the hidden check box kept in step
        PageItem,    // "process1" on the page itself, with the hidden check box
        GreyedOff,   // greyed and unchecked: no spelling
        GreyedOn,    // greyed, checked and the default item: still no spelling
    };
    Option option = Option::Item;
    bool spells = true;          // spell before saying, and lower PlayEnabled afterwards
    bool scrollHandlers = true;  // click-to-focus and wheel scrolling
    QString scrollBoxName;

    static SyllablePageKind forLetter(QChar letter);
};

// One syllable page (TntFormwa .. TntFormwz): the letter's syllables from the inventory, one row per
// toneless syllable, its tones packed from the left in first, second, third, fourth, light order.
class SyllablePage final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 603;
    static constexpr int kHeight = 414;

    explicit SyllablePage(QChar letter, QWidget* parent = nullptr);

    QChar letter() const { return m_letter; }
    const SyllablePageKind& kind() const { return m_kind; }
    // The page's spell option (on pages c, d, f, g and h the hidden check box agrees with it).
    bool spellOption() const;
    QMenu* popupMenu() const { return m_menu; }
    QScrollArea* scrollBox() const { return m_scrollBox; }

public slots:
    // PoP1Click / process1Click: the check mark has flipped; keep the check box in step.
    void PoP1Click();

private:
    void playSyllable(const ToneSyllable& syllable);
    void popUp();

    QChar m_letter;
    SyllablePageKind m_kind;
    QScrollArea* m_scrollBox = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_item = nullptr;
    QAction* m_practiceItem = nullptr;
    QString m_menuClip; // the syllable the menu was opened on
    QCheckBox* m_checkBox = nullptr;
};

} // namespace zixue::pinyin
