#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractItemView;

namespace zixue {

// Application-wide filter: a wheel event while one of the registered grids has the focus becomes
// exactly one Up (wheel away from the learner) or Down (towards, or zero) key press on that grid.
// Any other wheel event goes to the control that has the focus, wherever the pointer is, as wheel
// messages do on the desktop the program was designed for: an unfocused grid or box under the
// pointer does not move, and a box that was clicked scrolls with the pointer beside it.
class WheelRouter final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    void setGrids(const QList<QAbstractItemView*>& grids);
    // The one step per wheel event, or the event's hand-over to the focused control; true when
    // the event is done with. Exposed for the filter and its tests.
    bool route(QObject* receiver, QEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QAbstractItemView>> m_grids;
};

} // namespace zixue
