// Screenshot driver (not a test): shows the Dialog module of the main window with units 1 to 3 and
// every tab of unit 2 and 3, and saves each as a PNG in the given folder.
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tests/lessons/lesson_shots /tmp/shots
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "services/message_box.h"
#include "services/procedures.h"
#include "writing/writing_demo_window.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>

using namespace zixue;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(out);
    // Messages (a missing sound folder) are printed, not shown: a modal box would stop the driver.
    MessageBox::setHook([](const QString& text) { qWarning("message: %s", qPrintable(text)); });
    TMainApp window;
    window.show();
    window.dialogPages().createHidden(QStringLiteral("TntForm01"));
    window.RzButton3Click();
    Delay(300);
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TntTreeView1"));
    auto shoot = [&](const QString& name) {
        Delay(150);
        window.grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    for (int unit : {1, 2, 3, 7}) {
        tree->setCurrentItem(tree->topLevelItem(unit - 1));
        QWidget* page = window.dialogPages().page(QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0')));
        auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("RzPageControl1"));
        for (int tab = 0; tab < tabs->count(); ++tab) {
            tabs->setCurrentIndex(tab);
            auto* box = qobject_cast<QScrollArea*>(tabs->widget(tab)->findChildren<QScrollArea*>().value(0));
            for (int part = 0; box && part < 40; ++part) {
                shoot(QStringLiteral("unit%1-tab%2-%3").arg(unit).arg(tab + 1).arg(part, 2, 10, QLatin1Char('0')));
                QScrollBar* bar = box->verticalScrollBar();
                if (bar->value() >= bar->maximum())
                    break;
                bar->setValue(bar->value() + 360);
            }
            if (box)
                box->verticalScrollBar()->setValue(0);
        }
    }
    // Write and Read on unit 2: 好 of the first expression goes to the writing demo window at the mouse.
    TTntForm_writtingdemo demo;
    tree->setCurrentItem(tree->topLevelItem(1));
    QWidget* two = window.dialogPages().page(QStringLiteral("TntForm02"));
    two->findChild<QTabWidget*>(QStringLiteral("RzPageControl1"))->setCurrentIndex(0);
    for (QLineEdit* edit : two->findChildren<QLineEdit*>()) {
        const qsizetype at = edit->text().indexOf(QStringLiteral("好"));
        if (edit->isVisible() && edit->text().startsWith(QStringLiteral("你")) && at > 0) {
            edit->setFocus();
            edit->setSelection(int(at) - 1, 2); // " 好": the space is trimmed
            break;
        }
    }
    QCursor::setPos(window.mapToGlobal(QPoint(400, 200)));
    two->findChild<QAction*>(QStringLiteral("WriteandRead1"))->trigger();
    Delay(3000);
    demo.grab().save(out + QStringLiteral("/writing-demo.png"));
    return 0;
}
