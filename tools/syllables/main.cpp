// Prints the syllable inventory as tab-separated lines for the data scripts:
// clip, pinyin with tone mark, toneless, tone (0 = light), page letter, spelling clips.
#include "pinyin/syllable_inventory.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    out.setEncoding(QStringConverter::Utf8);
    for (const auto& s : zixue::pinyin::SyllableInventory::instance().syllables())
        out << s.clip << '\t' << s.marked << '\t' << s.toneless << '\t' << s.tone << '\t' << s.page << '\t'
            << s.spelling << '\n';
    return 0;
}
