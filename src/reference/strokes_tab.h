#pragma once

#include <QHash>
#include <QWidget>

class QLabel;

namespace zixue {

class ClickLabel;
class MainDatabase;
class Picture;
class ScrollBox;

// TabSheet1: The basic strokes, each of which can be heard and watched being written.
class BasicStrokesTab final : public QWidget
{
    Q_OBJECT
public:
    BasicStrokesTab(MainDatabase& db, QWidget* parent);

    Picture* picture() const { return m_picture; }
    Picture* mask() const { return m_mask; }
    ScrollBox* scrollBox() const { return m_scrollBox; }
    // Draws the stroke pictures from the shapes in the database (done at first show).
    void drawPictures();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The three click families, each fed by its item's data.
    void nameClick(const QString& clip);
    void pictureClick(const QString& key);
    void exampleClick(QLabel* label, int position);

    MainDatabase& m_db;
    ScrollBox* m_scrollBox = nullptr;
    Picture* m_picture = nullptr;
    Picture* m_mask = nullptr;
    QHash<QString, ClickLabel*> m_pictures; // by shape key
    bool m_picturesDrawn = false;
};

} // namespace zixue
