/*
 * Runs a query for one entry's stroke records and paints them in order over a red grid, each in a
 * colour chosen from its position. The three entry points differ in the statement, the key, the
 * failure message and the colour rule. DrawEnabled is set for the run and cleared at the end, and
 * PaintStroke checks it while it sweeps.
 */
#include "strokes/animation.h"

#include "database/query.h"
#include "database/statements.h"
#include "services/message_box.h"
#include "strokes/painter.h"
#include "strokes/picture.h"

#include <QLabel>
#include <functional>

namespace zixue {
namespace {

void animate(Query* query, const char* statement, const QString& key, const char* failure, Picture& target,
             Picture& mask, const std::function<TColor(int)>& colourOf)
{
    // The key is bound as "wname". On failure only a message is shown: neither the target nor the
    // flag is touched.
    if (!query->run(QString::fromLatin1(statement), {{QStringLiteral("wname"), key}})) {
        MessageBox::information(QString::fromLatin1(failure));
        return;
    }
    const QStringList strokes = query->column(QStringLiteral("stroke"));
    DrawEnabled = true;
    // The grid is drawn before the flag is set again, so the target is cleared whether or not any
    // stroke follows.
    DrawGrid(target, clRed);
    // Once the flag is cleared the remaining strokes return at their first test.
    for (int i = 0; i < strokes.size(); ++i) {
        // Each stroke is painted at step 3. colourOf receives the 0-based stroke position.
        if (PaintStroke(target, mask, strokes[i], 3, colourOf(i)) == PaintStatus::Malformed) {
            // The animation ends here; the flag stays set until the next animation ends.
            reportMalformedStroke(strokes[i]);
            return;
        }
    }
    DrawEnabled = false;
}

} // namespace

void AnimateWord(Query* query, QLabel* label, Picture& target, Picture& mask, int index)
{
    animate(query, sql::kWordStrokes, label->text(), sql::kOpenDatabaseError, target, mask,
            [index](int i) { return i == index ? clBlue : clBlack; });
}

void AnimateWordSet(Query* query, QLabel* label, Picture& target, Picture& mask, const QString& highlightSet)
{
    animate(query, sql::kWordStrokes, label->text(), sql::kOpenDatabaseError, target, mask,
            [&highlightSet](int i) {
                // Positions are 1-based here: with "[1][7]" the strokes at i = 0 and i = 6 are
                // blue.
                return highlightSet.contains(QLatin1Char('[') + QString::number(i + 1) + QLatin1Char(']'))
                           ? clBlue
                           : clBlack;
            });
}

void AnimateShape(Query* query, const QString& shapeKey, Picture& target, Picture& mask)
{
    animate(query, sql::kShapeStrokes, shapeKey, sql::kOpenWordDatabaseError, target, mask,
            [](int) { return clBlue; });
}

} // namespace zixue
