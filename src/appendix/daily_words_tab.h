#pragma once

#include <QWidget>

namespace zixue {

class MainDatabase;
class DataGrid;
class NavigationTree;

// TabSheet4 "Daily Words": a fixed list of topics and the words of the chosen one.
class DailyWordsTab final : public QWidget
{
    Q_OBJECT
public:
    DailyWordsTab(MainDatabase& db, QWidget* parent);

    // The tree's captions, in order.
    static QStringList topicCaptions();
    // The flword flag of a tree position; empty outside the list.
    static QString topicCode(int position);

public slots:
    // Selection changed or a node clicked: list the words of the selected topic.
    void TntTreeView3Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MainDatabase& m_db;
    NavigationTree* m_tree = nullptr;
    DataGrid* m_grid = nullptr;
};

} // namespace zixue
