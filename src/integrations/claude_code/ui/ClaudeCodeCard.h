#pragma once

#include "integrations/claude_code/ClaudeCodeService.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace morvick {

class DockStore;
struct DockApplication;

// How the card reaches outside the dock: the file manager, a terminal and
// the clipboard.
class ClaudeCodeCardActions {
public:
    virtual ~ClaudeCodeCardActions() = default;
    // Both act only on a folder that exists.
    virtual void openFolder(const QString& path);
    virtual void openTerminal(const QString& path);
    virtual void copyText(const QString& text);

    // The terminal programs tried, in order: the first one running opens,
    // else the first one installed.
    static const QStringList& terminalCandidates();
    static std::optional<QString> chooseTerminal(const QStringList& running, const QStringList& installed);
    static ClaudeCodeCardActions& standard();
};

// The Claude Code card: connect, follow the current session, answer its
// permission request, copy the last reply, open the project, see the other
// sessions, and retry or disconnect. Holds no data of its own: it follows
// the service, updating what it shows in place.
class ClaudeCodeCard final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        ClaudeCodeService& service;
        std::function<void()> launchApplication;        // opens the card's dock item
        std::function<void()> willActivateExternalItem; // may be empty
        ClaudeCodeCardActions& actions;
        QString homeFolder;
        // Whether changes may play, asked at each change (none: as the card's
        // window says, from the dock's animations switch and the system's
        // Reduce Motion; yes outside a card).
        std::function<bool()> motionAllowed = {};
        // None: the service's clock.
        std::function<QDateTime()> now;
    };

    ClaudeCodeCard(Dependencies dependencies, QWidget* parent = nullptr);
    ~ClaudeCodeCard() override;
    // The card of `application` in the dock.
    static ClaudeCodeCard* make(const DockApplication& application, DockStore& store, QWidget* parent);

    // Whether changes move now (the dock's animation flag, Reduce Motion off).
    bool motionAllowed() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Parts;
    // Brings the card up to date with the service.
    void refresh();
    // Drops every widget, so the next refresh builds the card afresh.
    void clearContent();
    void updateHeader();
    void buildConnectScreen();
    void buildConnectedBody();
    void updateConnectedBody(bool motion);
    void updateSessions(const QList<ClaudeCodeActivity>& shown, bool motion);
    void updateHero(const ClaudeCodeActivity& session, bool motion);
    void updateSteps(const QStringList& steps, bool working, bool playing);
    void updateReplyBox(const std::optional<QString>& reply);
    void updateProjectRow(const QString& project);
    void updateSessionList(const QList<ClaudeCodeActivity>& others, bool motion);
    // The clocks: the running turn's, how long ago it ended, the countdown.
    void updateCountdown();

    Dependencies m_deps;
    QVBoxLayout* m_layout;
    std::unique_ptr<Parts> m_parts;
    QTimer* m_tick;
    QPointer<QLabel> m_countdown;
    QDateTime m_finishedAt;
    QDateTime m_started;
    QDateTime m_deadline;
    bool m_builtInCard = false;
    bool m_rebuildQueued = false;
};

} // namespace morvick
