/*
 * Shows message and question boxes, or hands them to test hooks when those are set, and records
 * the window each box opened over. That record lets a window tell, on its next activation, that a
 * box just closed over it. The hooks live in function-local statics, built on first use, so
 * setting one before any box is shown needs no other set-up. ShowMessage and AskYesNo capture the
 * window before the box opens and record it after the box or hook returns;
 * TakeMessageBoxClosedOver reads that record and clears it.
 */
#include "uniMessages.h"

#include "model/uniIO.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <new>

namespace rav {

namespace {

MessageHook& Hook()
{
    static MessageHook hook;
    return hook;
}

QuestionHook& Question()
{
    static QuestionHook hook;
    return hook;
}

// A QPointer turns null when its widget is destroyed, so a window that was deleted can never match
// a later one created at the same address.
QPointer<QWidget> g_closedOver;
bool g_boxClosed = false;

} // namespace

void SetMessageHook(MessageHook hook)
{
    Hook() = std::move(hook);
}

void ShowMessage(QWidget* parent, QMessageBox::Icon icon, const QString& caption,
                 const QString& text)
{
    // Taken before the box opens, because the open box becomes the active window itself; with no
    // active window, the parent's top-level window stands in.
    QWidget* over = QApplication::activeWindow();
    if (over == nullptr && parent != nullptr) {
        over = parent->window();
    }
    if (Hook()) {
        Hook()(icon, caption, text);
    } else {
        QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
        box.exec();
    }
    // Set on both paths, so a hooked box in a test marks its window just as a real box does.
    g_closedOver = over;
    g_boxClosed = true;
}

void SetQuestionHook(QuestionHook hook)
{
    Question() = std::move(hook);
}

bool AskYesNo(QWidget* parent, const QString& text)
{
    QWidget* over = QApplication::activeWindow();
    if (over == nullptr && parent != nullptr) {
        over = parent->window();
    }
    bool yes = false;
    if (Question()) {
        yes = Question()(text);
    } else {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Ravolin"), text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        // The Escape button set above also makes closing the box with Escape or the title bar
        // count as No.
        yes = box.exec() == QMessageBox::Yes;
    }
    g_closedOver = over;
    g_boxClosed = true;
    return yes;
}

void ShowErrorBox(QWidget* parent, const QString& text)
{
    ShowMessage(parent, QMessageBox::Critical, QStringLiteral("Ravolin"), text);
}

bool Guarded(QWidget* parent, const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const RunError& e) {
        ShowErrorBox(parent, e.Text());
    } catch (const std::bad_alloc&) {
        ShowErrorBox(parent, QStringLiteral("Out of memory"));
    }
    return false;
}

bool TakeMessageBoxClosedOver(const QWidget* window)
{
    // Both are cleared even when the window does not match, so the first check consumes the
    // record. If a box closed over A but B asks first, B gets false, and A asking later also gets
    // false.
    const bool closed = g_boxClosed && g_closedOver == window;
    g_boxClosed = false;
    g_closedOver = nullptr;
    return closed;
}

} // namespace rav
