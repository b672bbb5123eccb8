#pragma once

#include <QString>

class QLabel;

namespace zixue {

class Picture;
class Query;

// The character animations of the reference tabs: clear target to its red grid, then paint the
// strokes of one entry in stroke order (step 3), the highlighted ones blue, the others black.
// Each sets DrawEnabled for its run and clears it at the end, so a newer animation stops an older
// one where it was. A query that cannot be opened shows its message and draws nothing.

// The character in label's caption; stroke `index` (0-based) in blue.
void AnimateWord(Query* query, QLabel* label, Picture& target, Picture& mask, int index);
// The character in label's caption; strokes named in highlightSet ("[1][7]", 1-based) in blue.
void AnimateWordSet(Query* query, QLabel* label, Picture& target, Picture& mask, const QString& highlightSet);
// A stroke or component shape of wordbp by its key, every stroke blue.
void AnimateShape(Query* query, const QString& shapeKey, Picture& target, Picture& mask);

} // namespace zixue
