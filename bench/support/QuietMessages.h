#pragma once

#include "platform/Services.h"

#include <cstdio>

// Benchmarks never wait for a hand on the keyboard: a message box is printed and answered
// with its default button.
class QuietMessages final : public platform::MessageService {
public:
    platform::Answer show(const platform::Message& message) override
    {
        std::fprintf(stderr, "message [%s]: %s\n", qPrintable(message.title), qPrintable(message.text));
        return message.defaultAnswer;
    }
    static void install() { platform::services().setMessages(std::make_unique<QuietMessages>()); }
};
