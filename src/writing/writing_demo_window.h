#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;

namespace zixue {

class Connection;
class HoverButton;
class Picture;
class Query;
class WritingDemo;
namespace practice {
class PracticeMode;
}

// The small stand-alone writing demo window a lesson page pops up at the mouse. It has its own
// connection, state and drawing flag, so its animations and the main window's never stop each other.
class TTntForm_writtingdemo final : public QWidget
{
    Q_OBJECT
public:
    explicit TTntForm_writtingdemo(QWidget* parent = nullptr);
    ~TTntForm_writtingdemo() override;

    // The one window of the run (null before it is created or after it is gone).
    static TTntForm_writtingdemo* instance();
    // The lesson pages' hand-over: the character on the clipboard, the window shown, then moved
    // to the mouse cursor (kept on the screen).
    static void showCharacter(const QString& character);
    // Where a window frame of the given size goes for a cursor position: its top-left corner at
    // the cursor, moved as little as needed to lie inside the screen's available area.
    static QPoint placeAt(QPoint cursor, QSize frame);

    Picture* picture() const { return m_picture; }
    WritingDemo& demo() const { return *m_demo; }
    practice::PracticeMode& practice() const { return *m_practice; }
    bool drawEnabled() const { return m_drawEnabled; }

public slots:
    void FormShow();
    void FormDeactivate();
    void TntEdit1Change();
    void RzButton8Click();
    void RzButton9Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The loaded character complete at once: each outline filled black, no sweeps or pauses.
    void drawWholeCharacter();

    std::unique_ptr<Connection> m_connection;
    Query* m_strokes = nullptr;
    Query* m_readings = nullptr;
    Query* m_clips = nullptr;
    QLineEdit* m_edit = nullptr;
    HoverButton* m_write = nullptr;
    HoverButton* m_step = nullptr;
    Picture* m_picture = nullptr;
    Picture* m_mask = nullptr;
    WritingDemo* m_demo = nullptr;
    practice::PracticeMode* m_practice = nullptr;
    bool m_drawEnabled = false;
};

} // namespace zixue
