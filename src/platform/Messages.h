#pragma once

#include <QString>

namespace platform {

enum class Icon { None, Information, Question, Warning, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

// One modal message box: the exact text, its icon, title, buttons and the button that
// Enter presses. Multi-line texts join lines with "\r\n".
struct Message {
    QString text;
    Icon icon = Icon::None;
    QString title;
    Buttons buttons = Buttons::Ok;
    Answer defaultAnswer = Answer::Ok;
};

// The one way the application puts a message box in front of the user.
class MessageService {
public:
    virtual ~MessageService() = default;
    virtual Answer show(const Message& message) = 0;
};

// Shorthand for the common case.
Answer showMessage(const QString& text, Icon icon, const QString& title, Buttons buttons = Buttons::Ok,
    Answer defaultAnswer = Answer::Ok);

} // namespace platform
