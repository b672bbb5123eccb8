#pragma once

#include <QWidget>

class QLineEdit;

namespace zixue {

class MainDatabase;
class Picture;
class DataGrid;

// TabSheet3 "Chinese Characters Writting Demo": the writing demo and the stroke-sequence lookup.
class WritingTab final : public QWidget
{
    Q_OBJECT
public:
    WritingTab(MainDatabase& db, QWidget* parent);

    Picture* picture() const { return m_picture; }
    // Start-up: empty StrokeCode and list every character.
    void resetStrokeLookup();

private:
    MainDatabase& m_db;
    QString m_strokeCode;
    QLineEdit* m_edit = nullptr;
    Picture* m_picture = nullptr;
    Picture* m_mask = nullptr;
    DataGrid* m_lookupGrid = nullptr;
    DataGrid* m_wordGrid = nullptr;
};

} // namespace zixue
