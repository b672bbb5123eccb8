#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;
class QToolButton;

namespace zixue {

namespace handwriting {
class DrawingPad;
class Recognizer;
} // namespace handwriting

class MainDatabase;
class DataGrid;

// TabSheet6 "Chinese - English Dictionary": lookup by typed characters or by stroke sequence.
class ChineseEnglishTab final : public QWidget
{
    Q_OBJECT
public:
    ChineseEnglishTab(MainDatabase& db, QWidget* parent);
    ~ChineseEnglishTab() override;

    // Start-up: empty DictionaryStrokeCode and list every character.
    void resetStrokeLookup();

    const QString& dictionaryStrokeCode() const { return m_dictionaryStrokeCode; }

public slots:
    // Entry lookup on every change of the edit box.
    void TntEdit2Change();
    // A stroke button a..z: append its letter and look up.
    void strokeLetterClick(QChar letter);
    void RzButton_d1Click();
    void RzButton_startClick();
    void RzButton_clearClick();
    // Copies the chosen character into the edit box (replacing or appending).
    void TntDBGrid4DblClick();
    // The pen button: opens the drawing pad (reading the characters' medians the first time).
    void openDrawingPad();

    handwriting::DrawingPad* drawingPad() const { return m_pad; }

private:
    void buildStrokeButtons();
    void putCharacter(const QString& value);

    MainDatabase& m_db;
    QString m_dictionaryStrokeCode;
    QLineEdit* m_edit = nullptr;
    DataGrid* m_characterGrid = nullptr;
    DataGrid* m_entryGrid = nullptr;
    QToolButton* m_penButton = nullptr;
    std::unique_ptr<handwriting::Recognizer> m_recognizer;
    handwriting::DrawingPad* m_pad = nullptr;
};

} // namespace zixue
