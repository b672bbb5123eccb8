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

// A small picture of a shape: its outlines, black (marked strokes red, 1-based), on the light ground.
QImage shapeThumbnail(const QStringList& records, const QList<int>& marked, QSize size);

} // namespace zixue
