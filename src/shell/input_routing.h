#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractItemView;

namespace zixue {

// Application-wide filter: a wheel event while one of the registered grids has the focus becomes
// exactly one Up (wheel away from the learner) or Down (towards, or zero) key press on that grid.
class WheelRouter final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void setGrids(const QList<QAbstractItemView*>& grids);
    // The one step per wheel event; exposed for the filter and its tests.
    bool route(QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QAbstractItemView>> m_grids;
};

} // namespace zixue
