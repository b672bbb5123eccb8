/*
 * Declares the writing tab widget. It keeps the MainDatabase by reference, holds its controls as
 * Qt children and creates the WritingDemo and PracticeMode that do the drawing. Slots named after
 * the form's controls forward edits and clicks either to the demo or to the stroke lookup, whose
 * current pattern is kept in m_strokeCode and exposed read-only.
 */
#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;

namespace zixue {

class MainDatabase;
class Picture;
class DataGrid;
class HoverButton;
class StrokeButtons;
class WritingDemo;
namespace practice {
class PracticeMode;
}

// TabSheet3 "Chinese Characters Writting Demo": the writing demo and the stroke-sequence lookup.
class WritingTab final : public QWidget
{
    Q_OBJECT
public:
    WritingTab(MainDatabase& db, QWidget* parent);

    Picture* picture() const { return m_picture; }
    WritingDemo& demo() const { return *m_demo; }
    practice::PracticeMode& practice() const { return *m_practice; }
    const QString& strokeCode() const { return m_strokeCode; }
    // Start-up: empty StrokeCode and list every character.
    void resetStrokeLookup();

public slots:
    void TntEdit1Change();
    void RzButton8Click();
    void RzButton9Click();
    void TntDBGrid2DblClick();
    void strokeLetterClick(QChar letter);
    void RzButton12Click();
    void RzButton10Click();
    void RzButton11Click();

private:
    void findByStrokeCode();

    // A reference, so the database must outlive the tab.
    MainDatabase& m_db;
    // The stroke pattern sent to the lookup; it changes only through the stroke-button slots and
    // resetStrokeLookup.
    QString m_strokeCode;
    QLineEdit* m_edit = nullptr;
    HoverButton* m_write = nullptr;
    HoverButton* m_step = nullptr;
    QLabel* m_strokeCount = nullptr;
    Picture* m_picture = nullptr;
    Picture* m_mask = nullptr;
    StrokeButtons* m_strokeButtons = nullptr;
    DataGrid* m_lookupGrid = nullptr;
    DataGrid* m_wordGrid = nullptr;
    WritingDemo* m_demo = nullptr;
    practice::PracticeMode* m_practice = nullptr;
};

} // namespace zixue
