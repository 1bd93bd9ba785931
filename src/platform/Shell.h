#pragma once

#include <QString>

namespace platform {

// The desktop's "open" action: a document, a program or a web address opened with its
// default program. False when nothing could open it.
class ShellOpen {
public:
    virtual ~ShellOpen() = default;
    virtual bool open(const QString& target) = 0;
};

} // namespace platform
