#pragma once

#include <QWidget>

class QLineEdit;

namespace zixue {

class MainDatabase;
class DataGrid;
class HoverButton;

// TabSheet7 "English - Chinese Dictionary": entries whose English text contains a phrase.
class EnglishChineseTab final : public QWidget
{
    Q_OBJECT
public:
    EnglishChineseTab(MainDatabase& db, QWidget* parent);

public slots:
    void RzButton14Click();

private:
    MainDatabase& m_db;
    QLineEdit* m_edit = nullptr;
    HoverButton* m_search = nullptr;
    DataGrid* m_grid = nullptr;
};

} // namespace zixue
