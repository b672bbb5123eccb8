#pragma once

#include <QHash>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QString>

namespace zixue {

class Connection;

// A thin separating line (the menu-highlight colour).
QWidget* makeRule(QWidget* parent, const QRect& geometry);

// A header label of a reference table.
QLabel* makeHeader(const QString& objectName, const QString& caption, QWidget* parent, QPoint at);

// The stroke records of every shape of table wordbp, by key, in drawing order. Read once per
// connection; empty when the database cannot be read (the pictures then stay blank).
QHash<QString, QStringList> readShapeRecords(Connection& connection);

// The outlines of the small pictures compiled into the program (built from the outline package with
// the code), by key, in drawing order; empty when the program was built without them.
QHash<QString, QStringList> builtInShapeOutlines();

// A small picture of a shape: its outlines, black (marked strokes red, 1-based), on the light ground.
QImage shapeThumbnail(const QStringList& records, const QList<int>& marked, QSize size);

// Draws the shape picture of every label (by shape key) from the outlines compiled in, or from
// table wordbp for shapes they lack. False when that database could not be read, so a later show
// can try again.
bool drawShapePictures(Connection& connection, const QHash<QString, QLabel*>& pictures);

} // namespace zixue
