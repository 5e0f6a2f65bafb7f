#pragma once

#include "foundation/Observable.h"
#include "platform/UserDefaults.h"

#include <QPointer>
#include <functional>

namespace morvick {

// The clipboard history. For now it keeps the paused switch and its started
// state; the pasteboard monitor and the sealed history file come with the
// clipboard widget.
class ClipboardHistoryService : public Observable {
    Q_OBJECT
public:
    static constexpr const char* pausedKey = "clipboard.paused";

    explicit ClipboardHistoryService(UserDefaults& defaults, QObject* parent = nullptr)
        : Observable(parent)
        , m_defaults(defaults)
        , m_paused(defaults.boolValue(QString::fromLatin1(pausedKey)).value_or(false))
    {
    }

    bool paused() const { return m_paused; }
    void setPaused(bool paused)
    {
        if (set(m_paused, paused))
            m_defaults.set(QString::fromLatin1(pausedKey), PlistValue(paused));
    }

    // Starts once.
    void start() { set(m_started, true); }
    void stop() { set(m_started, false); }
    bool isStarted() const { return m_started; }

    // A save is waiting to be written.
    bool hasPendingSave() const { return m_pendingSave; }
    // Cancels the waiting save; `done` runs when it has ended.
    void cancelPendingSave(QObject* context, std::function<void()> done)
    {
        m_pendingSave = false;
        finish(context, std::move(done));
    }
    // Writes the history when a save is due; `done` runs when written.
    void flushPendingSave(QObject* context, std::function<void()> done)
    {
        ++m_flushCount;
        finish(context, std::move(done));
    }
    int flushCount() const { return m_flushCount; }

private:
    static void finish(QObject* context, std::function<void()> done)
    {
        QPointer<QObject> guard(context);
        if (guard && done)
            done();
    }

    UserDefaults& m_defaults;
    bool m_paused;
    bool m_started = false;
    bool m_pendingSave = false;
    int m_flushCount = 0;
};

} // namespace morvick
