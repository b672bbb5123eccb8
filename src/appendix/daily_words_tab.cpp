#include "appendix/daily_words_tab.h"

#include "database/statements.h"
#include "services/fonts.h"
#include "services/message_box.h"
#include "shell/main_database.h"
#include "shell/widgets.h"

#include <QHeaderView>
#include <QMouseEvent>

namespace zixue {
namespace {

struct Topic {
    const char* caption;
    char code;
};

// The codes are the flag values stored in flword. Fruits and Others read Q and P: the tree lists
// them in the other order.
constexpr Topic kTopics[] = {
    {"Member of family", 'A'},
    {"Names of Companies/Departments", 'B'},
    {"Names of Titles", 'C'},
    {"Business Vocabulary", 'D'},
    {"Vegetables", 'E'},
    {"Meat and Fish", 'F'},
    {"Seasoning", 'G'},
    {"Food", 'H'},
    {"Colors", 'I'},
    {"Daily commondities/Houseware", 'J'},
    {"Ornament", 'K'},
    {"Housewares/Kitchenware", 'L'},
    {"Clothings", 'M'},
    {"Furniture/Bedding", 'N'},
    {"Autos parts", 'O'},
    {"Names of Fruits", 'Q'},
    {"Others", 'P'},
    {"Main Cities in China", 'R'},
    {"State of USA", 'S'},
};

} // namespace

QStringList DailyWordsTab::topicCaptions()
{
    QStringList captions;
    for (const Topic& topic : kTopics)
        captions.append(QString::fromLatin1(topic.caption));
    return captions;
}

QString DailyWordsTab::topicCode(int position)
{
    if (position < 0 || position >= int(std::size(kTopics)))
        return QStringLiteral(""); // empty text, not NULL: it matches rows whose flag is empty
    return QString(QLatin1Char(kTopics[position].code));
}

DailyWordsTab::DailyWordsTab(MainDatabase& db, QWidget* parent) : QWidget(parent), m_db(db)
{
    setObjectName(QStringLiteral("TabSheet4"));
    m_tree = new NavigationTree(QStringLiteral("TntTreeView3"), topicCaptions(), this);
    m_tree->setGeometry(0, 0, 169, 395);
    connect(m_tree, &NavigationTree::chosen, this, &DailyWordsTab::TntTreeView3Change);
    // A click beside the nodes is a click on the tree too; it lists the selected topic (or none).
    m_tree->viewport()->installEventFilter(this);

    m_grid = new DataGrid(QStringLiteral("TntDBGrid6"), db.query(8), this);
    m_grid->setGeometry(172, 0, 575, 395);
    m_grid->horizontalHeader()->setFont(fonts::sans(16));
    m_grid->setColumns({{QStringLiteral("word"), 107}, {QStringLiteral("pinyin"), 188}, {QStringLiteral("english"), 263}});
    m_grid->setColumnFont(QStringLiteral("pinyin"), fonts::pinyin(16));
    m_grid->setColumnFont(QStringLiteral("english"), fonts::mono(16));
}

bool DailyWordsTab::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != m_tree->viewport() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease))
        return QWidget::eventFilter(watched, event);
    if (m_tree->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
        return false;
    // Beside the nodes a click keeps the selection and lists the selected topic (or none) again.
    if (type == QEvent::MouseButtonRelease)
        TntTreeView3Change();
    else
        m_tree->setFocus(Qt::MouseFocusReason);
    return true;
}

void DailyWordsTab::TntTreeView3Change()
{
    const QString code = topicCode(m_tree->selectedPosition());
    if (!m_db.query(8)->run(QString::fromLatin1(sql::kDailyWords), {{QStringLiteral("wflag"), code}}))
        MessageBox::information(QString::fromLatin1(sql::kOpenDatabaseError));
}

} // namespace zixue
