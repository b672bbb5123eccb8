#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace zixue::test {

// Runs a tool to its end (30 s at most), its errors shown; true when it exits with 0.
bool runTool(const QString& program, const QStringList& args);

// A PulseAudio daemon of the test's own in a private runtime folder, with a null sink
// "zixue_null" as the default output. It is stopped on every way out of the test; a watchdog
// stops it should the test itself be killed or abort.
class SoundServer
{
public:
    ~SoundServer() { stop(); }
    // With microphone, the sink's monitor is also the default input, as "zixue_mic".
    bool start(bool microphone = false);
    void stop();

private:
    QTemporaryDir m_runtime;
    qint64 m_pid = 0;
    qint64 m_watchdog = 0;
};

} // namespace zixue::test
