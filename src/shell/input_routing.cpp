/*
 * Routes wheel events for the whole application through route. While a registered grid has the
 * focus, the wheel becomes one arrow-key press on that grid. Otherwise the event is re-sent to the
 * focused widget, or to its viewport for a scroll area. eventFilter swallows the original event
 * whenever route returns true.
 */
#include "shell/input_routing.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

namespace zixue {

void WheelRouter::setGrids(const QList<QAbstractItemView*>& grids)
{
    // QPointer entries turn null when a grid is deleted, and a failed lookup stores a null too;
    // route skips both.
    m_grids.clear();
    for (QAbstractItemView* grid : grids)
        m_grids.append(grid);
}

bool WheelRouter::route(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    for (const auto& grid : std::as_const(m_grids)) {
        if (!grid || !grid->hasFocus())
            continue;
        // Only the sign of the vertical delta counts, so one event moves one row however far the
        // wheel turned.
        const int key = wheel->angleDelta().y() > 0 ? Qt::Key_Up : Qt::Key_Down;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(grid.data(), &press);
        return true;
    }
    auto* target = qobject_cast<QWidget*>(receiver);
    // Wheel events inside popup windows keep their normal delivery.
    if (!target || target->window()->windowType() == Qt::Popup)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return true;
    // Already on its way to the focused control or up its chain of parents.
    if (focus == target || focus->isAncestorOf(target) || target->isAncestorOf(focus))
        return false;
    QWidget* to = focus;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(focus))
        to = area->viewport();
    QWheelEvent handed(to->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(), wheel->pixelDelta(),
                       wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(),
                       wheel->source());
    QApplication::sendEvent(to, &handed);
    return true;
}

bool WheelRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (route(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace zixue
