#include "shell/input_routing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace zixue {

void WheelRouter::setGrids(const QList<QAbstractItemView*>& grids)
{
    m_grids.clear();
    for (QAbstractItemView* grid : grids)
        m_grids.append(grid);
}

bool WheelRouter::route(QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    for (const auto& grid : std::as_const(m_grids)) {
        if (!grid || !grid->hasFocus())
            continue;
        const int amount = static_cast<QWheelEvent*>(event)->angleDelta().y();
        const int key = amount > 0 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid.data(), &press);
        return true;
    }
    return false;
}

bool WheelRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (route(event))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace zixue
