#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct chmFile;

namespace zixue::help {

// One compiled help file, read through libchm. Opening checks that the file is usable (its start
// page can be read whole); every later read reports failure instead of trusting the file.
class ChmArchive final
{
public:
    ~ChmArchive();
    ChmArchive(const ChmArchive&) = delete;
    ChmArchive& operator=(const ChmArchive&) = delete;

    // Null, with a reason in error, when the file is missing, not a help file or damaged.
    static std::unique_ptr<ChmArchive> open(const QString& path, QString* error = nullptr);

    // Paths of every stored file, each beginning with "/" ("/index.html"), in archive order.
    QStringList files() const { return m_files; }
    bool contains(const QString& path) const;
    // The whole file, or nothing when it is absent, too large or cannot be decompressed.
    std::optional<QByteArray> read(const QString& path) const;

    // From the file's system record, with fallbacks when a field is absent.
    QString title() const { return m_title; }
    QString startPage() const { return m_startPage; }
    QString contentsFile() const { return m_contentsFile; }
    QString indexFile() const { return m_indexFile; }

    // The HTML pages, in archive order.
    QStringList topics() const;

    // Largest single file we agree to read; a help page or picture is far smaller.
    static constexpr qint64 kMaxObjectSize = 32 * 1024 * 1024;

private:
    explicit ChmArchive(chmFile* file) : m_file(file) {}
    void readSystemRecord();
    bool compressionIsSound() const;

    chmFile* m_file = nullptr;
    QStringList m_files;
    QString m_title;
    QString m_startPage;
    QString m_contentsFile;
    QString m_indexFile;
};

// Joins a path inside the archive to a link found on a page: "/a/b.html" + "../c.png" is "/c.png".
// The fragment and query are dropped; a link with a scheme (http:, mailto:) gives an empty text.
QString resolveLink(const QString& pagePath, const QString& link);

} // namespace zixue::help
