#pragma once

#include "foundation/errors/exceptions.h"
#include "foundation/errors/hooks.h"
#include "foundation/errors/trace.h"
#include "tests/support/testing.h"

namespace qx::test {

/// "Routine: message" of the EQXException that `action` throws.
template <class Action>
std::string Raised(Action&& action) {
    try {
        action();
    } catch (const EQXException& error) {
        return error.GetRoutineName() + ": " + error.GetMessage();
    }
    return "<nothing was thrown>";
}

/// Switches tracing on and collects the lines while it exists.
class TracedLines {
public:
    TracedLines() { lines.clear(); }

    static inline Log lines;

private:
    ScopedValue<bool (*)()> tracing_{QXDoTracing, [] { return true; }};
    ScopedValue<decltype(QXTraceLine)> sink_{QXTraceLine, [](const std::string& line) { lines.push_back(line); }};
};

/// Answers the message boxes and collects their texts while it exists.
class MessageBoxes {
public:
    explicit MessageBoxes(int reply) {
        texts.clear();
        answer = reply;
    }

    static inline Log texts;
    static inline int answer = 0;

private:
    static int Show(const std::string& text, TSeverityLevel, LongWord) {
        texts.push_back(text);
        return answer;
    }

    ScopedValue<decltype(QXMessageBox)> hook_{QXMessageBox, Show};
};

}  // namespace qx::test
