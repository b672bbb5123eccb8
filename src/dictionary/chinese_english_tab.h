#pragma once

#include <QWidget>

class QLineEdit;

namespace zixue {

class MainDatabase;
class DataGrid;

// TabSheet6 "Chinese - English Dictionary": lookup by typed characters or by stroke sequence.
class ChineseEnglishTab final : public QWidget
{
    Q_OBJECT
public:
    ChineseEnglishTab(MainDatabase& db, QWidget* parent);

    // Start-up: empty DictionaryStrokeCode and list every character.
    void resetStrokeLookup();

private:
    MainDatabase& m_db;
    QString m_dictionaryStrokeCode;
    QLineEdit* m_edit = nullptr;
    DataGrid* m_characterGrid = nullptr;
    DataGrid* m_entryGrid = nullptr;
};

} // namespace zixue
