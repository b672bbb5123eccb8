/*
 * Shell widgets built on Qt views. DataGrid shows a Query's model read-only. It keeps a column
 * layout by field name (widths, order, visibility, per-column fonts) and reapplies it after every
 * model reset, so positions are always looked up in the current record. Its cells are painted by
 * CellDelegate, its current row is marked by RowIndicator, and hovering a cell shows the whole row
 * as a tooltip. The other classes add their own behaviour: a flat hover-lit button, a focus-taking
 * scroll area, a hot-tracked flat tree, a coloured tab bar with its tab widget, and a key filter.
 */
#include "shell/widgets.h"

#include "database/query.h"
#include "services/colours.h"
#include "services/fonts.h"
#include "services/procedures.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSqlRecord>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <optional>

namespace zixue {
namespace {
// A grid cell: one line on a fixed baseline (a fallback font for Chinese inside English text would
// otherwise push the line up or down), cut with "…" where it does not fit. A column may have a font
// of its own.
class CellDelegate final : public QStyledItemDelegate
{
public:
    // With no font the cell keeps the view's font; the grid's default delegate is built this way,
    // and setColumnFont builds one with a font for a single column.
    CellDelegate(std::optional<QFont> font, QObject* parent) : QStyledItemDelegate(parent), m_font(std::move(font)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills text, palette and state from the model first, so the column font set
        // after it overrides any font from the model or the view.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_font)
            option->font = *m_font;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        initStyleOption(&opt, index);
        const QString text = opt.text;
        // The text is taken out so the style paints only background, selection and focus; the text
        // is then drawn by hand on a fixed baseline.
        opt.text.clear();
        const QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const QRect r = opt.rect.adjusted(3, 0, -3, 0);
        const QFontMetrics metrics(opt.font);
        // Disabled wins first, then active versus inactive window, so selected text in an
        // unfocused window uses the inactive highlighted-text colour.
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (opt.state & QStyle::State_Active) ? QPalette::Active
                                                                                : QPalette::Inactive;
        painter->save();
        // Clipped to the cell, so a glyph from a taller fallback font cannot spill into the rows
        // above or below.
        painter->setClipRect(opt.rect);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                      : QPalette::Text));
        // Centres the primary font's line box: in a 22-pixel row with metrics height 18 and ascent
        // 14, the baseline is top + 2 + 14 = top + 16, whatever font the glyphs fall back to.
        const int baseline = r.top() + (r.height() - metrics.height()) / 2 + metrics.ascent();
        painter->drawText(QPoint(r.left(), baseline), metrics.elidedText(text, Qt::ElideRight, r.width()));
        painter->restore();
    }

private:
    std::optional<QFont> m_font;
};

// Paints the item under the mouse highlighted, as a hot-tracking tree does.
class HotTrackDelegate final : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt(option);
        // Only a hovered item that is not selected is restyled, so the selection colours always
        // win.
        if ((opt.state & QStyle::State_MouseOver) && !(opt.state & QStyle::State_Selected)) {
            painter->fillRect(opt.rect, kHotTrackFill);
            opt.palette.setColor(QPalette::Text, kHotLight);
            opt.font.setUnderline(true);
        }
        QStyledItemDelegate::paint(painter, opt, index);
    }
};

// Long texts wrap in a tooltip only when it is rich text.
QString tooltipText(const QString& text)
{
    // Escaped, so "<" and "&" in a row show literally. pre-wrap keeps the three-space gaps that
    // rowText puts between cells while still letting the line wrap.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

// The row indicator of a data grid: a small arrow beside the current row instead of row numbers.
class RowIndicator final : public QHeaderView
{
public:
    // Keeps the table so it can read the current index; the table repaints this header when the
    // current row changes.
    explicit RowIndicator(QTableView* view) : QHeaderView(Qt::Vertical, view), m_view(view) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().mid().color());
        // Bottom and right edges in the mid colour act as section borders on the button-coloured
        // face.
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->drawLine(rect.topRight(), rect.bottomRight());
        // logicalIndex is the row number here, so only the current row's section gets the arrow.
        if (m_view->currentIndex().isValid() && m_view->currentIndex().row() == logicalIndex) {
            const QPointF c = QRectF(rect).center();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(Qt::black);
            // A right-pointing triangle 5 pixels wide and 8 high, centred in the section.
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
    // Focus is never taken, so the caption is drawn without a focus frame.
    setFocusPolicy(Qt::NoFocus); // skipped by Tab
    setAutoFillBackground(true);
    setFont(fonts::sans(13));
    // Starts in the resting colour; setColor also fills the palette.
    setColor(kSkyBlue);
}

void HoverButton::setColor(const QColor& color)
{
    m_color = color;
    QPalette pal = palette();
    // Button and Window both follow the colour, so the auto-filled background matches the face
    // painted in paintEvent.
    pal.setColor(QPalette::Button, color);
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

void HoverButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Shrunk by one pixel so lines on the right and bottom edges fall inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // A checked button is drawn pressed as well.
    const bool down = isDown() || isChecked();
    p.fillRect(rect(), m_color);
    // A raised bevel, sunk while pressed; the frame takes the active-caption colour under the mouse.
    p.setPen(down ? m_color.darker(140) : m_color.lighter(125));
    p.drawLine(r.left() + 1, r.top() + 1, r.right() - 1, r.top() + 1);
    p.drawLine(r.left() + 1, r.top() + 1, r.left() + 1, r.bottom() - 1);
    p.setPen(down ? m_color.lighter(125) : m_color.darker(140));
    p.drawLine(r.left() + 1, r.bottom() - 1, r.right() - 1, r.bottom() - 1);
    p.drawLine(r.right() - 1, r.top() + 1, r.right() - 1, r.bottom() - 1);
    p.setPen(underMouse() && isEnabled() ? kActiveCaption.darker(130) : QColor(112, 112, 112));
    p.drawRect(r);
    // The label shifts one pixel down and right while pressed, to match the sunken bevel.
    if (down)
        option.rect.translate(1, 1);
    p.drawControl(QStyle::CE_PushButtonLabel, option);
}

void HoverButton::mouseMoveEvent(QMouseEvent* event)
{
    // Relit on every move, so a gate that turns true during a hover lights the button on the next
    // move.
    if (!m_gate || m_gate())
        setColor(kGradientActiveCaption);
    QPushButton::mouseMoveEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    // Leaving always restores the resting colour, whatever the gate says.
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
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new CellDelegate(std::nullopt, this));
    // Must be set before the sizes below, which apply to this header: rows 22 pixels high, an
    // indicator column 12 wide.
    setVerticalHeader(new RowIndicator(this));
    verticalHeader()->setDefaultSectionSize(22);
    verticalHeader()->setFixedWidth(12);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFont(fonts::sans(11));
    horizontalHeader()->setHighlightSections(false);
    setFont(fonts::cjk(16));
    // Without a query no model is set, and applyColumns does nothing.
    if (query) {
        setModel(query->model());
        // Repaints only the indicator's viewport, so the arrow follows the current row.
        connect(selectionModel(), &QItemSelectionModel::currentChanged, verticalHeader()->viewport(),
                qOverload<>(&QWidget::update));
        // A reset can bring new columns and clears the current index. Reapplying the layout and
        // selecting the first cell keeps a current row whenever there are rows.
        connect(query->model(), &QAbstractItemModel::modelReset, this, [this] {
            applyColumns();
            if (model()->rowCount() > 0)
                setCurrentIndex(model()->index(0, 0));
        });
    }
}

void DataGrid::setColumns(const QList<std::pair<QString, int>>& widths, bool showOnly)
{
    // Stored, so the same layout is applied again after each model reset.
    m_widths = widths;
    m_showOnly = showOnly;
    applyColumns();
}

void DataGrid::applyColumns()
{
    if (!m_query)
        return;
    const QSqlRecord record = m_query->model()->record();
    // Column fonts are kept by field name and rebound to whatever position the field holds in the
    // current record; fields that are absent are skipped.
    for (auto it = m_columnFonts.cbegin(); it != m_columnFonts.cend(); ++it) {
        const int c = record.indexOf(it.key());
        if (c >= 0)
            setItemDelegateForColumn(c, it.value());
    }
    // Without a layout, visibility, widths and order are left as they are.
    if (m_widths.isEmpty())
        return;
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < record.count(); ++c)
        setColumnHidden(c, m_showOnly);
    for (int i = 0; i < m_widths.size(); ++i) {
        // With record fields a, b, c, showOnly set and widths [(b, 80), (a, 60)]: all three are
        // hidden, b is shown 80 wide and moved to visual 0, a 60 wide to visual 1, c stays hidden.
        // A name not in the record is skipped but still uses up its position number.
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
    // The field's earlier delegate is deleted before the new one replaces it, so repeated calls
    // for one field keep a single delegate.
    delete m_columnFonts.value(field);
    m_columnFonts.insert(field, new CellDelegate(font, this));
    applyColumns();
}

void DataGrid::setTitleRow(bool visible) { horizontalHeader()->setVisible(visible); }

// -1 when there is no current index, as with an empty or absent model.
int DataGrid::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }

QString DataGrid::currentValue() const
{
    // The current cell, so the column is the one last clicked or moved to, not a fixed field.
    const QModelIndex index = currentIndex();
    if (!index.isValid())
        return {};
    return model()->data(index).toString();
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handling runs first, then the parameterless signal is emitted.
    QTableView::mouseDoubleClickEvent(event);
    emit doubleClicked();
}

QString DataGrid::rowText(int row) const
{
    QStringList parts;
    const QHeaderView* header = horizontalHeader();
    // Walks visual positions, so the text follows the order set by applyColumns, not the model's.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (isColumnHidden(column))
            continue;
        // Cells are trimmed and empty ones dropped: "  A ", "", "B" give "A   B".
        const QString text = model()->data(model()->index(row, column)).toString().trimmed();
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QStringLiteral("   "));
}

bool DataGrid::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && model()) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid())
            QToolTip::showText(help->globalPos(), tooltipText(rowText(index.row())), viewport(), visualRect(index));
        else
            QToolTip::hideText();
        // Always consumed, so the model's own cell tooltips never show.
        return true;
    }
    return QTableView::viewportEvent(event);
}

ScrollBox::ScrollBox(const QString& objectName, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(objectName);
    // Only a left press takes the focus (below): a right press must leave it where the selection is.
    setFocusPolicy(Qt::NoFocus);
    // The content keeps its own size; only vertical scrolling is offered.
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setBackgroundRole(QPalette::Base);
}

bool ScrollBox::viewportEvent(QEvent* event)
{
    // The press still goes on to the scroll area after the focus is taken.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        setFocus(Qt::MouseFocusReason);
    return QScrollArea::viewportEvent(event);
}

void ScrollBox::wheelEvent(QWheelEvent* event)
{
    // Only vertical wheel movement is used; the event is accepted so it does not reach the parent.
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
    // Hover state must be on the viewport for State_MouseOver to reach HotTrackDelegate.
    viewport()->setAttribute(Qt::WA_Hover);
    setItemDelegate(new HotTrackDelegate(this));
    setFont(fonts::sans(16));
    for (const QString& caption : captions)
        addTopLevelItem(new QTreeWidgetItem(QStringList{caption}));
    // Nothing starts current or selected. The signals are connected only after filling and
    // clearing, so building the tree emits nothing.
    setCurrentItem(nullptr);
    clearSelection();
    // The selection, not the current item: tabbing into the tree makes a node current without
    // selecting it, and that must choose nothing.
    connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { emit chosen(); });
    // Clicking the selected node chooses it again. A click that changes the selection emits chosen
    // twice, once for each signal, so the handler must tolerate repeats.
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit chosen(); });
}

int NavigationTree::selectedPosition() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    // The tree is flat, so the top-level index is the node's position.
    return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

QString NavigationTree::selectedCaption() const
{
    const QList<QTreeWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text(0);
}

bool NavigationTree::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QRect r = visualRect(index);
        // The style's focus-frame margin plus one, on both sides.
        const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        const QString caption = index.data().toString();
        // Room is the part of the item visible in the viewport: an item from 0 to 199 in a
        // viewport 150 wide gives 150. A caption 145 wide with a margin of 6 needs 151, so it gets
        // a tooltip.
        const int room = std::min(r.right(), viewport()->width() - 1) - r.left() + 1;
        // For an invalid index the rectangle is empty and the tooltip is hidden.
        if (index.isValid() && QFontMetrics(font()).horizontalAdvance(caption) + margin > room)
            QToolTip::showText(help->globalPos(), caption, viewport(), r);
        else
            QToolTip::hideText();
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

ColouredTabBar::ColouredTabBar(QWidget* parent) : QTabBar(parent)
{
    setMouseTracking(true);
    setFont(fonts::sans(13));
    setElideMode(Qt::ElideRight);
    // Tabs are elided rather than scrolled when the bar is too narrow.
    setUsesScrollButtons(false);
    setDrawBase(false);
}

void ColouredTabBar::setColoured(bool coloured)
{
    m_coloured = coloured;
    update();
}

QColor ColouredTabBar::tabColour(int index) const
{
    if (!m_coloured)
        return palette().color(QPalette::Button);
    static const QColor colours[] = {{246, 216, 168}, {205, 232, 180}, {201, 216, 242}, {240, 200, 220}};
    // The four colours repeat by position: tab 5 takes the second colour.
    return colours[index % 4];
}

QSize ColouredTabBar::tabSizeHint(int index) const
{
    // Caption width plus 22: with the 8-pixel insets of captionRect that leaves 6 spare pixels, so
    // a caption is cut only when the bar squeezes its tabs.
    return {fontMetrics().horizontalAdvance(tabText(index)) + 22, 22};
}

QRect ColouredTabBar::captionRect(int index) const
{
    return tabRect(index).adjusted(8, 0, -8, 0);
}

bool ColouredTabBar::captionCut(int index) const
{
    return fontMetrics().horizontalAdvance(tabText(index)) > captionRect(index).width();
}

void ColouredTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor frame(130, 135, 144);
    auto paintTab = [&](int i) {
        const bool selected = i == currentIndex();
        QRect r = tabRect(i);
        // Unselected tabs sit 2 pixels lower and get a bottom line; the selected tab has none, so
        // it opens into the page.
        if (!selected)
            r.adjust(0, 2, 0, 0);
        // Unselected faces are 6 percent darker in colour mode and 4 percent darker in plain mode.
        const QColor face = selected ? tabColour(i) : tabColour(i).darker(m_coloured ? 106 : 104);
        p.fillRect(r.adjusted(0, 0, -1, 0), face);
        p.setPen(frame);
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.drawLine(r.topLeft(), QPoint(r.right() - 1, r.top()));
        p.drawLine(QPoint(r.right() - 1, r.top()), QPoint(r.right() - 1, r.bottom()));
        if (!selected)
            p.drawLine(QPoint(r.left(), r.bottom()), QPoint(r.right() - 1, r.bottom()));
        if (i == m_hot)
            p.fillRect(QRect(r.left() + 1, r.top() + 1, r.width() - 3, 3), kHotTrackGreen);
        p.setPen(isTabEnabled(i) ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Disabled, QPalette::ButtonText));
        const QRect text = captionRect(i).translated(0, selected ? 0 : 1);
        p.drawText(text, Qt::AlignCenter, fontMetrics().elidedText(tabText(i), Qt::ElideRight, text.width()));
    };
    // The selected tab is painted last, so it overlaps its neighbours.
    for (int i = 0; i < count(); ++i)
        if (i != currentIndex())
            paintTab(i);
    if (currentIndex() >= 0)
        paintTab(currentIndex());
}

void ColouredTabBar::setHot(int index)
{
    // Repaints only when the hovered tab really changes.
    if (index == m_hot)
        return;
    m_hot = index;
    update();
}

void ColouredTabBar::mouseMoveEvent(QMouseEvent* event)
{
    // tabAt gives -1 between or beyond tabs, which clears the hot bar.
    setHot(tabAt(event->position().toPoint()));
    QTabBar::mouseMoveEvent(event);
}

void ColouredTabBar::leaveEvent(QEvent* event)
{
    setHot(-1);
    QTabBar::leaveEvent(event);
}

bool ColouredTabBar::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = tabAt(help->pos());
        // Only cut captions get a tooltip; the event is consumed either way, so QTabBar's own tab
        // tooltips never show.
        if (index >= 0 && captionCut(index))
            QToolTip::showText(help->globalPos(), tabText(index), this, tabRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QTabBar::event(event);
}

PageControl::PageControl(const QString& objectName, QWidget* parent) : QTabWidget(parent), m_bar(new ColouredTabBar(this))
{
    setObjectName(objectName);
    // QTabWidget accepts a custom bar before tabs are added, so this is done here in the
    // constructor.
    setTabBar(m_bar);
    setDocumentMode(false);
}

bool ChineseOnlyKeyFilter::isBlockedKey(const QString& text)
{
    // Only single-character key texts can be blocked; empty texts such as arrows, and longer
    // texts, pass.
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    // Only ASCII digits and letters; full-width forms and other characters are not in these
    // ranges.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool ChineseOnlyKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // Only KeyPress is swallowed; input-method commits arrive as other events and pass.
    if (event->type() == QEvent::KeyPress && isBlockedKey(static_cast<QKeyEvent*>(event)->text()))
        return true;
    return QObject::eventFilter(watched, event);
}

} // namespace zixue
