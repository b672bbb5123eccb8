/*
 * Maps a form name to a new, hidden page: the alphabet page, or a syllable page for "TntFormw"
 * plus one letter that has syllables in the inventory. Any other name yields null.
 */
#include "pinyin/pinyin_pages.h"

#include "pinyin/alphabet_page.h"
#include "pinyin/syllable_page.h"

namespace zixue::pinyin {

QWidget* createPinyinPage(const QString& formName)
{
    QWidget* page = nullptr;
    if (formName == QLatin1String("TntFormwpin"))
        page = new TTntFormwpin;
    else if (formName.size() == 9 && formName.startsWith(QLatin1String("TntFormw")) &&
             !SyllableInventory::instance().page(formName.at(8)).isEmpty())
        page = new SyllablePage(formName.at(8));
    else
        return nullptr;
    page->hide();
    return page;
}

} // namespace zixue::pinyin
