#include "shell/application.h"

#include "database/connection.h"
#include "shell/main_window.h"
#include "shell/page_host.h"
#include "writing/writing_demo_window.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <QStyleFactory>
#include <cstdio>
#include <cstring>

#ifndef ZIXUE_VERSION
#define ZIXUE_VERSION "0"
#endif
#ifndef ZIXUE_APP_ID
#define ZIXUE_APP_ID "zixue"
#endif

namespace zixue {

namespace {

constexpr char kUsage[] =
    "Usage: zixue [--help] [--version]\n"
    "Zixue: pinyin, characters written stroke by stroke, lesson dialogues and dictionaries\n"
    "for learners of Mandarin, all offline.\n"
    "\n"
    "The character database hanziku.mdb and the help file help.chm are read from the\n"
    "working directory, the clips from the folder sound beside the executable. The menu\n"
    "entry starts the program in its data folder; from a terminal, change to that folder\n"
    "first (for an installed program, <prefix>/share/zixue).\n"
    "\n"
    "  -h, --help     print this text and exit\n"
    "  -v, --version  print the version and exit\n"
    "\n"
    "Any other options are the Qt toolkit's (for example -platform, -style).\n";

// Answers --help and --version without a display; -1 when the program should start.
int commandLineAnswer(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0 || std::strcmp(arg, "-v") == 0) {
            std::printf("zixue %s\n", ZIXUE_VERSION);
            return 0;
        }
    }
    return -1;
}

// The message box names no folder, so say on stderr where the files were looked for.
void reportMissingData()
{
    const QString soundDir = QCoreApplication::applicationDirPath() + QStringLiteral("/sound");
    const QFileInfo sound(soundDir);
    // The sound tree may be a link into the data folder (installed layout): its real parent is
    // where the database and help file live too.
    const QString dataDir = sound.exists() ? QFileInfo(sound.canonicalFilePath()).absolutePath() : QString();
    if (!QFileInfo::exists(QString::fromLatin1(kDatabaseFile))) {
        std::fprintf(stderr, "zixue: %s not found in the working directory %s\n", kDatabaseFile,
                     qPrintable(QDir::toNativeSeparators(QDir::currentPath())));
        if (!dataDir.isEmpty() && QFileInfo::exists(dataDir + QLatin1Char('/') + QLatin1String(kDatabaseFile)))
            std::fprintf(stderr, "zixue: the data folder is %s: start zixue from there (the menu entry does)\n",
                         qPrintable(QDir::toNativeSeparators(dataDir)));
    }
    if (!sound.isDir())
        std::fprintf(stderr, "zixue: no clip folder at %s: clips will not play\n",
                     qPrintable(QDir::toNativeSeparators(soundDir)));
}

} // namespace

int runApplication(int& argc, char** argv)
{
    if (const int answer = commandLineAnswer(argc, argv); answer >= 0)
        return answer;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zixue"));
    QApplication::setApplicationVersion(QStringLiteral(ZIXUE_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(ZIXUE_APP_ID));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The installed icon theme has the program's icon under its id; a build folder has none.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(ZIXUE_APP_ID)));
    reportMissingData();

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
