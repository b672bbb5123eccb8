/*
 * Sends every message through an optional hook so tests can capture the text instead of a modal
 * box. A queued answer can also replace one Yes/No question.
 */
#include "services/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <optional>

namespace zixue::MessageBox {
namespace {
InformationHook g_hook;
std::optional<bool> g_nextAnswer;

QWidget* parentWindow() { return QApplication::activeWindow(); }
} // namespace

void information(const QString& text)
{
    if (g_hook) {
        g_hook(text);
        return;
    }
    // Without a hook, the box is parented to the active window and titled with the application
    // name.
    QMessageBox::information(parentWindow(), QApplication::applicationName(), text, QMessageBox::Ok);
}

void error(const QString& text)
{
    if (g_hook) {
        g_hook(text);
        return;
    }
    QMessageBox::critical(parentWindow(), QApplication::applicationName(), text, QMessageBox::Ok);
}

bool question(const QString& text)
{
    // A queued answer is used once and cleared, so the next question shows a real box. The hook,
    // if set, still receives the text.
    if (g_nextAnswer) {
        const bool answer = *g_nextAnswer;
        g_nextAnswer.reset();
        if (g_hook)
            g_hook(text);
        return answer;
    }
    return QMessageBox::question(parentWindow(), QApplication::applicationName(), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void setHook(InformationHook hook) { g_hook = std::move(hook); }
void setNextAnswer(bool yes) { g_nextAnswer = yes; }

} // namespace zixue::MessageBox
