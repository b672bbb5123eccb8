#pragma once

#include <QLabel>
#include <QObject>
#include <array>

class QLineEdit;
class QRadioButton;

namespace zixue {

class HoverButton;
class Picture;
class Query;

// A reading (pinyin) label: click it to listen.
class ReadingLabel final : public QLabel
{
    Q_OBJECT
public:
    ReadingLabel(const QString& objectName, QWidget* parent);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The writing demo's state and handlers, shared by the tab and the stand-alone window. Each owner
// hands over its own controls, queries and drawing flag, so the two never share state.
class WritingDemo final : public QObject
{
    Q_OBJECT
public:
    struct Parts
    {
        QLineEdit* edit = nullptr;               // TntEdit1
        HoverButton* write = nullptr;            // RzButton8
        HoverButton* step = nullptr;             // RzButton9
        Picture* picture = nullptr;              // TntImage1
        Picture* mask = nullptr;                 // TntImage2
        std::array<ReadingLabel*, 5> readings{}; // TntLabel_p01..p05
        Query* strokes = nullptr;                // ADOQuery6
        Query* readingRows = nullptr;            // ADOQuery5
        Query* clips = nullptr;                  // ADOQuery7
        Query* words = nullptr;                  // ADOQuery10 (tab only)
        QLabel* strokeCount = nullptr;           // TntLabel5 (tab only)
        bool* drawEnabled = nullptr;             // the owner's drawing flag
    };

    WritingDemo(const Parts& parts, QObject* parent);

    // TntEdit1 OnChange: checks the text, then loads the character's rows. True when loaded.
    bool load();
    // RzButton8 OnClick: the whole character, stroke by stroke, on a fresh grid.
    void write();
    // RzButton9 OnClick: the next stroke.
    void nextStroke();
    // TntLabel_p0n OnClick (n = index + 1).
    void playReading(int index);
    // Creates the three speed radio buttons (Normal checked) wired to DemoSpeed.
    std::array<QRadioButton*, 3> makeSpeedButtons(QWidget* parent);

    // The edit box's text without leading and trailing blanks and control characters.
    static QString trimmedText(const QString& text);

    int StrokeStep = 0;
    int StrokeTotal = 0;
    int DemoSpeed = 3;

private:
    Parts m_parts;
};

// Creates the five reading labels stacked from topLeft, hidden, 24-pixel bold mono.
std::array<ReadingLabel*, 5> makeReadingLabels(QWidget* parent, QPoint topLeft, int width,
                                               const QColor& colour);

} // namespace zixue
