#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

// The appendix's two content files, read into the rows of flword and flsentence. Content is
// outside text: whatever it holds, the result is rows or a message naming the fault.
namespace zixue::hanziku {

struct AppendixRows {
    QList<QVariantList> rows;
    QString error; // empty when the rows are good; otherwise there are no rows
};

// daily-words.json: {"topics": [{"code": "A", "words": [{"word", "pinyin", "english"}, ...]}, ...]}
// gives (flag, xuhao, word, pinyin, english), xuhao counting from 1 in each topic.
AppendixRows dailyWordRows(const QByteArray& json, const QString& fileName);
// sentences.json: {"sentences": [{"sentence", "pinyin", "english"}, ...]} gives (sentence, pinyin, english).
AppendixRows sentenceRows(const QByteArray& json, const QString& fileName);

} // namespace zixue::hanziku
