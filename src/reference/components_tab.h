#pragma once

#include <QWidget>

namespace zixue {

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

private:
    MainDatabase& m_db;
    ScrollBox* m_scrollBox = nullptr;
    Picture* m_picture = nullptr;
    Picture* m_mask = nullptr;
};

} // namespace zixue
