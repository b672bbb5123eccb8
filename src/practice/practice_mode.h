#pragma once

#include "practice/practice_session.h"

#include <QPolygon>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zixue {

class Connection;
class Picture;
class Query;

namespace practice {

// Transparent layer over the practice picture that takes the learner's strokes (mouse, pen or
// touch) and shows the line being drawn, a missed line in red and a hint outline.
class PracticeBoard final : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeBoard(QWidget* parent);

    void clearLines();
    void showMiss(const Polyline& line);
    void flashHint(const QPolygon& outline);
    bool missShown() const { return !m_miss.isEmpty(); }
    bool hintShown() const { return !m_hint.isEmpty(); }

signals:
    void strokeDrawn(const zixue::practice::Polyline& line);
    void escapePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Polyline m_line;
    Polyline m_miss;
    QPolygon m_hint;
    int m_hintPhase = 0; // half-periods of the flashing left
    bool m_drawing = false;
    QTimer m_missTimer;
    QTimer m_hintTimer;
};

// Writing practice for the writing demo: a "Practise" button, an outline option and a result
// line placed by the owner, and the board over its picture.
class PracticeMode final : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        QLineEdit* edit = nullptr;  // the character
        Picture* picture = nullptr; // drawn on: grid, outline, written strokes
        Query* strokes = nullptr;   // the loaded character's stroke rows
        Connection* connection = nullptr;
        bool* drawEnabled = nullptr;         // the owner's animation flag, cleared on start
        std::function<void()> playReadings;  // at the end, as the demo plays them
    };

    PracticeMode(const Parts& parts, QWidget* parent);

    QPushButton* button() const { return m_button; }
    QCheckBox* outlineOption() const { return m_outline; }
    QLabel* resultLine() const { return m_result; }
    PracticeBoard* board() const { return m_board; }
    bool active() const { return m_session.has_value(); }
    const PracticeSession* session() const { return m_session ? &*m_session : nullptr; }

public slots:
    // Starts (or starts again) with the character in the edit box.
    void start();
    // Leaves practice; the picture keeps what it shows, the result line a finished run's result.
    void leave();
    // Leaves practice and empties the result line (another character, or the demo at work).
    void reset();

private:
    void strokeDrawn(const Polyline& line);
    void redraw();
    QString strokeRecord(int index) const;

    Parts m_parts;
    Query* m_medians = nullptr;
    QPushButton* m_button = nullptr;
    QCheckBox* m_outline = nullptr;
    QLabel* m_result = nullptr;
    PracticeBoard* m_board = nullptr;
    std::optional<PracticeSession> m_session;
    QStringList m_records;
};

} // namespace practice
} // namespace zixue
