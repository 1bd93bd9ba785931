/*
 * Shows a message as a modal Qt box and reports which button closed it. The toQt() overloads turn
 * the platform's icon, buttons and default answer into Qt's values, show() runs the box, and
 * fromQt() maps the result back. A new Answer needs a case in both toQt(Answer) and fromQt(), or
 * it comes back as Ok.
 */
#include "Desktop.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

QMessageBox::Icon toQt(Icon icon)
{
    // There is no default label, so a compiler can warn when a new enumerator lacks a case.
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Critical:
        return QMessageBox::Critical;
    case Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toQt(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    case Answer::Retry:
        return QMessageBox::Retry;
    case Answer::Abort:
        return QMessageBox::Abort;
    case Answer::Ignore:
        return QMessageBox::Ignore;
    }
    // Reached only by a value outside the enumeration.
    return QMessageBox::Ok;
}

// Only the set of buttons is chosen here; Qt orders them by the platform's own convention.
QMessageBox::StandardButtons toQt(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return QMessageBox::Ok;
    case Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Takes an int because exec() returns the pressed standard button as one.
Answer fromQt(int button)
{
    switch (button) {
    case QMessageBox::Cancel:
        return Answer::Cancel;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Retry:
        return Answer::Retry;
    case QMessageBox::Abort:
        return Answer::Abort;
    case QMessageBox::Ignore:
        return Answer::Ignore;
    // Ok has no case of its own and arrives here together with any unlisted button.
    default:
        return Answer::Ok;
    }
}

} // namespace

Answer QtMessageService::show(const Message& message)
{
    QMessageBox box(
        toQt(message.icon), message.title, message.text, toQt(message.buttons), QApplication::activeWindow());
    // Qt ignores a default button that the box does not contain: with YesNo and a default answer
    // of Ok, this call changes nothing.
    box.setDefaultButton(toQt(message.defaultAnswer));
    // Escape follows Qt's rule: the only button, else Cancel, else the one "No" button.
    return fromQt(box.exec());
}

} // namespace platform
