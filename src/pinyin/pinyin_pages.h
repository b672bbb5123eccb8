#pragma once

#include <QString>

class QWidget;

namespace zixue::pinyin {

// Creates a page of the Alphabet module by its form name ("TntFormwpin", "TntFormwa" ...), hidden.
QWidget* createPinyinPage(const QString& formName);

} // namespace zixue::pinyin
