#include "help/chm_archive.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <chm_lib.h>

namespace zixue::help {
namespace {

struct EnumerateContext
{
    QStringList* files;
};

int collectFile(chmFile*, chmUnitInfo* ui, void* context)
{
    auto* files = static_cast<EnumerateContext*>(context)->files;
    // libchm fills path from the file; make sure it ends inside the buffer before reading it.
    ui->path[CHM_MAX_PATHLEN] = '\0';
    const QString path = QString::fromUtf8(ui->path);
    if (path.startsWith(u'/') && !path.endsWith(u'/'))
        files->append(path);
    // A damaged directory can list thousands of junk names; no help file comes near this.
    return files->size() < 100000 ? CHM_ENUMERATOR_CONTINUE : CHM_ENUMERATOR_SUCCESS;
}

QString withRoot(QString path)
{
    path = path.trimmed();
    if (!path.isEmpty() && !path.startsWith(u'/'))
        path.prepend(u'/');
    return path;
}

bool isTopic(const QString& path)
{
    return path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

QString firstWithSuffix(const QStringList& files, const QString& suffix)
{
    for (const QString& f : files)
        if (f.endsWith(suffix, Qt::CaseInsensitive))
            return f;
    return {};
}

} // namespace

ChmArchive::~ChmArchive()
{
    if (m_file)
        chm_close(m_file);
}

std::unique_ptr<ChmArchive> ChmArchive::open(const QString& path, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return std::unique_ptr<ChmArchive>();
    };
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(QStringLiteral("the file does not exist"));
    // libchm reads the header blindly: anything shorter cannot be a help file.
    if (info.size() < 0x60)
        return fail(QStringLiteral("the file is too short to be a help file"));
    chmFile* file = chm_open(QFile::encodeName(info.absoluteFilePath()).constData());
    if (!file)
        return fail(QStringLiteral("it is not a compiled help file"));
    std::unique_ptr<ChmArchive> archive(new ChmArchive(file));
    EnumerateContext context{&archive->m_files};
    chm_enumerate(file, CHM_ENUMERATE_ALL, &collectFile, &context);
    archive->readSystemRecord();
    if (archive->m_startPage.isEmpty())
        return fail(QStringLiteral("it holds no pages"));
    if (!archive->read(archive->m_startPage))
        return fail(QStringLiteral("its start page cannot be read"));
    return archive;
}

bool ChmArchive::contains(const QString& path) const
{
    return m_files.contains(path, Qt::CaseInsensitive);
}

std::optional<QByteArray> ChmArchive::read(const QString& path) const
{
    const QByteArray name = path.toUtf8();
    if (name.isEmpty() || name.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    chmUnitInfo ui{};
    if (chm_resolve_object(m_file, name.constData(), &ui) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (ui.length > static_cast<LONGUINT64>(kMaxObjectSize))
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(ui.length), Qt::Uninitialized);
    if (ui.length == 0)
        return data;
    const LONGINT64 got = chm_retrieve_object(m_file, &ui, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              static_cast<LONGINT64>(ui.length));
    if (got != static_cast<LONGINT64>(ui.length))
        return std::nullopt;
    return data;
}

QStringList ChmArchive::topics() const
{
    QStringList result;
    for (const QString& f : m_files)
        if (isTopic(f))
            result.append(f);
    return result;
}

void ChmArchive::readSystemRecord()
{
    // "#SYSTEM": a version number, then records of (code, length, bytes); the texts we need are
    // 0 contents file, 1 index file, 2 start page, 3 title.
    if (const auto system = read(QStringLiteral("/#SYSTEM"))) {
        const QByteArray& s = *system;
        qsizetype at = 4;
        while (at + 4 <= s.size()) {
            const auto byte = [&s](qsizetype i) { return static_cast<quint16>(static_cast<quint8>(s[i])); };
            const quint16 code = byte(at) | byte(at + 1) << 8;
            const quint16 length = byte(at + 2) | byte(at + 3) << 8;
            at += 4;
            if (at + length > s.size())
                break;
            QByteArray value = s.mid(at, length);
            if (const qsizetype nul = value.indexOf('\0'); nul >= 0)
                value.truncate(nul);
            const QString text = QString::fromUtf8(value);
            switch (code) {
            case 0: m_contentsFile = withRoot(text); break;
            case 1: m_indexFile = withRoot(text); break;
            case 2: m_startPage = withRoot(text); break;
            case 3: m_title = text.trimmed(); break;
            default: break;
            }
            at += length;
        }
    }
    if (m_contentsFile.isEmpty() || !contains(m_contentsFile))
        m_contentsFile = firstWithSuffix(m_files, QStringLiteral(".hhc"));
    if (m_indexFile.isEmpty() || !contains(m_indexFile))
        m_indexFile = firstWithSuffix(m_files, QStringLiteral(".hhk"));
    // The start page may carry a fragment; the file is what must exist.
    if (const qsizetype hash = m_startPage.indexOf(u'#'); hash >= 0)
        m_startPage.truncate(hash);
    if (m_startPage.isEmpty() || !contains(m_startPage)) {
        m_startPage.clear();
        if (contains(QStringLiteral("/index.html")))
            m_startPage = QStringLiteral("/index.html");
        else if (const QStringList pages = topics(); !pages.isEmpty())
            m_startPage = pages.first();
    }
}

QString resolveLink(const QString& pagePath, const QString& link)
{
    const QUrl target(link.trimmed(), QUrl::TolerantMode);
    if (!target.isValid() || (!target.scheme().isEmpty() && target.scheme() != QLatin1String("chm")))
        return {};
    const QUrl base(QStringLiteral("chm:") + withRoot(pagePath));
    const QUrl resolved = base.resolved(target);
    const QString path = resolved.path(QUrl::FullyDecoded);
    return path.isEmpty() ? withRoot(pagePath) : withRoot(path);
}

} // namespace zixue::help
