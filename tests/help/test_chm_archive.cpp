// The help file reader and the sitemap and page scanning behind the help window.
#include "help/chm_archive.h"
#include "help/sitemap.h"

#include <QFile>
#include <QtEndian>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace zixue::help;

namespace {

QByteArray fixtureBytes()
{
    QFile f(QStringLiteral(HELP_FIXTURE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Files the fuzzer found, kept as base64 text so that no help file is tracked.
QByteArray damagedFixture(const char* name)
{
    QFile f(QStringLiteral(HELP_DAMAGED "/%1.b64").arg(QLatin1String(name)));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("damaged fixture %s is missing", name);
    return QByteArray::fromBase64(f.readAll());
}

} // namespace

class TestChmArchive final : public QObject
{
    Q_OBJECT
private slots:
    void readsTheFixture();
    void resolvesLinks_data();
    void resolvesLinks();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void parsesSitemaps();
    void survivesMalformedSitemaps_data();
    void survivesMalformedSitemaps();
    void scansPages();
};

void TestChmArchive::readsTheFixture()
{
    QString why;
    const auto archive = ChmArchive::open(QStringLiteral(HELP_FIXTURE), &why);
    QVERIFY2(archive, qPrintable(why));
    QCOMPARE(archive->title(), QStringLiteral("Fixture Help"));
    QCOMPARE(archive->startPage(), QStringLiteral("/start.html"));
    QCOMPARE(archive->contentsFile(), QStringLiteral("/toc.hhc"));
    QCOMPARE(archive->indexFile(), QStringLiteral("/index.hhk"));
    QStringList topics = archive->topics();
    topics.sort();
    QCOMPARE(topics, (QStringList{"/about.html", "/pages/picture.html", "/start.html"}));
    // Stored compressed: what comes out must be the file that went in.
    for (const char* name : {"pages/dot.xpm", "pages/picture.html", "toc.hhc"}) {
        QFile source(QStringLiteral(HELP_FIXTURE_SOURCE "/") + QLatin1String(name));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const auto stored = archive->read(QLatin1Char('/') + QLatin1String(name));
        QVERIFY(stored);
        QCOMPARE(*stored, source.readAll());
    }
    QVERIFY(archive->contains(QStringLiteral("/PAGES/DOT.XPM")));
    QVERIFY(!archive->read(QStringLiteral("/missing.html")));
    QVERIFY(!archive->read(QString()));
    QVERIFY(!archive->read(QLatin1Char('/') + QString(600, u'a')));
}

void TestChmArchive::resolvesLinks_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("file");
    QTest::newRow("sibling") << "/a/b.html" << "c.html" << "/a/c.html";
    QTest::newRow("up") << "/pages/picture.html" << "../start.html" << "/start.html";
    QTest::newRow("fragment dropped") << "/start.html" << "pages/picture.html#pic" << "/pages/picture.html";
    QTest::newRow("same page") << "/a.html" << "#top" << "/a.html";
    QTest::newRow("rooted") << "/a/b.html" << "/c.png" << "/c.png";
    QTest::newRow("cannot leave the file") << "/a.html" << "../../../etc/passwd" << "/etc/passwd";
    QTest::newRow("escaped") << "/a.html" << "b%20c.html" << "/b c.html";
    QTest::newRow("web") << "/a.html" << "https://example.org/x.html" << "";
    QTest::newRow("mail") << "/a.html" << "mailto:someone@example.org" << "";
    QTest::newRow("other help file") << "/a.html" << "ms-its:other.chm::/a.html" << "";
}

void TestChmArchive::resolvesLinks()
{
    QFETCH(QString, page);
    QFETCH(QString, link);
    QFETCH(QString, file);
    QCOMPARE(resolveLink(page, link), file);
}

void TestChmArchive::refusesDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = fixtureBytes();
    QVERIFY(good.size() > 4096);
    QByteArray random(64 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(18);
    for (char& c : random)
        c = static_cast<char>(generator.bounded(256));
    QByteArray header = random;
    header.replace(0, 4, "ITSF"); // the right signature over noise
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("a few bytes") << QByteArray("ITSF\x03\0\0\0", 8);
    QTest::newRow("random") << random;
    QTest::newRow("signature then noise") << header;
    QTest::newRow("first kilobyte") << good.left(1024);
    QTest::newRow("half") << good.left(good.size() / 2);
    QTest::newRow("all but the last kilobyte") << good.left(good.size() - 1024);
    // The first listing block names itself as the next: libchm alone would list it for ever.
    QByteArray loop = good;
    auto u32 = [&loop](qsizetype at) { return qFromLittleEndian<quint32>(loop.constData() + at); };
    const qsizetype itsp = static_cast<qsizetype>(qFromLittleEndian<quint64>(loop.constData() + 0x48));
    const qsizetype head = static_cast<qint32>(u32(itsp + 0x20));
    const qsizetype block = itsp + u32(itsp + 0x08) + head * u32(itsp + 0x10);
    QCOMPARE(loop.mid(block, 4), QByteArray("PMGL"));
    qToLittleEndian<qint32>(static_cast<qint32>(head), loop.data() + block + 0x10);
    QTest::newRow("directory loop") << loop;
    // A block length of 4 GB: libchm would try to allocate it.
    QByteArray huge = good;
    qToLittleEndian<quint32>(0xFF000000u, huge.data() + itsp + 0x10);
    QTest::newRow("huge block length") << huge;
    // No windows per reset: libchm would divide by zero when it decompresses a page.
    QByteArray noWindows = good;
    const qsizetype control = noWindows.indexOf("LZXC") - 4;
    QVERIFY(control > 0);
    qToLittleEndian<quint32>(0, noWindows.data() + control + 20);
    QTest::newRow("no windows per reset") << noWindows;
    // A window of 4 MB, more than the decompressor takes: libchm would go on without one.
    QByteArray wideWindow = good;
    QCOMPARE(qFromLittleEndian<quint32>(good.constData() + control + 8), 2u); // sizes in 32 KB units
    qToLittleEndian<quint32>(0x80, wideWindow.data() + control + 12); // reset interval to match
    qToLittleEndian<quint32>(0x80, wideWindow.data() + control + 16);
    QTest::newRow("window too wide") << wideWindow;
    // A compressed block length of 2 GB: libchm would allocate it for the first page it reads.
    QByteArray hugeBlocks = good;
    qsizetype resetTable = -1;
    for (qsizetype i = 0; i + 0x28 <= good.size() && resetTable < 0; ++i)
        if (u32(i) == 2 && u32(i + 12) == 0x28 && qFromLittleEndian<quint64>(good.constData() + i + 0x20) == 0x8000)
            resetTable = i;
    QVERIFY(resetTable > 0);
    qToLittleEndian<quint64>(0x80000000u, hugeBlocks.data() + resetTable + 0x20);
    QTest::newRow("huge compressed block length") << hugeBlocks;
    // libchm divides by half the window size while opening, even when it finds the record bad.
    QByteArray noWindowSize = good;
    qToLittleEndian<quint32>(0, noWindowSize.data() + control + 16);
    QTest::newRow("window size of zero") << noWindowSize;
    // Every object lies past the end, the compression record too: libchm would divide by
    // whatever was left on its stack.
    QByteArray pastTheEnd = good;
    qToLittleEndian<quint64>(static_cast<quint64>(good.size()), pastTheEnd.data() + 0x58);
    QTest::newRow("objects past the end") << pastTheEnd;
    // A fuzzed file whose compression record cannot be read: libchm divided by zero on opening it.
    QTest::newRow("unreadable compression record") << damagedFixture("unreadable-compression-record");
    // A fuzzed file whose directory header counts no blocks while its index leads in a circle:
    // libchm follows block numbers without comparing them with the count and looped for ever.
    QTest::newRow("index loop past the block count") << damagedFixture("index-loop");
    // A fuzzed file whose directory puts the reset table in space 80: libchm took it as compressed
    // and decompressed it while opening, dividing by a block length it had not read yet.
    QTest::newRow("reset table in an unknown space") << damagedFixture("reset-table-space");
}

void TestChmArchive::refusesDamagedFiles()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("help.chm"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QString why;
    const auto archive = ChmArchive::open(path, &why);
    QVERIFY(!archive);
    QVERIFY(!why.isEmpty());
}

void TestChmArchive::parsesSitemaps()
{
    const auto archive = ChmArchive::open(QStringLiteral(HELP_FIXTURE));
    QVERIFY(archive);
    const QList<SitemapEntry> contents = parseSitemap(*archive->read(archive->contentsFile()));
    QCOMPARE(contents.size(), 2);
    QCOMPARE(contents[0].name, QStringLiteral("Start"));
    QCOMPARE(contents[0].local, QStringLiteral("start.html"));
    QCOMPARE(contents[0].children.size(), 1);
    QCOMPARE(contents[0].children[0].name, QStringLiteral("Picture & dot"));
    QCOMPARE(contents[0].children[0].local, QStringLiteral("pages/picture.html"));
    QCOMPARE(contents[1].name, QStringLiteral("About"));
    const QList<SitemapEntry> index = parseSitemap(*archive->read(archive->indexFile()));
    QCOMPARE(index.size(), 3);
    QCOMPARE(index[1].local, QStringLiteral("pages/picture.html#pic"));
}

void TestChmArchive::survivesMalformedSitemaps_data()
{
    QTest::addColumn<QByteArray>("html");
    QTest::addColumn<int>("topLevel");
    const QByteArray entry = R"(<LI><OBJECT type="text/sitemap"><param name="Name" value="x"><param name="Local" value="x.html"></OBJECT>)";
    QTest::newRow("nothing") << QByteArray() << 0;
    QTest::newRow("no list") << entry << 1;
    QTest::newRow("unclosed tag") << QByteArray("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"x") << 0;
    // The open quote runs to the end: the second entry is inside the broken tag.
    QTest::newRow("unbalanced quote") << QByteArray("<UL>" + entry + "<param name='a value=\"b\">" + entry) << 1;
    QTest::newRow("closing lists only") << QByteArray("</UL></UL></UL>" + entry) << 1;
    QTest::newRow("deep nesting") << QByteArray(entry + QByteArray("<UL>").repeated(100000) + entry) << 1;
    QTest::newRow("site properties are not entries")
        << QByteArray(R"(<OBJECT type="text/site properties"><param name="Name" value="p"></OBJECT>)") << 0;
    QTest::newRow("bad entities") << QByteArray(R"(<OBJECT><param name="Name" value="&#xFFFFFFFF;&#0;&bogus;&"></OBJECT>)") << 1;
    QTest::newRow("comment") << QByteArray("<!-- <OBJECT><param name=Name value=c></OBJECT> -->" + entry) << 1;
}

void TestChmArchive::survivesMalformedSitemaps()
{
    QFETCH(QByteArray, html);
    QFETCH(int, topLevel);
    QCOMPARE(parseSitemap(html).size(), topLevel);
}

void TestChmArchive::scansPages()
{
    const QByteArray page = R"(<html><head><title>Two &amp; three</title><style>p { }</style></head>
<body><h2 id="part">Part</h2><a name="old"></a><p>See <a href="b.html#x">b</a> and <img src='shots/p.png'>
<A HREF=c.html>c</A> &lt;ok&gt;</p></body></html>)";
    const PageReferences refs = scanPage(page);
    QCOMPARE(refs.links, (QStringList{"b.html#x", "c.html"}));
    QCOMPARE(refs.images, QStringList{"shots/p.png"});
    QCOMPARE(refs.anchors, (QStringList{"part", "old"}));
    QCOMPARE(pageTitle(page), QStringLiteral("Two & three"));
    QCOMPARE(pageText(page), QStringLiteral("Part See b and c <ok>"));
}

QTEST_GUILESS_MAIN(TestChmArchive)
#include "test_chm_archive.moc"
