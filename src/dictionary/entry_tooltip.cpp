/*
 * Shows a grid row's whole dictionary entry as a rich-text tooltip. The filter installed on the
 * grid's viewport catches tooltip events and finds the row under the pointer. textOf then builds
 * the HTML from the current query's words, pinyin and english columns, with one sense per line.
 */
#include "dictionary/entry_tooltip.h"

#include "database/query.h"
#include "dictionary/english_ranking.h"
#include "shell/widgets.h"

#include <QHelpEvent>
#include <QToolTip>

namespace zixue {

EntryToolTip::EntryToolTip(DataGrid* grid) : QObject(grid), m_grid(grid)
{
    // Item views receive help events on the viewport, so a filter on the grid widget itself would
    // miss them.
    grid->viewport()->installEventFilter(this);
}

QString EntryToolTip::textOf(int row) const
{
    const Query* query = m_grid->query();
    if (!query || row < 0 || row >= query->recordCount())
        return {};
    QStringList lines{QStringLiteral("<b>%1</b>&nbsp;&nbsp;%2")
                          .arg(query->text(row, QStringLiteral("words")).toHtmlEscaped(),
                               query->text(row, QStringLiteral("pinyin")).toHtmlEscaped())};
    for (const QString& sense : dictionary::splitSenses(query->text(row, QStringLiteral("english"))))
        lines.append(sense.toHtmlEscaped());
    // Each part is escaped before joining, so a "<" in the English stays text; white-space:pre
    // keeps each line from wrapping.
    return QStringLiteral("<p style='white-space:pre'>") + lines.join(QStringLiteral("<br>")) + QStringLiteral("</p>");
}

bool EntryToolTip::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip || watched != m_grid->viewport())
        return QObject::eventFilter(watched, event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = m_grid->indexAt(help->pos());
    const QString text = index.isValid() ? textOf(index.row()) : QString();
    // When there is no row or no text, any tooltip still shown is hidden; returning true in both
    // branches keeps the grid's own tooltip from appearing.
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Shown while the pointer stays on the same row.
        const QRect row(0, m_grid->rowViewportPosition(index.row()), m_grid->viewport()->width(),
                        m_grid->rowHeight(index.row()));
        QToolTip::showText(help->globalPos(), text, m_grid->viewport(), row);
    }
    return true;
}

} // namespace zixue
