// Random input across the whole program: clicks, double clicks, wheel turns, key presses, tab and
// tree changes and pastes (1 MB of text, characters outside the Basic Multilingual Plane, an image),
// from a fixed seed. Fails on a hang (the event loop not answering for 2 s) or when the database
// file changed; a crash ends the process. Message boxes are counted, not shown.
// Usage: zixue_monkey [--seed N] [--events N] [--hang-ms N] [--database FOLDER]  (FOLDER holds hanziku.mdb and
// is used read-only as the working directory; without it a small fixture database is made).
#include "services/message_box.h"
#include "services/procedures.h"
#include "shell/main_window.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <cstdio>
#include <memory>

using namespace zixue;

namespace {

// Hex SHA-256 of the file, or an empty array when it cannot be opened, so a file missing both
// before and after compares equal.
QByteArray digest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result().toHex();
}

// Three words with three identical full-grid strokes each, a stroke-name row and a dictionary row,
// plus 50 sentences 你好0 to 你好49.
QString fixtureSql()
{
    QString sql;
    const QString stroke = QStringLiteral("10,10;240,10;240,240;10,240}10,10,240,240,2");
    for (const QString& word : {QStringLiteral("十"), QStringLiteral("大"), QStringLiteral("一")}) {
        for (int i = 1; i <= 3; ++i)
            sql += QStringLiteral("INSERT INTO wordstroke VALUES ('%1', %2, '%3');\n").arg(word).arg(i).arg(stroke);
        sql += QStringLiteral("INSERT INTO wordstrokename VALUES ('%1', 'bcd', 3);\n").arg(word);
        sql += QStringLiteral("INSERT INTO zidian (words, pinyin, english, biaozhi) VALUES ('%1', 'shí', 'ten', 'Y');\n").arg(word);
    }
    for (int i = 0; i < 50; ++i)
        sql += QStringLiteral("INSERT INTO flsentence VALUES ('你好%1', 'nǐ hǎo', 'Hello %1');\n").arg(i);
    return sql;
}

// Key events carrying the text, as an input method delivers Chinese (QTest's helpers take ASCII only).
void typeText(QWidget* target, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Runs one random action per timer tick from a seeded generator, so one seed replays the same
// choices; main reads the public counters after the event loop ends.
class Monkey final : public QObject
{
public:
    Monkey(TMainApp& window, quint64 seed, int events, int hangMs)
        : m_window(window), m_random(seed), m_total(events), m_hangMs(hangMs)
    {
        // Repeats the piece until the text holds at least 1 << 20 (1,048,576) UTF-16 units; the
        // last piece can overshoot slightly.
        m_bigText.reserve(1 << 20);
        const QString piece = QStringLiteral("学习 Hello 𠀀𝄞😀 ");
        while (m_bigText.size() < (1 << 20))
            m_bigText += piece;
    }

    // Must be called before app.exec; the first tick is queued for when the loop starts.
    void start()
    {
        m_sinceTick.start();
        QTimer::singleShot(0, this, [this] { tick(); });
    }

    int done = 0;
    int hangs = 0;
    qint64 worstGapMs = 0;
    int messages = 0;

private:
    // Uniform in [0, n); n <= 0 gives 0, so a zero-sized widget yields the point (0, 0).
    int pick(int n) { return n <= 0 ? 0 : int(m_random.bounded(quint32(n))); }

    void tick()
    {
        // Ticks are queued 1 ms apart, so a long gap means the loop did not answer. With the
        // default 2000, a gap over 1000 up to 2000 is reported as slow, and one over 2000 counts
        // as a hang.
        const qint64 gap = m_sinceTick.restart();
        worstGapMs = std::max(worstGapMs, gap);
        if (gap > m_hangMs / 2 && gap <= m_hangMs)
            std::printf("slow: %lld ms before event %d (last: %s)\n", static_cast<long long>(gap), done, qPrintable(m_last));
        if (gap > m_hangMs) {
            ++hangs;
            std::printf("hang: %lld ms without an answer before event %d (last: %s)\n", static_cast<long long>(gap), done,
                        qPrintable(m_last));
        }
        // After the last event, closing the window lets app.exec return.
        if (done >= m_total) {
            m_window.close();
            return;
        }
        ++done;
        // The next event is due whether or not this one's handler waits: a learner clicks on
        // during an animation or a clip list too.
        QTimer::singleShot(1, this, [this] { tick(); });
        // m_depth counts ticks nested inside act through such waits; past 16 a tick only queues
        // the next one.
        if (m_depth > 16)
            return; // deep enough in nested waits; let them unwind
        ++m_depth;
        act();
        --m_depth;
    }

    QWidget* randomWidget()
    {
        QList<QWidget*> all;
        for (QWidget* w : m_window.findChildren<QWidget*>())
            if (w->isVisible() && w->isEnabled() && w->width() > 0 && w->height() > 0)
                all.append(w);
        return all.isEmpty() ? nullptr : all.at(pick(int(all.size())));
    }

    template <typename T>
    T* randomOf()
    {
        QList<T*> all;
        for (T* w : m_window.findChildren<T*>())
            if (w->isVisible() && w->isEnabled())
                all.append(w);
        return all.isEmpty() ? nullptr : all.at(pick(int(all.size())));
    }

    void note(const char* what, QWidget* w)
    {
        // Text like "click name/ClassName", printed with slow and hang reports to show the last
        // action.
        m_last = QString::fromLatin1(what) + QLatin1Char(' ') + (w ? w->objectName() + QLatin1Char('/') + QString::fromLatin1(w->metaObject()->className()) : QString());
    }

    QPoint randomPoint(QWidget* w) { return {pick(w->width()), pick(w->height())}; }

    void act()
    {
        // Out of 100: 8 module buttons, 32 clicks, 6 double clicks, 12 wheel turns, 6 tab changes,
        // 4 tree changes, 20 key presses, 12 pastes.
        const int kind = pick(100);
        if (kind < 8) {
            const char* modules[] = {"RzButton1", "RzButton2", "RzButton3", "RzButton4", "RzButton5"};
            if (auto* b = m_window.findChild<QAbstractButton*>(QString::fromLatin1(modules[pick(5)]))) {
                note("module", b);
                b->click();
            }
        } else if (kind < 40) {
            // The comma expression records the action inside the condition only when a widget was
            // found.
            if (QPointer<QWidget> w = randomWidget(); w && (note("click", w), true))
                QTest::mouseClick(w, pick(6) == 0 ? Qt::RightButton : Qt::LeftButton, Qt::NoModifier, randomPoint(w));
        } else if (kind < 46) {
            if (QPointer<QWidget> w = randomWidget(); w && (note("double click", w), true))
                QTest::mouseDClick(w, Qt::LeftButton, Qt::NoModifier, randomPoint(w));
        } else if (kind < 58) {
            if (QPointer<QWidget> w = randomWidget()) {
                note("wheel", w);
                const QPoint pos = randomPoint(w);
                // One to three notches either way: ±120, ±240 or ±360.
                const int delta = (pick(2) ? 120 : -120) * (1 + pick(3));
                QWheelEvent event(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(w, &event);
            }
        } else if (kind < 64) {
            if (auto* tabs = randomOf<QTabWidget>(); tabs && (note("tab", tabs), true))
                tabs->setCurrentIndex(pick(tabs->count()));
        } else if (kind < 68) {
            if (auto* tree = randomOf<QTreeWidget>()) {
                note("tree", tree);
                QList<QTreeWidgetItem*> items;
                for (QTreeWidgetItemIterator it(tree); *it; ++it)
                    items.append(*it);
                if (!items.isEmpty())
                    tree->setCurrentItem(items.at(pick(int(items.size()))));
            }
        } else if (kind < 88) {
            // One time in three any visible widget gets the key, otherwise a line edit; with none
            // available the tick does nothing.
            QWidget* target = pick(3) == 0 ? randomWidget() : randomOf<QLineEdit>();
            if (!target)
                return;
            note("key", target);
            target->setFocus();
            static const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Up, Qt::Key_Down,
                                           Qt::Key_Left, Qt::Key_Right, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Space,
                                           Qt::Key_Home, Qt::Key_End, Qt::Key_PageDown, Qt::Key_F1};
            static const QString texts[] = {QStringLiteral("十"), QStringLiteral("你好"), QStringLiteral("a"),
                                            QStringLiteral("ten"), QStringLiteral("%"), QStringLiteral("'"),
                                            QStringLiteral("𠀀"), QStringLiteral("7"), QStringLiteral(" ")};
            QPointer<QWidget> guard = target;
            if (pick(2))
                QTest::keyClick(target, keys[pick(int(std::size(keys)))]);
            else
                typeText(target, texts[pick(int(std::size(texts)))]);
            Q_UNUSED(guard);
        } else {
            auto* edit = randomOf<QLineEdit>();
            if (!edit)
                return;
            note("paste", edit);
            // Four clipboard contents: the 1 MB text, characters beyond the Basic Multilingual
            // Plane, an image, or text mixing quotes and SQL-like signs.
            switch (pick(4)) {
            case 0:
                QApplication::clipboard()->setText(m_bigText);
                m_last += QStringLiteral(" (1 MB)");
                break;
            case 1:
                QApplication::clipboard()->setText(QStringLiteral("𠀀𠀁𝄞😀 𪚥"));
                break;
            case 2: {
                QImage image(32, 32, QImage::Format_RGB32);
                image.fill(Qt::blue);
                QApplication::clipboard()->setImage(image);
                break;
            }
            default:
                QApplication::clipboard()->setText(QStringLiteral("  Hello   谢谢 % _ ' \" ; -- "));
            }
            edit->setFocus();
            // Pastes with Ctrl+V, and half the time confirms with Return.
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
            if (pick(2))
                QTest::keyClick(edit, Qt::Key_Return);
        }
    }

    TMainApp& m_window;
    QRandomGenerator m_random;
    int m_total;
    int m_hangMs;
    int m_depth = 0;
    QString m_bigText;
    QString m_last;
    QElapsedTimer m_sinceTick;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quint64 seed = 1;
    int events = 300;
    QString folder;
    int hangMs = 2000;
    const QStringList args = app.arguments();
    // Arguments are read in pairs; a flag with no value after it is ignored, an unknown flag skips
    // its value, and a bad number reads as 0.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == QLatin1String("--seed"))
            seed = args.at(i + 1).toULongLong();
        else if (args.at(i) == QLatin1String("--events"))
            events = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--hang-ms"))
            hangMs = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--database"))
            folder = args.at(i + 1);
    }
    std::unique_ptr<test::FixtureDatabase> fixture;
    // Without --database the fixture lives until main returns, outlasting the window.
    if (folder.isEmpty()) {
        fixture = std::make_unique<test::FixtureDatabase>(fixtureSql());
    } else if (!QDir::setCurrent(folder)) {
        std::fprintf(stderr, "no folder %s\n", qPrintable(folder));
        return 2;
    }
    // Resolved after any change of folder, so it names the file the program opens.
    const QString database = QDir::current().absoluteFilePath(QStringLiteral("hanziku.mdb"));
    const QByteArray before = digest(database);

    test::ScopedRecordingBackend backend;
    backend->defaultLength = 200;
    int messages = 0;
    // Counts message boxes instead of showing them, so none blocks the run.
    MessageBox::setHook([&](const QString&) { ++messages; });
    QElapsedTimer wall;
    wall.start();
    {
        TMainApp window;
        // Does nothing, so a random F1 opens no help.
        window.setHelpOpener([](const QString&) {});
        window.show();
        window.FormShow();
        Monkey m(window, seed, events, hangMs);
        m.start();
        const int status = app.exec();
        const QByteArray after = digest(database);
        const bool unchanged = before == after;
        std::printf("monkey seed %llu: %d events in %lld s, %d messages, %d hangs (longest gap %lld ms), exit status %d, "
                    "database %s (sha256 %s)\n",
                    static_cast<unsigned long long>(seed), m.done, static_cast<long long>(wall.elapsed() / 1000), messages,
                    m.hangs, static_cast<long long>(m.worstGapMs), status, unchanged ? "unchanged" : "CHANGED",
                    before.left(16).constData());
        MessageBox::setHook({});
        // Passes only when the loop ended normally, no tick counted as a hang, the database hash
        // is unchanged and every requested event ran.
        return (status == 0 && m.hangs == 0 && unchanged && m.done == events) ? 0 : 1;
    }
}
