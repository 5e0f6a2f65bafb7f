#pragma once

#include "foundation/Observable.h"
#include "foundation/Scheduler.h"
#include "integrations/calculator/CalculatorClient.h"

#include <QList>
#include <QLocale>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

namespace morvick {

class Accessibility;
class DesktopActivityGate;
class NativeAppActivityWatch;
class Workspace;

// The one calculator of the program, shared by its tile and card. Local while
// the Calculator application is closed: the user edits an expression and the
// session evaluates it. Mirrored while it is open: the session shows the
// application's display and sends it the keys and expressions entered,
// polling it and watching its window to stay in step. Main thread.
class CalculatorSession : public Observable {
    Q_OBJECT
public:
    static constexpr const char* calculatorBundleIdentifier = "com.apple.calculator";
    static constexpr double pollInterval = 1.5;
    static constexpr double watchCoalescing = 0.05;
    // The longest draft the keypad builds and the fields accept.
    static constexpr qsizetype maximumLength = 256;

    struct Dependencies {
        const Workspace& workspace;
        const DesktopActivityGate& gate;
        Scheduler& scheduler;
        // For the window watch; none: only polling follows the application.
        Accessibility* accessibility = nullptr;
    };

    CalculatorSession(Dependencies deps, std::unique_ptr<CalculatorClient> client, bool automaticallyObserve,
                      QObject* parent = nullptr);
    ~CalculatorSession() override;

    // Observed.
    const QString& expression() const { return m_expression; }
    const QString& nativeDisplay() const { return m_nativeDisplay; }
    bool isRunning() const { return m_isRunning; }
    const QSet<QString>& availableKeys() const { return m_availableKeys; }
    const std::optional<QString>& error() const { return m_error; }
    bool isBusy() const { return m_busy; }

    bool dirtyNativeDraft() const { return m_dirtyNativeDraft; }
    const std::optional<QString>& commandError() const { return m_commandError; }
    bool isPolling() const { return bool(m_polling); }
    std::optional<int> watchedPID() const { return m_watchedPID; }

    QString resultText() const;
    // The result as the clipboard gets it: no grouping separators, and a
    // computed result in the form the field reads back as the same number.
    QString copyText() const;
    bool canEvaluate() const;
    // The number as the result line shows it in `locale`.
    static QString formatResult(double value, const QLocale& locale = QLocale());
    // The number as the draft holds it after "=": a point, no grouping, at
    // most ten fraction digits.
    static QString draftText(double value);

    void initializeLocalDraft(const QString& text);
    void press(const QString& key);
    void evaluate();
    // What the tile's and card's fields do with a typed text; false when it is
    // refused as too long.
    bool edit(const QString& text);

    void setEnabled(bool on);
    void stop();
    void refresh();

private:
    void enqueue(CalculatorCommand command);
    void runCommands(quint64 snapshot);
    void finishCommands(quint64 snapshot);
    void apply(const CalculatorReading& reading);
    void watch(std::optional<int> pid);
    bool inactive() const;
    void setError(std::optional<QString> error) { set(m_error, std::move(error)); }

    Dependencies m_deps;
    std::unique_ptr<CalculatorClient> m_client;
    bool m_automaticallyObserve;

    QString m_expression;
    QString m_nativeDisplay;
    bool m_isRunning = false;
    QSet<QString> m_availableKeys;
    std::optional<QString> m_error;
    bool m_busy = false;

    std::unique_ptr<NativeAppActivityWatch> m_watcher;
    std::optional<int> m_watchedPID;
    TaskHandle m_polling;
    bool m_commandRunning = false;
    CalculatorCancellation m_cancellation;
    QList<CalculatorCommand> m_commands;
    bool m_reading = false;
    quint64 m_readSerial = 0;
    quint64 m_revision = 0;
    bool m_dirtyNativeDraft = false;
    std::optional<QString> m_commandError;
    QString m_lastCanonicalExpression;
    bool m_initializedLocalDraft = false;
};

} // namespace morvick
