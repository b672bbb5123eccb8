/*
 * Tests the StrokeButtons block, which is given four object names: the letter-button prefix, the
 * wildcard, start and clear buttons. The tests look the created buttons up by those names to check
 * their layout, captions and colour. They click the buttons while signal spies count the letter,
 * wildcard, startNew and clearLast signals. They also render each letter's stroke icon at two
 * device pixel ratios, checking its contrast and that no two letters share a picture.
 */
#include "services/colours.h"
#include "shell/widgets.h"
#include "writing/stroke_buttons.h"

#include <QSignalSpy>
#include <QTest>

using namespace zixue;

class TestStrokeButtons : public QObject
{
    Q_OBJECT
private slots:
    void blockLayoutAndNames();
    void buttonsReportTheirPress();
    void picturesAreDarkStrokesOnALightGround();
};

void TestStrokeButtons::blockLayoutAndNames()
{
    QWidget host;
    StrokeButtons block({"RzBitBtn_d", "RzButton_d1", "RzButton_start", "RzButton_clear"}, &host);
    const QString letters = StrokeButtons::letters();
    // One button per letter, a to z, each named with the prefix followed by its letter.
    QCOMPARE(letters.size(), 26);
    for (int i = 0; i < 26; ++i) {
        auto* b = host.findChild<HoverButton*>(QString("RzBitBtn_d") + letters[i]);
        QVERIFY(b);
        QCOMPARE(b->size(), QSize(32, 32));
        QVERIFY(b->text().isEmpty());
        QCOMPARE(b->color(), kSkyBlue);
        // Five columns: a-e, f-j, k-o, p-t, u-y, then z.
        QCOMPARE(b->x() / 34, i % 5);
        // Integer division by 34 maps a button's pixel position to its cell. For z, index 25 gives
        // column 25 % 5 = 0 and row 25 / 5 = 5, a row of its own.
        QCOMPARE(b->y() / 34, i / 5);
    }
    auto* question = host.findChild<HoverButton*>("RzButton_d1");
    QCOMPARE(question->text(), QString("?"));
    // The ? button sits on the z row, to the right of z.
    QCOMPARE(question->y(), host.findChild<QWidget*>("RzBitBtn_dz")->y());
    QVERIFY(question->x() > host.findChild<QWidget*>("RzBitBtn_dz")->x());
    QCOMPARE(host.findChild<QPushButton*>("RzButton_start")->text(), QString("Start New Word"));
    QCOMPARE(host.findChild<QPushButton*>("RzButton_clear")->text(), QString("Clear Last Stroke"));
    // Clear is placed below Start.
    QVERIFY(host.findChild<QWidget*>("RzButton_clear")->y() >
            host.findChild<QWidget*>("RzButton_start")->y());
}

void TestStrokeButtons::buttonsReportTheirPress()
{
    QWidget host;
    // With the bare prefix RzBitBtn_, the letter buttons are named RzBitBtn_a to RzBitBtn_z.
    StrokeButtons block({"RzBitBtn_", "RzButton12", "RzButton10", "RzButton11"}, &host);
    host.show();
    QSignalSpy letters(&block, &StrokeButtons::letter);
    QSignalSpy wildcard(&block, &StrokeButtons::wildcard);
    QSignalSpy startNew(&block, &StrokeButtons::startNew);
    QSignalSpy clearLast(&block, &StrokeButtons::clearLast);
    for (const char* name : {"RzBitBtn_q", "RzBitBtn_a", "RzButton12", "RzButton10", "RzButton11"})
        QTest::mouseClick(host.findChild<QPushButton*>(name), Qt::LeftButton);
    // Only the two letter clicks emit letter, in click order, and each carries its letter as the
    // first argument.
    QCOMPARE(letters.size(), 2);
    QCOMPARE(letters[0][0].value<QChar>(), QChar('q'));
    QCOMPARE(letters[1][0].value<QChar>(), QChar('a'));
    QCOMPARE(wildcard.size(), 1);
    QCOMPARE(startNew.size(), 1);
    QCOMPARE(clearLast.size(), 1);
}

void TestStrokeButtons::picturesAreDarkStrokesOnALightGround()
{
    QSet<QByteArray> seen;
    for (QChar letter : StrokeButtons::letters()) {
        for (qreal dpr : {1.0, 2.0}) {
            // The icon is asked for at 24x24 logical pixels, so at a ratio of 2 the image is
            // 48x48.
            const QImage image = StrokeButtons::strokeIcon(letter).pixmap(QSize(24, 24), dpr).toImage();
            QCOMPARE(image.size(), QSize(24, 24) * dpr); // drawn at the device's resolution
            int dark = 0, light = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Pixels opaque enough are sorted as dark (lightness under 60) or light (over
                    // 230). Values in between, such as soft edges, count as neither.
                    if (c.alpha() > 200 && c.lightness() < 60)
                        ++dark;
                    else if (c.alpha() > 200 && c.lightness() > 230)
                        ++light;
                }
            // There must be more dark pixels than the image is wide (over 24 at ratio 1, over 48
            // at ratio 2) and more light than dark. The failure message names the letter.
            QVERIFY2(dark > image.width() && light > dark, qPrintable(QString(letter)));
            // Only ratio-1 images are collected, so two letters with identical bytes there would
            // shrink the set below 26.
            if (dpr == 1.0) {
                const QByteArray bits(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
                seen.insert(bits);
            }
        }
    }
    QCOMPARE(seen.size(), 26); // every stroke has a picture of its own
}

QTEST_MAIN(TestStrokeButtons)
#include "test_stroke_buttons.moc"
