#pragma once

#include "foundation/Error.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace morvick {

// What the session asks of the Calculator application: one keypad key, named
// as on the keypad ("AC", "=", "7", "−"…), or a whole expression to enter.
struct CalculatorCommand {
    enum class Kind { key, expression };
    Kind kind = Kind::key;
    QString text;

    static CalculatorCommand key(QString key) { return {Kind::key, std::move(key)}; }
    static CalculatorCommand expression(QString text) { return {Kind::expression, std::move(text)}; }
    bool operator==(const CalculatorCommand&) const = default;
};

// One read of the Calculator application's window.
struct CalculatorReading {
    bool running = false;
    std::optional<int> pid;
    QString expression;          // the expression line
    QString display;             // the result line
    QString canonicalExpression; // the input's raw value, readable by CalculatorExpression
    QSet<QString> keys;          // keys whose buttons the window shows
    std::optional<QString> error;

    bool operator==(const CalculatorReading&) const = default;
};

// Set by the asker when it no longer wants the answer; the client stops at
// its next step and answers with the cancellation error.
using CalculatorCancellation = std::shared_ptr<std::atomic<bool>>;

// The session's way to the Calculator application. Work happens off the main
// thread, one call at a time; answers arrive on the owner's thread while it
// lives.
class CalculatorClient {
public:
    static constexpr const char* errorDomain = "Morvick.Calculator";

    virtual ~CalculatorClient() = default;

    // Never fails: problems travel in the reading's error.
    virtual void read(QObject* owner, std::function<void(CalculatorReading)> done) = 0;
    // Carries the command out and answers with the reading taken after it.
    virtual void perform(QObject* owner, CalculatorCommand command, CalculatorCancellation cancellation,
                         std::function<void(Result<CalculatorReading>)> done)
        = 0;

    // The client's failures: its domain, code 1, the sentence as message.
    static Error makeError(const QString& message) { return Error{QString::fromLatin1(errorDomain), 1, message}; }
};

} // namespace morvick
