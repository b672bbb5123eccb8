/*
 * Plays lists of sound clips and provides the helpers that playback relies on. SplitText cuts a
 * ";"-separated list into names. soundFolderPath turns a backslash folder into a path under the
 * executable. Delay waits out each clip's length while events keep being dispatched. Before every
 * entry, PlayClips checks the shared quitting state and the PlayEnabled flag, so closing ends the
 * list and a lowered flag skips the remaining entries. WheelScroll is a separate helper that
 * nudges a scroll box's vertical bar.
 */
#include "services/procedures.h"

#include "services/app_state.h"
#include "services/clip_backend.h"
#include "services/message_box.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTimer>

namespace zixue {

// Any nonzero value lets PlayClips play. Delay dispatches events between clips, so a handler can
// change the flag in the middle of a list, and the change counts from the next entry.
unsigned char PlayEnabled = 0;

QString soundFolderPath(const QString& soundFolder)
{
    QString relative = soundFolder;
    // For example, "sound\\word\\" becomes "<application folder>/sound/word/", ready for a clip
    // name to be appended.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
}

void PlayClips(const QString& clipList, const QString& soundFolder)
{
    const QString folder = soundFolderPath(soundFolder);
    QStringList entries;
    SplitText(clipList, QLatin1Char(';'), entries);
    for (const QString& entry : entries) {
        if (isQuitting())
            return;
        if (PlayEnabled == 0)
            continue;
        ClipBackend& player = clipBackend();
        // The player is closed before each open, so the previous clip stops even when the next
        // name is rejected.
        player.close();
        // An empty entry names no file; a name with a path separator would leave the folder.
        std::optional<int> length;
        if (!entry.isEmpty() && !entry.contains(QLatin1Char('/')) && !entry.contains(QLatin1Char('\\')))
            length = player.open(folder + entry + QStringLiteral(".wma"));
        // A rejected name and a failed open both show the message and end the whole list, not only
        // this entry.
        if (!length) {
            MessageBox::information(QStringLiteral("Audio file is illegal!"));
            return;
        }
        player.play();
        // The length that open reported is taken as milliseconds, so the next entry starts once
        // this clip has had time to finish.
        Delay(*length);
    }
}

void SplitText(const QString& text, QChar separator, QStringList& list)
{
    list.clear();
    if (text.isEmpty())
        return;
    qsizetype start = 0;
    for (;;) {
        const qsizetype p = text.indexOf(separator, start);
        if (p < 0)
            break;
        list.append(text.mid(start, p - start));
        start = p + 1;
    }
    // After a trailing separator, start equals the size, so "a;b;" gives ["a","b"]; inner and
    // leading empties stay, so ";a;;b" gives ["","a","","b"]; empty text gives an empty list.
    if (start < text.size())
        list.append(text.mid(start));
}

void Delay(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Runs before the loop, so pending events are dispatched even when ms is zero or negative.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // Sleep in the event loop rather than spin: events are still dispatched the moment they arrive.
    while (!isQuitting()) {
        // The time left is recomputed from the timer on each pass, so if exec returns early
        // another wait covers the rest.
        const qint64 left = qint64(ms) - timer.elapsed();
        if (left <= 0)
            break;
        QEventLoop loop;
        QTimer::singleShot(int(left), Qt::PreciseTimer, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void WheelScroll(int wheelDelta, QAbstractScrollArea* scrollBox)
{
    if (!scrollBox)
        return;
    QScrollBar* bar = scrollBox->verticalScrollBar();
    bar->setValue(bar->value() + (wheelDelta < 0 ? 5 : -5));
}

} // namespace zixue
