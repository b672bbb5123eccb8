#include "shell/widgets.h"

#include "database/query.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "services/procedures.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSqlRecord>
#include <QStyledItemDelegate>

namespace zixue {
namespace {
class FontDelegate final : public QStyledItemDelegate
{
public:
    FontDelegate(QFont font, QObject* parent) : QStyledItemDelegate(parent), m_font(std::move(font)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->font = m_font;
    }

private:
    QFont m_font;
};

// The row indicator of a data grid: a small arrow beside the current row instead of row numbers.
class RowIndicator final : public QHeaderView
{
public:
    explicit RowIndicator(QTableView* view) : QHeaderView(Qt::Vertical, view), m_view(view) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().mid().color());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        if (m_view->currentIndex().isValid() && m_view->currentIndex().row() == logicalIndex) {
            const QPointF c = QRectF(rect).center();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(Qt::black);
            painter->drawPolygon(QPolygonF{{c.x() - 2.5, c.y() - 4}, {c.x() + 2.5, c.y()}, {c.x() - 2.5, c.y() + 4}});
        }
        painter->restore();
    }

private:
    QTableView* m_view;
};

} // namespace

HoverButton::HoverButton(const QString& objectName, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus); // skipped by Tab
    setAutoFillBackground(true);
    setFont(fonts::sans(13));
    setColor(kSkyBlue);
}

void HoverButton::setColor(const QColor& color)
{
    m_color = color;
    QPalette pal = palette();
    pal.setColor(QPalette::Button, color);
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void HoverButton::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_gate || m_gate())
        setColor(kGradientActiveCaption);
    QPushButton::mouseMoveEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    setColor(kSkyBlue);
    QPushButton::leaveEvent(event);
}

DataGrid::DataGrid(const QString& objectName, Query* query, QWidget* parent)
    : QTableView(parent), m_query(query)
{
    setObjectName(objectName);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setVerticalHeader(new RowIndicator(this));
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFont(fonts::sans(11));
    horizontalHeader()->setHighlightSections(false);
    setFont(fonts::cjk(16));
    if (query) {
        setModel(query->model());
        connect(selectionModel(), &QItemSelectionModel::currentChanged, verticalHeader()->viewport(),
                qOverload<>(&QWidget::update));
        connect(query->model(), &QAbstractItemModel::modelReset, this, [this] {
            applyColumns();
            if (model()->rowCount() > 0)
                setCurrentIndex(model()->index(0, 0));
        });
    }
}

void DataGrid::setColumns(const QList<std::pair<QString, int>>& widths, bool showOnly)
{
    m_widths = widths;
    m_showOnly = showOnly;
    applyColumns();
}

void DataGrid::applyColumns()
{
    if (!m_query)
        return;
    const QSqlRecord record = m_query->model()->record();
    for (auto it = m_columnFonts.cbegin(); it != m_columnFonts.cend(); ++it) {
        const int c = record.indexOf(it.key());
        if (c >= 0)
            setItemDelegateForColumn(c, it.value());
    }
    if (m_widths.isEmpty())
        return;
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < record.count(); ++c)
        setColumnHidden(c, m_showOnly);
    for (int i = 0; i < m_widths.size(); ++i) {
        const int c = record.indexOf(m_widths[i].first);
        if (c < 0)
            continue;
        setColumnHidden(c, false);
        setColumnWidth(c, m_widths[i].second);
        const int visual = header->visualIndex(c);
        if (visual != i)
            header->moveSection(visual, i);
    }
}

void DataGrid::setColumnFont(const QString& field, const QFont& font)
{
    delete m_columnFonts.value(field);
    m_columnFonts.insert(field, new FontDelegate(font, this));
    applyColumns();
}

void DataGrid::setTitleRow(bool visible) { horizontalHeader()->setVisible(visible); }

int DataGrid::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

QString DataGrid::currentValue() const
{
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return {};
    return model()->data(index).toString();
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

ScrollBox::ScrollBox(const QString& objectName, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(objectName);
    setFocusPolicy(Qt::ClickFocus);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundRole(QPalette::Base);
}

bool ScrollBox::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress)
        setFocus(Qt::MouseFocusReason);
    return QScrollArea::viewportEvent(event);
}

void ScrollBox::wheelEvent(QWheelEvent* event)
{
    WheelScroll(event->angleDelta().y(), this);
    event->accept();
}

NavigationTree::NavigationTree(const QString& objectName, const QStringList& captions, QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(objectName);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setMouseTracking(true); // highlight the item under the mouse
    setFont(fonts::sans(16));
    for (const QString& caption : captions)
        addTopLevelItem(new QTreeWidgetItem(QStringList{caption}));
    setCurrentItem(nullptr);
    clearSelection();
    // The selection, not the current item: tabbing into the tree makes a node current without
    // selecting it, and that must choose nothing.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { emit chosen(); });
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit chosen(); });
}

int NavigationTree::selectedPosition() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

QString NavigationTree::selectedCaption() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text(0);
}

bool ChineseOnlyKeyFilter::isBlockedKey(const QString& text)
{
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool ChineseOnlyKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isBlockedKey(static_cast<QKeyEvent*>(event)->text()))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace zixue
