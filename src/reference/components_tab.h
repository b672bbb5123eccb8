#pragma once

#include <QHash>
#include <QWidget>

class QLabel;

namespace zixue {

class ClickLabel;
class MainDatabase;
class Picture;
class ScrollBox;

// TabSheet2: The character components, each of which can be heard and watched being written.
class ComponentsTab final : public QWidget
{
    Q_OBJECT
public:
    ComponentsTab(MainDatabase& db, QWidget* parent);

    Picture* picture() const { return m_picture; }
    Picture* mask() const { return m_mask; }
    ScrollBox* scrollBox() const { return m_scrollBox; }
    // Draws the pictures of the variant forms from the shapes in the database (done at first show).
    void drawPictures();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The three click families, each fed by its item's data.
    void nameClick(const QString& clip);
    void formClick(const QString& key);
    void exampleClick(QLabel* label, const QString& highlightSet);

    MainDatabase& m_db;
    ScrollBox* m_scrollBox = nullptr;
    Picture* m_picture = nullptr;
    Picture* m_mask = nullptr;
    QHash<QString, ClickLabel*> m_pictures; // by shape key
    bool m_picturesDrawn = false;
};

} // namespace zixue
