#include "support/sound_server.h"

#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <unistd.h>

namespace zixue::test {

bool runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool SoundServer::start(bool microphone)
{
    if (!m_runtime.isValid())
        return false;
    const QString pulse = m_runtime.path() + QStringLiteral("/pulse");
    qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    qputenv("PULSE_RUNTIME_PATH", pulse.toLocal8Bit());
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + pulse + QStringLiteral("/native")).toLocal8Bit());
    // Left to itself the null sink renders up to 2 s ahead and can rewind a new stream only as far
    // as that stream's own latency, so a stream started in a quiet moment waits behind up to 2 s
    // of silence. Without rewinds it keeps a fixed 50 ms, as a sound card would.
    QStringList args{"-n", "--daemonize=yes", "--exit-idle-time=-1", "--use-pid-file=true",
                     "--load=module-null-sink sink_name=zixue_null rate=44100 channels=2 norewinds=1"};
    // Qt lists no monitor sources as inputs: the monitor is offered as a plain source.
    if (microphone)
        args << "--load=module-remap-source master=zixue_null.monitor source_name=zixue_mic";
    args << "--load=module-native-protocol-unix" << "--log-target=stderr" << "--log-level=error";
    if (!runTool(QStringLiteral("pulseaudio"), args))
        return false;
    QFile pidFile(pulse + QStringLiteral("/pid"));
    if (pidFile.open(QIODevice::ReadOnly))
        m_pid = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
    if (m_pid <= 0)
        return false;
    QProcess::startDetached(QStringLiteral("sh"),
                            {"-c", "while kill -0 \"$1\" 2>/dev/null; do sleep 0.5; done; kill \"$2\"; rm -rf \"$3\"",
                             "watchdog", QString::number(::getpid()), QString::number(m_pid), m_runtime.path()},
                            QString(), &m_watchdog);
    for (int i = 0; i < 100; ++i) {
        if (runTool(QStringLiteral("pactl"), {"set-default-sink", "zixue_null"}) &&
            (!microphone || runTool(QStringLiteral("pactl"), {"set-default-source", "zixue_mic"})))
            return true;
        QThread::msleep(100);
    }
    return false;
}

void SoundServer::stop()
{
    if (m_watchdog > 0)
        ::kill(pid_t(m_watchdog), SIGTERM);
    m_watchdog = 0;
    if (m_pid <= 0)
        return;
    ::kill(pid_t(m_pid), SIGTERM);
    for (int i = 0; i < 50 && ::kill(pid_t(m_pid), 0) == 0; ++i)
        QThread::msleep(100);
    if (::kill(pid_t(m_pid), 0) == 0)
        ::kill(pid_t(m_pid), SIGKILL);
    m_pid = 0;
}

} // namespace zixue::test
