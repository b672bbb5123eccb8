#include "help/chm_archive.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <chm_lib.h>

namespace zixue::help {
namespace {

// The records of the compressed section: its settings, its data and where its blocks start.
constexpr char kControlData[] = "::DataSpace/Storage/MSCompressed/ControlData";
constexpr char kContent[] = "::DataSpace/Storage/MSCompressed/Content";
constexpr char kResetTable[] =
    "::DataSpace/Storage/MSCompressed/Transform/{7FC28940-9D31-11D0-9B27-00A0C91E9C7C}/InstanceData/ResetTable";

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

// libchm follows the block numbers of a file's directory without checking for loops, so a damaged
// file can keep it busy for ever. Walk the directory the way libchm does, with loop checks, first.
class DirectoryCheck
{
public:
    explicit DirectoryCheck(QFile& file) : m_file(file) {}

    bool sound()
    {
        const QByteArray itsf = bytes(0, 0x60);
        if (itsf.size() < 0x58 || !itsf.startsWith("ITSF"))
            return true; // libchm refuses it by itself
        const qint64 dirOffset = static_cast<qint64>(u64(itsf, 0x48));
        // Where the uncompressed objects start: the header says so from version 3 on.
        m_dataOffset = u32(itsf, 0x04) == 2 || itsf.size() < 0x60 ? u64(itsf, 0x48) + u64(itsf, 0x50)
                                                                   : u64(itsf, 0x58);
        const QByteArray itsp = bytes(dirOffset, 0x54);
        if (dirOffset < 0 || itsp.size() < 0x54 || !itsp.startsWith("ITSP"))
            return true;
        m_base = dirOffset + static_cast<qint32>(u32(itsp, 0x08));
        m_blockLength = u32(itsp, 0x10);
        const qint32 root = static_cast<qint32>(u32(itsp, 0x1c));
        const qint32 head = static_cast<qint32>(u32(itsp, 0x20));
        // libchm allocates a block's length before reading one, and reads a block header of 0x14
        // bytes from it; help compilers write 4 or 8 KB.
        if (m_blockLength < 0x14 || m_blockLength > (1u << 20))
            return false;
        return chainHasNoLoop(head) && indexHasNoLoop(root <= -1 ? head : root, 0);
    }

    // While opening, libchm reads the compression record and divides by half its window size even
    // when the record is unreadable or fails its own checks, then with whatever the record (or the
    // stack) held. So every directory entry it might pick for the record must lead to a sound one.
    bool compressionRecordIsSound()
    {
        const QByteArray name(kControlData);
        // libchm takes any block number an index entry gives, negative ones landing before the
        // directory, so look at every block-sized piece in line with the directory.
        if (m_blockLength == 0)
            return true;
        const qint64 length = m_blockLength;
        for (qint64 number = m_base >= 0 ? -(m_base / length) : (length - 1 - m_base) / length;; ++number) {
            const QByteArray b = bytes(m_base + qint64(number) * m_blockLength, m_blockLength);
            if (b.size() != static_cast<qsizetype>(m_blockLength))
                return true;
            if (!b.startsWith("PMGL"))
                continue;
            const qsizetype end = static_cast<qsizetype>(m_blockLength) - static_cast<qsizetype>(u32(b, 4));
            // Entries are read as libchm reads them: numbers of any length, and a name longer
            // than a path ends the search in this block. What runs past the end, libchm never uses.
            const auto cword = [&b, end](qsizetype& at, quint64& value) {
                value = 0;
                while (at < end) {
                    const quint8 c = static_cast<quint8>(b[at++]);
                    value = value << 7 | (c & 0x7f);
                    if (!(c & 0x80))
                        return true;
                }
                return false;
            };
            qsizetype at = 0x14;
            while (at < end) {
                quint64 length = 0, space = 0, start = 0, size = 0;
                if (!cword(at, length) || length > CHM_MAX_PATHLEN || length > quint64(end - at))
                    break;
                QByteArray entry = b.mid(at, static_cast<qsizetype>(length));
                at += static_cast<qsizetype>(length);
                if (!cword(at, space) || !cword(at, start) || !cword(at, size))
                    break;
                // libchm compares names as C strings, ignoring case.
                if (const qsizetype nul = entry.indexOf('\0'); nul >= 0)
                    entry.truncate(nul);
                if (space == 0 && entry.compare(name, Qt::CaseInsensitive) == 0 && !controlDataIsSound(start, size))
                    return false;
                // Help compilers store the three records of the compression uncompressed. libchm
                // treats a space other than 0 or 1 as compressed yet leaves compression on, and
                // decompresses such a record while opening, dividing by a block length it has not
                // read yet.
                if (space != 0 && isCompressionRecord(entry))
                    return false;
            }
        }
    }

private:
    static bool isCompressionRecord(const QByteArray& entry)
    {
        for (const char* n : {kControlData, kContent, kResetTable})
            if (entry.compare(QByteArray(n), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    bool controlDataIsSound(quint64 start, quint64 size)
    {
        if (size < 0x18 || size > 0x1000 || m_dataOffset > quint64(m_file.size()) ||
            start > quint64(m_file.size()) - m_dataOffset)
            return false;
        const QByteArray r = bytes(static_cast<qint64>(m_dataOffset + start), static_cast<qint64>(size));
        if (r.size() != static_cast<qsizetype>(size) || r.mid(4, 4) != "LZXC")
            return false;
        quint32 resetInterval = u32(r, 12);
        quint32 windowSize = u32(r, 16);
        if (u32(r, 8) == 2) {
            resetInterval *= 0x8000;
            windowSize *= 0x8000;
        }
        return windowSize >= 2 && resetInterval != 0 && resetInterval % (windowSize / 2) == 0;
    }
    QByteArray bytes(qint64 at, qint64 length)
    {
        if (at < 0 || !m_file.seek(at))
            return {};
        return m_file.read(length);
    }
    static quint32 u32(const QByteArray& b, int at)
    {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<quint8>(b[at + i]);
        return v;
    }
    static quint64 u64(const QByteArray& b, int at) { return u32(b, at) | quint64(u32(b, at + 4)) << 32; }
    // libchm reads whatever block a number names, without comparing it with the block count, and
    // a negative number lands before the directory.
    QByteArray block(qint32 number)
    {
        const QByteArray b = bytes(m_base + qint64(number) * m_blockLength, m_blockLength);
        return b.size() == static_cast<qsizetype>(m_blockLength) ? b : QByteArray();
    }
    // The listing blocks, each naming the next.
    bool chainHasNoLoop(qint32 page)
    {
        QSet<qint32> seen;
        while (page != -1) {
            const QByteArray b = block(page);
            if (b.isEmpty() || !b.startsWith("PMGL"))
                return true; // libchm stops here
            if (seen.contains(page))
                return false;
            seen.insert(page);
            page = static_cast<qint32>(u32(b, 0x10));
        }
        return true;
    }
    static bool readEncInt(const QByteArray& b, qsizetype& at, qsizetype end, quint64& value)
    {
        value = 0;
        for (int i = 0; i < 9 && at < end; ++i) {
            const quint8 c = static_cast<quint8>(b[at++]);
            value = value << 7 | (c & 0x7f);
            if (!(c & 0x80))
                return true;
        }
        return false;
    }
    // The index blocks point down to other index blocks or to listing blocks.
    bool indexHasNoLoop(qint32 page, int depth)
    {
        const QByteArray b = block(page);
        if (b.isEmpty() || !b.startsWith("PMGI"))
            return true;
        if (depth > 32 || m_onPath.contains(page))
            return false;
        if (m_checked.contains(page))
            return true;
        m_onPath.insert(page);
        const qsizetype end = static_cast<qsizetype>(m_blockLength) - static_cast<qsizetype>(u32(b, 4));
        qsizetype at = 8;
        quint64 length = 0, child = 0;
        while (at < end && readEncInt(b, at, end, length) && length <= quint64(end - at)) {
            at += static_cast<qsizetype>(length);
            if (!readEncInt(b, at, end, child))
                break;
            // libchm keeps the low 32 bits of the number.
            if (!indexHasNoLoop(static_cast<qint32>(static_cast<quint32>(child)), depth + 1))
                return false;
        }
        m_onPath.remove(page);
        m_checked.insert(page);
        return true;
    }

    QFile& m_file;
    qint64 m_base = 0;
    quint32 m_blockLength = 0;
    quint64 m_dataOffset = 0;
    QSet<qint64> m_onPath;
    QSet<qint64> m_checked;
};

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
    {
        QFile raw(info.absoluteFilePath());
        if (!raw.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("the file cannot be read"));
        DirectoryCheck check(raw);
        if (!check.sound())
            return fail(QStringLiteral("its directory is damaged"));
        if (!check.compressionRecordIsSound())
            return fail(QStringLiteral("its compressed part is damaged"));
    }
    chmFile* file = chm_open(QFile::encodeName(info.absoluteFilePath()).constData());
    if (!file)
        return fail(QStringLiteral("it is not a compiled help file"));
    std::unique_ptr<ChmArchive> archive(new ChmArchive(file));
    if (!archive->compressionIsSound())
        return fail(QStringLiteral("its compressed part is damaged"));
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

bool ChmArchive::compressionIsSound() const
{
    // libchm divides by these figures when it decompresses, without checking them for zero. Both
    // records are stored uncompressed, so reading them is safe. Without them libchm decompresses
    // nothing.
    const auto u32 = [](const QByteArray& b, int at) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = v << 8 | static_cast<quint8>(b[at + i]);
        return v;
    };
    const auto controlData = read(QString::fromLatin1(kControlData));
    const auto resetTable = read(QString::fromLatin1(kResetTable));
    if (!controlData || !resetTable)
        return true;
    if (controlData->size() < 0x18 || resetTable->size() < 0x28)
        return false;
    quint32 resetInterval = u32(*controlData, 12);
    quint32 windowSize = u32(*controlData, 16);
    const quint32 windowsPerReset = u32(*controlData, 20);
    if (u32(*controlData, 8) == 2) {
        resetInterval *= 0x8000;
        windowSize *= 0x8000;
    }
    if (windowSize < 2 || resetInterval / (windowSize / 2) * windowsPerReset == 0)
        return false;
    // The decompressor takes windows of 32 KB to 2 MB only and without one libchm goes on with a
    // null state.
    if ((windowSize & (windowSize - 1)) != 0 || windowSize < (1u << 15) || windowSize > (1u << 21))
        return false;
    // libchm allocates the block length for each compressed block it reads; compilers write 32 KB.
    const quint64 blockLength = u32(*resetTable, 0x20) | quint64(u32(*resetTable, 0x24)) << 32;
    return blockLength != 0 && blockLength <= (1u << 20);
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
