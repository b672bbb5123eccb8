// The whole course as a learner meets it: every loudspeaker icon and number label of units 2 to 20
// plays clips that the built clip tree holds, in the numbers the catalogue gives.
#include "lessons/lesson_pages.h"
#include "lessons/lesson_widgets.h"
#include "services/procedures.h"
#include "shell/click_label.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QSet>
#include <QTest>
#include <memory>

using namespace zixue;
using namespace zixue::lessons;

class TestCourseClips : public QObject
{
    Q_OBJECT
private slots:
    void everyIconPlaysABuiltClip();
};

void TestCourseClips::everyIconPlaysABuiltClip()
{
    const QString sound = qEnvironmentVariable("ZIXUE_APP_DIR") + QStringLiteral("/sound/");
    if (!QFileInfo::exists(sound + QStringLiteral("daily")))
        QSKIP("the clip tree is not built");
    test::ScopedRecordingBackend backend;
    backend->defaultLength = 0;
    int icons = 0;
    int numbers = 0;
    QSet<QString> played;
    QStringList missing;
    for (int unit = 2; unit <= 20; ++unit) {
        std::unique_ptr<QWidget> page(createLessonPage(QStringLiteral("TntForm%1").arg(unit, 2, 10, QLatin1Char('0'))));
        QVERIFY(page);
        const auto speakers = page->findChildren<SpeakerIcon*>();
        const auto labels = page->findChildren<ClickLabel*>();
        QVERIFY2(!speakers.isEmpty(), qPrintable(QStringLiteral("unit %1 has no icons").arg(unit)));
        icons += speakers.size();
        numbers += labels.size();
        backend->events.clear();
        for (SpeakerIcon* icon : speakers)
            emit icon->clicked();
        for (ClickLabel* label : labels)
            emit label->clicked();
        for (const QString& event : backend->events) {
            if (!event.startsWith(QLatin1String("open:")))
                continue;
            const QString clip = event.mid(5);
            played.insert(clip.section(QLatin1Char('/'), -1));
            if (!QFileInfo::exists(sound + clip + QStringLiteral(".wma")))
                missing << QStringLiteral("unit %1: %2").arg(unit).arg(clip);
        }
    }
    QVERIFY2(missing.isEmpty(), qPrintable(missing.mid(0, 20).join(QStringLiteral(", "))));
    QCOMPARE(icons, 2236);
    QCOMPARE(numbers, 93);
    for (const char* unused : {"c069", "c433", "m259"})
        QVERIFY2(!played.contains(QLatin1String(unused)), unused);
    QVERIFY(played.contains(QStringLiteral("c001")));
    QVERIFY(played.contains(QStringLiteral("c472")));
}

QTEST_MAIN(TestCourseClips)
#include "test_course_clips.moc"
