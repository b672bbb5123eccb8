// Screenshot driver (not a test): a dictionary grid's tooltip, a hovered tree item and tab, and the
// writing demo window opened low on the screen. Run from the program folder, so the database is found:
//   cd build/app && xvfb-run -a -s "-screen 0 1024x768x24" ../tests/shell/ui_shots /tmp/shots
#include "services/message_box.h"
#include "services/procedures.h"
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "writing/writing_demo_window.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

using namespace zixue;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);
    MessageBox::setHook([](const QString& text) { qWarning("message: %s", qPrintable(text)); });
    TMainApp window;
    window.FormShow();
    window.move(20, 20);
    window.show();
    TTntForm_writtingdemo demo;
    window.dialogPages().createHidden(QStringLiteral("TntForm01"));
    Delay(300);
    auto shoot = [&](const QString& name) {
        Delay(400);
        QGuiApplication::primaryScreen()->grabWindow(0).save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
    };

    // Dictionary: entries for 中, the pointer on a long meaning, its tooltip.
    window.findChild<QPushButton*>(QStringLiteral("RzButton4"))->click();
    // By way of the tab control: lesson pages have their own TntEdit2.
    auto* dictionary = window.findChild<QTabWidget*>(QStringLiteral("RzPageControl3"));
    dictionary->findChild<QLineEdit*>(QStringLiteral("TntEdit2"))->setText(QStringLiteral("中"));
    Delay(300);
    auto* grid = window.findChild<QTableView*>(QStringLiteral("TntDBGrid3"));
    int longest = 0;
    QModelIndex cell;
    for (int row = 0; row < std::min(12, grid->model()->rowCount()); ++row)
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const QModelIndex index = grid->model()->index(row, column);
            if (!grid->isColumnHidden(column) && index.data().toString().size() > longest) {
                longest = int(index.data().toString().size());
                cell = index;
            }
        }
    const QPoint at = grid->visualRect(cell).center();
    QCursor::setPos(grid->viewport()->mapToGlobal(at));
    Delay(200);
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &help);
    shoot(QStringLiteral("dictionary-tooltip"));

    // Dialog: unit 2 chosen, the pointer on a cut tree caption, then on a tab.
    window.findChild<QPushButton*>(QStringLiteral("RzButton3"))->click();
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TntTreeView1"));
    tree->setCurrentItem(tree->topLevelItem(1));
    Delay(300);
    const QPoint item = tree->visualItemRect(tree->topLevelItem(2)).center();
    QCursor::setPos(tree->viewport()->mapToGlobal(item));
    Delay(300);
    QHelpEvent treeHelp(QEvent::ToolTip, item, tree->viewport()->mapToGlobal(item));
    QApplication::sendEvent(tree->viewport(), &treeHelp);
    shoot(QStringLiteral("tree-hover"));
    QWidget* two = window.dialogPages().page(QStringLiteral("TntForm02"));
    QTabBar* bar = two->findChild<QTabWidget*>(QStringLiteral("RzPageControl1"))->tabBar();
    QCursor::setPos(bar->mapToGlobal(bar->tabRect(1).center()));
    shoot(QStringLiteral("tab-hover"));

    // Write and Read on a character near the bottom of the screen.
    auto* box = two->findChild<QScrollArea*>(QStringLiteral("TntScrollBox4"));
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    Delay(200);
    QLineEdit* low = nullptr;
    for (QLineEdit* edit : box->widget()->findChildren<QLineEdit*>())
        if (edit->text().contains(QStringLiteral("电")) && (!low || edit->y() > low->y()))
            low = edit;
    if (low) {
        low->setFocus();
        low->setSelection(int(low->text().indexOf(QStringLiteral("电"))), 1);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCursor::setPos(low->mapToGlobal(QPoint(40, 8)).x(), screen.bottom() - 30);
        two->findChild<QAction*>(QStringLiteral("WriteandRead1"))->trigger();
        Delay(1500);
        shoot(QStringLiteral("writing-window-low"));
    }
    return 0;
}
