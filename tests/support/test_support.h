#pragma once

#include "services/clip_backend.h"

#include <QDir>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zixue::test {

// Clip back end that records what it is asked to do. Every file "exists" with the given length
// unless it is named in missing, or unless requireFiles is set and the file is absent.
class RecordingClipBackend final : public ClipBackend
{
public:
    std::optional<int> open(const QString& path) override;
    void play() override;
    void close() override { ++closes; }

    // "open:<clip>" and "play:<clip>" in order; <clip> is the file name without folder and ".wma",
    // prefixed by the folder name: "word/p0559".
    QStringList events;
    QStringList opened; // full paths
    int closes = 0;
    int defaultLength = 30;
    QHash<QString, int> lengths; // by clip ("word/p0559")
    QStringList missing;         // clips that fail to open
    bool requireFiles = false;

private:
    QString m_current;
};

// Installs a recording back end for the lifetime of the object and restores the previous one.
class ScopedRecordingBackend
{
public:
    ScopedRecordingBackend();
    ~ScopedRecordingBackend();
    RecordingClipBackend& operator*() { return *m_backend; }
    RecordingClipBackend* operator->() { return m_backend; }

private:
    RecordingClipBackend* m_backend;
    std::unique_ptr<ClipBackend> m_previous;
};

// Captures every information/error box text instead of showing it.
class MessageCatcher
{
public:
    MessageCatcher();
    ~MessageCatcher();
    QStringList messages;
};

// A temporary working directory holding a hanziku.mdb made from the schema plus the given SQL.
// The process's working directory is switched to it while the object lives.
class FixtureDatabase
{
public:
    explicit FixtureDatabase(const QString& extraSql = {});
    ~FixtureDatabase();
    QString path() const;
    QString dir() const { return m_dir.path(); }
    // A working directory without the file.
    static std::unique_ptr<FixtureDatabase> withoutFile();
    // A working directory whose hanziku.mdb holds the given bytes.
    static std::unique_ptr<FixtureDatabase> withBytes(const QByteArray& bytes);

private:
    struct NoFile {};
    explicit FixtureDatabase(NoFile);
    QTemporaryDir m_dir;
    QString m_previous;
};

// Fills the commonness table and the English index of a fixture file from its zidian rows, with the
// given commonness ranks by headword (FixtureDatabase does it with none: all equally common).
bool indexEnglish(const QString& file, const QHash<QString, int>& ranks, QString* error = nullptr);
// Runs SQL text (several statements) on a new SQLite file; fails the test on error.
bool writeDatabase(const QString& file, const QString& sqlText, QString* error = nullptr);
// The project's schema text.
QString schemaSql();
// The source tree root (for fixtures).
QString sourceDir();

} // namespace zixue::test
