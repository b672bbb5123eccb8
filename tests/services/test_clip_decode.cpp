// The clip decoder on files it did not make: a damaged header must be refused, not obeyed.
#include "services/ffmpeg_clip_backend.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cmath>

using namespace zixue;

namespace {

// A mono 16-bit WAV of `frames` samples of a 440 Hz tone.
QByteArray wav(int rate, int frames)
{
    QByteArray data;
    for (int i = 0; i < frames; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
        data.append(reinterpret_cast<const char*>(&v), 2);
    }
    QByteArray out("RIFF");
    auto u32 = [&](quint32 x) { out.append(reinterpret_cast<const char*>(&x), 4); };
    auto u16 = [&](quint16 x) { out.append(reinterpret_cast<const char*>(&x), 2); };
    u32(36 + data.size());
    out.append("WAVEfmt ");
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.append("data");
    u32(data.size());
    return out + data;
}

} // namespace

class TestClipDecode : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
};

void TestClipDecode::decode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("frames"); // -1: refused
    QTest::newRow("a tenth of a second") << wav(44100, 4410) << qint64(4410);
    QTest::newRow("another rate, resampled") << wav(22050, 2205) << qint64(4410);
    // Found by the fuzzer: a header claiming 553 million samples a second made the resampler
    // allocate gigabytes.
    QTest::newRow("absurd sample rate")
        << QByteArray::fromBase64("UklGRroiAABXQVZFZm10IBAAAAABAAEAIlYAIUSsAAACABAATElTVBoAAABJTkZPSVNGVA4AAABMYXZmNTku"
                                  "MjcuMTAwAGRhdGF0IgAAVgDwAQAE2wW1B14J8QpMDH4NmQ1vDBULjQnfBxEGKwQ0b/9w9aH2Sfgp+vj7H/4=")
        << qint64(-1);
    QTest::newRow("not audio") << QByteArray(4096, 'x') << qint64(-1);
}

void TestClipDecode::decode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, frames);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QByteArray pcm;
    const auto got = FfmpegClipBackend::decode(path, 44100, 1, pcm);
    if (frames < 0) {
        QVERIFY(!got);
        QVERIFY(pcm.isEmpty());
    } else {
        QVERIFY(got);
        QVERIFY2(std::abs(*got - frames) <= 64, qPrintable(QString::number(*got)));
        QCOMPARE(pcm.size(), *got * 2);
    }
}

QTEST_MAIN(TestClipDecode)
#include "test_clip_decode.moc"
