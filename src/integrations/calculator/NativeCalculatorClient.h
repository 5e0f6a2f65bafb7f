#pragma once

#include "integrations/calculator/CalculatorClient.h"
#include "platform/Accessibility.h"

#include <QHash>
#include <QLocale>
#include <QStringList>

namespace morvick {

class Clock;
class DesktopActivityGate;
class SerialWorker;
class Workspace;

// Mirrors the Calculator application through its accessibility tree: reads its
// display, expression and keypad, and presses its buttons. It never launches,
// activates or quits the application. Its work runs on a serial worker of its
// own; every message to the application is bounded by a short time-out.
class NativeCalculatorClient final : public QObject, public CalculatorClient {
    Q_OBJECT
public:
    static constexpr const char* bundleIdentifier = "com.apple.calculator";
    static constexpr double readTimeout = 0.025;
    static constexpr double pressTimeout = 0.04;
    static constexpr double readDeadline = 0.22;
    static constexpr int readBudget = 220;
    static constexpr int deepestLevel = 13;
    static constexpr double pauseAfterPress = 0.035;
    static constexpr double pauseBetweenClears = 0.025;
    static constexpr double pauseAfterCommand = 0.045;

    // `pause` waits on the worker between presses (tests pass one that only
    // records); `clock` gives the uptime the read deadline is measured on.
    NativeCalculatorClient(Accessibility& accessibility, const Workspace& workspace, const DesktopActivityGate& gate,
                           const Clock& clock, std::function<void(double)> pause = {}, QObject* parent = nullptr);
    ~NativeCalculatorClient() override;

    void read(QObject* owner, std::function<void(CalculatorReading)> done) override;
    void perform(QObject* owner, CalculatorCommand command, CalculatorCancellation cancellation,
                 std::function<void(Result<CalculatorReading>)> done) override;

    struct Tree {
        CalculatorReading reading;
        QHash<QString, AXElement> buttons;
    };
    // On the worker (or any thread in tests).
    Tree readTree(std::optional<int> pid) const;

    // The keys of the keypad and the identifiers of the buttons that stand for them.
    static const QList<QPair<QString, QStringList>>& buttonIdentifiers();
    // The presses that enter `text`, without the final "=".
    static Result<QStringList> keyPresses(const QString& text);
    // The application's raw input in a form the evaluator reads.
    static QString canonicalize(const QString& raw, const QLocale& locale = QLocale());

    // Main thread.
    std::optional<int> runningCalculatorPID() const;

private:
    struct Walk;
    void walk(const AXElement& element, int depth, bool insideInput, Walk& state) const;
    Status pressElement(const AXElement& element, const CalculatorCancellation& cancellation) const;
    Status press(const QString& key, int pid, const CalculatorCancellation& cancellation) const;
    Status clear(int pid, const CalculatorCancellation& cancellation) const;
    Status run(const CalculatorCommand& command, int pid, const CalculatorCancellation& cancellation) const;
    bool cancelled(const CalculatorCancellation& cancellation) const;

    Accessibility& m_accessibility;
    const Workspace& m_workspace;
    const DesktopActivityGate& m_gate;
    const Clock& m_clock;
    std::function<void(double)> m_pause;
    std::unique_ptr<SerialWorker> m_worker;
};

} // namespace morvick
