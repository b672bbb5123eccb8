// Makes the screenshots of the software-centre metadata from the real main window and the built
// database: run in the folder that holds hanziku.mdb, with the output folder as argument.
//   zixue-screenshots <out-dir>
// Each screenshot is the window's client area at the screen's pixel ratio (set QT_SCALE_FACTOR
// for sharper pictures).
#include "services/message_box.h"
#include "services/procedures.h"
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "strokes/painter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <cstdio>

using namespace zixue;

namespace {

template <typename T>
T* child(QWidget& parent, const char* name)
{
    T* widget = parent.findChild<T*>(QString::fromLatin1(name));
    if (!widget) {
        std::fprintf(stderr, "zixue-screenshots: no widget %s\n", name);
        std::exit(1);
    }
    return widget;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: zixue-screenshots <out-dir>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    bool failed = false;
    // A box would stop the run: a missing database is a failed run instead.
    MessageBox::setHook([&failed](const QString& text) {
        std::fprintf(stderr, "zixue-screenshots: %s\n", qPrintable(text));
        failed = true;
    });
    // The pictures show finished characters: no pauses while painting.
    setPauseHook([](int) {});

    TMainApp window;
    window.FormShow();
    window.show();
    window.dialogPages().createHidden(QStringLiteral("TntForm01"));
    window.alphabetPages().createHidden(QStringLiteral("TntFormwpin"));
    Delay(200);
    auto shoot = [&](const char* name) {
        Delay(200);
        if (!window.grab().save(out + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png")))
            failed = true;
    };

    auto* letters = child<QTreeWidget>(window, "TntTreeView2");
    letters->setCurrentItem(letters->topLevelItem(9)); // "J"
    shoot("alphabet");

    window.RzButton2Click();
    // Lesson pages have controls of the same names: look inside the module's panel.
    QWidget* word = child<QWidget>(window, "Panel3");
    child<QTabWidget>(*word, "RzPageControl1")->setCurrentIndex(2);
    child<QLineEdit>(*word, "TntEdit1")->setText(QStringLiteral("学"));
    child<QAbstractButton>(*word, "RzButton8")->click();
    shoot("writing");

    window.RzButton3Click();
    auto* units = child<QTreeWidget>(window, "TntTreeView1");
    units->setCurrentItem(units->topLevelItem(6));
    shoot("dialog");

    window.RzButton4Click();
    child<QLineEdit>(*child<QWidget>(window, "Panel4"), "TntEdit2")->setText(QStringLiteral("学"));
    shoot("dictionary");

    return failed ? 1 : 0;
}
