#pragma once

#include <QHash>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <functional>

namespace zixue {

class Query;

// Push button that rests in sky blue and takes the gradient-active-caption colour while the mouse
// moves over it. An optional gate decides whether hovering may light it (the writing demo tab).
class HoverButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    HoverButton(const QString& objectName, const QString& caption, QWidget* parent);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    void setHoverGate(std::function<bool()> gate) { m_gate = std::move(gate); }

protected:
    // A flat face in the button's colour (the platform style would shade it into a pale gradient).
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor m_color;
    std::function<bool()> m_gate;
};

// Read-only grid bound to a query's rows; like a data-aware grid it always has a current row when
// there are rows. Cells hold one line each, cut with "…"; the whole row shows as a tooltip.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    DataGrid(const QString& objectName, Query* query, QWidget* parent);

    Query* query() const { return m_query; }
    // Column widths and fonts by field name; columns not named are hidden when showOnly is set.
    void setColumns(const QList<std::pair<QString, int>>& widths, bool showOnly = true);
    void setColumnFont(const QString& field, const QFont& font);
    void setTitleRow(bool visible);
    // The value of the selected column in the current row.
    QString currentValue() const;
    int currentRow() const;
    // The whole text of a row: its shown columns in their order.
    QString rowText(int row) const;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void applyColumns();

    Query* m_query;
    QList<std::pair<QString, int>> m_widths;
    QHash<QString, QAbstractItemDelegate*> m_columnFonts;
    bool m_showOnly = false;
};

// Scroll box that takes the focus on a click on its own surface and moves 5 pixels per wheel event.
class ScrollBox : public QScrollArea
{
    Q_OBJECT
public:
    ScrollBox(const QString& objectName, QWidget* parent);

protected:
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

// Flat, read-only navigation or topic list. The item under the mouse is highlighted, and a caption
// too long for the tree shows whole as a tooltip.
class NavigationTree : public QTreeWidget
{
    Q_OBJECT
public:
    NavigationTree(const QString& objectName, const QStringList& captions, QWidget* parent);
    // Position of the selected node, -1 when none is selected.
    int selectedPosition() const;
    QString selectedCaption() const;

signals:
    // Selection changed or a node clicked: both run the same handler.
    void chosen();

protected:
    bool viewportEvent(QEvent* event) override;
};

// Tab row of a page control: coloured tabs (when set) and the tab under the mouse hot-tracked
// with a green bar; a caption cut short shows whole as a tooltip.
class ColouredTabBar final : public QTabBar
{
    Q_OBJECT
public:
    explicit ColouredTabBar(QWidget* parent = nullptr);
    void setColoured(bool coloured);
    bool coloured() const { return m_coloured; }
    int hotTab() const { return m_hot; }
    // A tab's face colour.
    QColor tabColour(int index) const;
    // Whether a tab's caption is cut short.
    bool captionCut(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void setHot(int index);
    QRect captionRect(int index) const;

    bool m_coloured = true;
    int m_hot = -1;
};

// Tabbed page control with a ColouredTabBar, tabs 22 pixels high.
class PageControl final : public QTabWidget
{
    Q_OBJECT
public:
    PageControl(const QString& objectName, QWidget* parent);
    ColouredTabBar* colouredTabBar() const { return m_bar; }

private:
    ColouredTabBar* m_bar;
};

// Drops digits and Latin letters typed into a Chinese entry box; everything else passes.
class ChineseOnlyKeyFilter final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    static bool isBlockedKey(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace zixue
