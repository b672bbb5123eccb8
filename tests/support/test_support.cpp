/*
 * Support for tests. A recording clip backend logs each open and play as "kind:key" events. Scoped
 * guards swap in that backend or a message-box hook and undo the swap on destruction. Fixture
 * databases are built in a temporary folder from the project's schema.sql plus extra SQL, then
 * indexed for English lookups, and the current folder points at that temporary folder for the
 * fixture's lifetime.
 */
#include "support/test_support.h"

#include "dictionary/english_ranking.h"
#include "services/message_box.h"

#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace zixue::test {

namespace {
// The key is the parent folder name and the file name without its last suffix, e.g.
// "clips/abc.wav" becomes "clips/abc".
QString clipKey(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().dirName() + QLatin1Char('/') + info.completeBaseName();
}
} // namespace

// Logs the event and the path even when the open then fails, so tests see failed attempts too.
std::optional<int> RecordingClipBackend::open(const QString& path)
{
    const QString key = clipKey(path);
    events.append(QStringLiteral("open:") + key);
    opened.append(path);
    m_current = key;
    if (missing.contains(key) || (requireFiles && !QFileInfo::exists(path)))
        return std::nullopt;
    // A known key gets its own length; any other gets defaultLength.
    return lengths.value(key, defaultLength);
}

// Plays whatever the last open named, failed or not.
void RecordingClipBackend::play() { events.append(QStringLiteral("play:") + m_current); }

// The clip backend takes ownership; m_backend stays a plain pointer for the test to inspect, and
// the replaced backend is kept to be put back.
ScopedRecordingBackend::ScopedRecordingBackend() : m_backend(new RecordingClipBackend)
{
    m_previous = setClipBackend(std::unique_ptr<ClipBackend>(m_backend));
}

ScopedRecordingBackend::~ScopedRecordingBackend() { setClipBackend(std::move(m_previous)); }

MessageCatcher::MessageCatcher()
{
    MessageBox::setHook([this](const QString& text) { messages.append(text); });
}

MessageCatcher::~MessageCatcher() { MessageBox::setHook({}); }

QString sourceDir()
{
    const QByteArray env = qgetenv("ZIXUE_SOURCE_DIR");
    // With no ZIXUE_SOURCE_DIR the tests must run from the source root.
    return env.isEmpty() ? QStringLiteral(".") : QString::fromLocal8Bit(env);
}

QString schemaSql()
{
    QFile file(sourceDir() + QStringLiteral("/src/database/schema.sql"));
    // An unreadable schema gives empty text, so the fixture then holds only the extra SQL.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

bool writeDatabase(const QString& fileName, const QString& sqlText, QString* error)
{
    // A fresh connection name per call avoids clashing with any other open connection.
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(fileName);
        ok = db.open();
        if (ok) {
            // Split on ";" at line ends so statements may hold ";" inside strings.
            const QStringList statements = sqlText.split(QRegularExpression(QStringLiteral(";\\s*\\n")));
            QSqlQuery q(db);
            db.transaction();
            for (QString s : statements) {
                s = s.trimmed();
                // The last statement keeps its ";" since no newline follows it in the split.
                if (s.endsWith(QLatin1Char(';')))
                    s.chop(1);
                // Drops whole lines starting with "--"; a comment after code on the same line
                // stays.
                QString stripped;
                for (const QString& line : s.split(QLatin1Char('\n')))
                    if (!line.trimmed().startsWith(QLatin1String("--")))
                        stripped += line + QLatin1Char('\n');
                if (stripped.trimmed().isEmpty())
                    continue;
                // Stops at the first failing statement and reports it with its text.
                if (!q.exec(stripped)) {
                    if (error)
                        *error = q.lastError().text() + QStringLiteral(" in: ") + stripped;
                    ok = false;
                    break;
                }
            }
            db.commit();
            db.close();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    // Runs after the inner block so that no QSqlDatabase handle to the connection is still alive.
    QSqlDatabase::removeDatabase(name);
    return ok;
}

// Saves the current folder and moves into the temporary one; the destructor moves back.
FixtureDatabase::FixtureDatabase(NoFile) : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

FixtureDatabase::FixtureDatabase(const QString& extraSql) : FixtureDatabase(NoFile{})
{
    QString error;
    // Any failure aborts the test run, since no test can go on without its fixture.
    if (!writeDatabase(path(), schemaSql() + QStringLiteral("\n") + extraSql, &error))
        qFatal("fixture database: %s", qPrintable(error));
    if (!indexEnglish(path(), {}, &error))
        qFatal("fixture database: %s", qPrintable(error));
}

// Opens its own uniquely named connection, like writeDatabase.
bool indexEnglish(const QString& file, const QHash<QString, int>& ranks, QString* error)
{
    const QString name = QUuid::createUuid().toString();
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ok = db.open();
        const QStringList tables = ok ? db.tables() : QStringList();
        // A fixture may have dropped the dictionary to make its lookups fail.
        if (ok && tables.contains(QStringLiteral("zidian")) && tables.contains(QStringLiteral("commonness")))
            ok = dictionary::writeEnglishIndex(db, ranks, {}, error);
        else if (!ok && error)
            *error = db.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

FixtureDatabase::~FixtureDatabase() { QDir::setCurrent(m_previous); }

// The file name is fixed; withoutFile leaves it absent.
QString FixtureDatabase::path() const { return m_dir.filePath(QStringLiteral("hanziku.mdb")); }

std::unique_ptr<FixtureDatabase> FixtureDatabase::withoutFile()
{
    return std::unique_ptr<FixtureDatabase>(new FixtureDatabase(NoFile{}));
}

// If the file cannot be opened, the fixture is returned without a file.
std::unique_ptr<FixtureDatabase> FixtureDatabase::withBytes(const QByteArray& bytes)
{
    auto fixture = withoutFile();
    QFile file(fixture->path());
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return fixture;
}

} // namespace zixue::test
