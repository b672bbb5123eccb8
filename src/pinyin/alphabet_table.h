#pragma once

#include <QList>
#include <QString>

namespace zixue::pinyin {

// One clickable letter, initial or final. The same labels (names, captions, clips) stand on the
// pinyin alphabet page and in unit one; clips are in the pinyin clip folder.
struct AlphabetLabel {
    QString name;    // objectName: "TntLabel578"
    QString caption; // "Aa", "zh", "üe"
    QString clip;    // "a", "zh", "u1e"
    int row = 0;     // 0-based row within its group
};

// The 26 letters "Aa" to "Zz" (TntLabel578..603) in four rows: A-G, H-N, O-T, U-Z.
// The clip is the lower-case letter, except "Vv" plays "ui", "Ww" "u" and "Yy" "i".
const QList<AlphabetLabel>& alphabetLetters();
// The 21 initials b .. s (TntLabel610..630) in two rows: b .. x, zh .. s.
const QList<AlphabetLabel>& alphabetInitials();
// The 24 finals (TntLabel632..655) in three rows: a .. ü, ai .. ün, ang .. ong; ü is "u1" in clips.
const QList<AlphabetLabel>& alphabetFinals();

} // namespace zixue::pinyin
