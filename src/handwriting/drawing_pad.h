#pragma once

#include "handwriting/recognizer.h"

#include <QWidget>

class QPushButton;

namespace zixue::handwriting {

// Where the learner draws: a square with a guide cross, taking strokes from mouse, pen or touch.
class DrawingCanvas final : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingCanvas(QWidget* parent);
    const QList<Polyline>& strokes() const { return m_strokes; }
    void undo();
    void clear();

signals:
    void strokesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QList<Polyline> m_strokes;
    Polyline m_line;
    bool m_drawing = false;
};

// The drawing pad: a small tool window with the canvas, the ten likeliest characters under it
// after every stroke, Undo and Clear. Choosing a character reports it and starts a new drawing.
class DrawingPad final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCandidates = 10;

    DrawingPad(const Recognizer& recognizer, QWidget* parent);

    DrawingCanvas* canvas() const { return m_canvas; }
    QStringList candidates() const;
    QPushButton* candidateButton(int index) const { return m_candidates.value(index); }

signals:
    void chosen(const QString& character);

private:
    void recognize();

    const Recognizer& m_recognizer;
    DrawingCanvas* m_canvas = nullptr;
    QList<QPushButton*> m_candidates;
};

} // namespace zixue::handwriting
