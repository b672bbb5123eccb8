#include "shell/application.h"

#include "shell/main_window.h"
#include "shell/page_host.h"
#include "writing/writing_demo_window.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>

namespace zixue {

int runApplication(int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zixue"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    TMainApp mainApp;
    mainApp.FormShow();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        mainApp.move(screen->availableGeometry().center() - mainApp.rect().center());
    mainApp.show();

    // Start-up pages, created hidden; the main window docks the first two at its first paint.
    mainApp.dialogPages().createHidden(QStringLiteral("TntForm01"));
    mainApp.alphabetPages().createHidden(QStringLiteral("TntFormwpin"));
    TTntForm_writtingdemo writingDemo;

    return app.exec();
}

} // namespace zixue
