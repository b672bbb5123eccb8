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

private:
    MainDatabase& m_db;
    NavigationTree* m_tree = nullptr;
    DataGrid* m_grid = nullptr;
};

} // namespace zixue
