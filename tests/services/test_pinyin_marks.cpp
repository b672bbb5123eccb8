// Tone marks must survive rasterisation at every size pinyin is drawn: a caron hinted into a bar
// teaches a third tone as a first.
#include "services/fonts.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace zixue;

namespace {

// The five forms of a vowel: first, second, third, fourth tone, bare.
const QStringList kVowels = {
    QStringLiteral("āáǎàa"), QStringLiteral("ēéěèe"), QStringLiteral("īíǐìi"), QStringLiteral("ōóǒòo"),
    QStringLiteral("ūúǔùu"), QStringLiteral("ǖǘǚǜü"), QStringLiteral("ĀÁǍÀA"), QStringLiteral("ĒÉĚÈE"),
    QStringLiteral("ĪÍǏÌI"), QStringLiteral("ŌÓǑÒO"), QStringLiteral("ŪÚǓÙU"), QStringLiteral("ǕǗǙǛÜ"),
};

QImage render(const QFont& font, const QString& text)
{
    const QFontMetrics fm(font);
    QImage image(fm.height() * 2, fm.height() * 2, QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(2, fm.height() + fm.ascent() / 2, text);
    return image;
}

bool ink(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 160; }

int topInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(image, x, y))
                return y;
    return image.height();
}

int difference(const QImage& a, const QImage& b)
{
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            d += ink(a, x, y) != ink(b, x, y);
    return d;
}

// Every way the marks of `font` fail; empty when all tones read apart.
QStringList faults(const QFont& font)
{
    QStringList out;
    for (const QString& forms : kVowels) {
        QImage image[5];
        for (int i = 0; i < 5; ++i)
            image[i] = render(font, forms.mid(i, 1));
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j)
                if (difference(image[i], image[j]) == 0)
                    out << QStringLiteral("%1 and %2 draw alike").arg(forms[i]).arg(forms[j]);
        // The mark takes the place of i's dot, so it has to rise above the dotless stem; ü keeps its
        // dots and the mark goes above them.
        const QString body = forms[4] == QLatin1Char('i') ? QStringLiteral("ı") : forms.mid(4, 1);
        const int bodyTop = topInk(render(font, body));
        for (int i = 0; i < 4; ++i)
            if (topInk(image[i]) >= bodyTop)
                out << QStringLiteral("%1 adds no ink above %2").arg(forms[i], body);
        if (difference(image[0], image[2]) < 3)
            out << QStringLiteral("%1 and %2 differ in under 3 pixels").arg(forms[0]).arg(forms[2]);
    }
    return out;
}

} // namespace

class TestPinyinMarks : public QObject {
    Q_OBJECT
private slots:
    void everySizeInUse_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::newRow("lesson lines 13") << 13 << false;
        QTest::newRow("word rows and grids 16") << 16 << false;
        QTest::newRow("unit one 16 bold") << 16 << true;
        QTest::newRow("syllable pages 24 bold") << 24 << true;
    }
    void everySizeInUse()
    {
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QStringList found = faults(fonts::pinyin(pixels, bold));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QStringLiteral("; "))));
    }

    // The measure must catch the face that showed "Qǐ" as "Qī".
    void catchesTheFlattenedCaron()
    {
        if (!QFontDatabase::families().contains(QStringLiteral("Liberation Mono")))
            QSKIP("Liberation Mono is not installed");
        QFont old;
        old.setFamilies({QStringLiteral("Liberation Mono")});
        old.setPixelSize(13);
        QVERIFY(!faults(old).isEmpty());
    }
};

QTEST_MAIN(TestPinyinMarks)
#include "test_pinyin_marks.moc"
