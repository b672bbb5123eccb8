#pragma once

#include <QFutureWatcher>
#include <QWidget>
#include <atomic>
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
    // The pen button: opens the drawing pad. The first time, the characters' medians are read on a
    // worker thread (about a second), the program answering meanwhile; the pad opens when they are in.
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
    void recognizerLoaded();

    std::shared_ptr<handwriting::Recognizer> m_recognizer;
    handwriting::DrawingPad* m_pad = nullptr;
    QFutureWatcher<std::shared_ptr<handwriting::Recognizer>>* m_loading = nullptr;
    std::shared_ptr<std::atomic_bool> m_stopLoading = std::make_shared<std::atomic_bool>(false);
};

} // namespace zixue
