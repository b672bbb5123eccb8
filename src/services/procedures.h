#pragma once

#include <QString>
#include <QStringList>

class QAbstractScrollArea;

namespace zixue {

// Program-wide flag: PlayClips plays an entry only while it reads 1. Callers raise it right before
// PlayClips; lesson and syllable handlers lower it again right after.
extern unsigned char PlayEnabled;

// Clip folders, relative to the executable's folder, as callers name them.
inline const QString kWordFolder = QStringLiteral("sound\\word\\");
inline const QString kPinyinFolder = QStringLiteral("sound\\pinyin\\");
inline const QString kDialogueFolder = QStringLiteral("sound\\dialogue\\");
inline const QString kDailyFolder = QStringLiteral("sound\\daily\\");
inline const QString kOtherFolder = QStringLiteral("sound\\other\\");

// Plays the ";"-separated clip names from the folder, one after another, waiting in Delay.
void PlayClips(const QString& clipList, const QString& soundFolder);

// Clears list and fills it with the pieces of text cut at separator (a trailing empty piece is dropped).
void SplitText(const QString& text, QChar separator, QStringList& list);

// Waits at least ms milliseconds while dispatching events; always dispatches at least once.
void Delay(int ms);

// Moves a scroll box 5 pixels: down for a negative wheel amount, up otherwise.
void WheelScroll(int wheelDelta, QAbstractScrollArea* scrollBox);

// The folder the clip player reads a SoundFolder from (the executable's folder + the folder).
QString soundFolderPath(const QString& soundFolder);

} // namespace zixue
