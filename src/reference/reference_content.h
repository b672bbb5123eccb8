#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zixue::reference {

// The content of the two reference tabs, read from content/reference/*.json (compiled in under
// ":/content/reference"); the database build reads the same files to make the shapes of table wordbp.

struct StrokeExample {
    QString word;
    int position = 0; // 0-based stroke to highlight
    QString label;    // objectName of the example label
};

struct StrokeRow {
    QString name;    // caption of the name label
    QString label;   // objectName of the name label
    QString clip;    // played from "sound\other\"
    QString picture; // objectName of the picture
    QString key;     // shape the picture animates
    QList<StrokeExample> examples;
};

// A form of a component: a label with the component as its caption, or a picture of a variant form.
struct ComponentForm {
    QString caption; // empty for a picture
    QString picture; // objectName of the picture, empty for a caption
    QString key;
    bool isPicture() const { return caption.isEmpty(); }
};

struct ComponentExample {
    QString word;
    QString highlight; // "[1][2]"
    // Set where the highlighted strokes are knowingly not the strokes of any form of the row.
    QString note;
};

struct ComponentRow {
    QString name;
    QString clip;
    QList<ComponentForm> forms;
    QList<ComponentExample> examples;
};

// Where a shape's strokes come from: 1-based strokes of one character of the stroke data.
struct ShapeSource {
    QString key;
    QString word;
    QList<int> strokes;
    QList<int> marked; // 1-based within the shape: strokes that change form inside characters
};

struct Content {
    QList<StrokeRow> strokes;
    QList<ComponentRow> components;
    QList<ShapeSource> shapes;

    const ShapeSource* shape(const QString& key) const;
};

// Reads strokes.json, components.json and shapes.json from dir; nothing (and why) on any error.
std::optional<Content> load(const QString& dir = QStringLiteral(":/content/reference"), QString* error = nullptr);

// The compiled-in content, read once. Empty when it cannot be read (a build fault).
const Content& builtIn();

// The stroke numbers of a highlight set ("[5][2][3][4]" -> 5, 2, 3, 4); nothing when the text is
// not a run of bracketed positive numbers. An empty text is an empty set.
std::optional<QList<int>> highlightNumbers(const QString& set);

struct Figures {
    int strokeRows = 0;
    int componentRows = 0;
    int formItems = 0;
    int strokeExamples = 0;
    int examples = 0; // of the components
    int shapesDefined = 0;
    int shapesUsed = 0;
};

// Checks that need nothing but the content: every used key defined exactly once and every defined
// key used, key names, highlight sets well formed, and object names unique.
// Returns the problems found (empty when sound) and fills figures.
QStringList check(const Content& content, Figures* figures = nullptr);

} // namespace zixue::reference
