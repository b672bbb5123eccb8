#pragma once

#include "database/query.h"

#include <QWidget>

class QLineEdit;

namespace zixue {

class MainDatabase;
class DataGrid;
class HoverButton;

// TabSheet5 "Sentence": everyday sentences, narrowed by the words typed.
class SentenceTab final : public QWidget
{
    Q_OBJECT
public:
    SentenceTab(MainDatabase& db, QWidget* parent);

    // Start-up: the full list. False when it cannot be opened (the message is shown).
    bool loadAll();

    // The two-line search statement on english or sentence, one bound pattern per word.
    static QString searchStatement(const QStringList& words, bool english, Query::Params* params);

public slots:
    void RzButton13Click();

private:
    MainDatabase& m_db;
    QLineEdit* m_edit = nullptr;
    HoverButton* m_search = nullptr;
    DataGrid* m_grid = nullptr;
};

} // namespace zixue
