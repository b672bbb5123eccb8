#include "pinyin/pinyin_pages.h"

#include <QWidget>

namespace zixue::pinyin {

QWidget* createPinyinPage(const QString& formName)
{
    auto* page = new QWidget;
    page->setObjectName(formName);
    page->setFixedSize(603, 414);
    return page;
}

} // namespace zixue::pinyin
