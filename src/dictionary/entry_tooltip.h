#pragma once

#include <QObject>
#include <QString>

namespace zixue {

class DataGrid;

// The grids cut long English at their column widths: hovering a row shows the whole entry, the
// headword and pinyin on the first line and every sense on a line of its own.
class EntryToolTip final : public QObject
{
    Q_OBJECT
public:
    explicit EntryToolTip(DataGrid* grid);

    // The tooltip text of a row of the grid's query (rich text), empty when there is no such row.
    QString textOf(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataGrid* m_grid;
};

} // namespace zixue
