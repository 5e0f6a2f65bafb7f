#pragma once

#include "integrations/claude_code/ClaudeCodeService.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"

#include <QDateTime>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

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
// sessions, and retry or disconnect. Holds no data of its own; it is built
// again from the service whenever the service changes.
class ClaudeCodeCard final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        ClaudeCodeService& service;
        std::function<void()> launchApplication;        // opens the card's dock item
        std::function<void()> willActivateExternalItem; // may be empty
        ClaudeCodeCardActions& actions;
        QString homeFolder;
        bool animationsEnabled = true;
        // None: the service's clock.
        std::function<QDateTime()> now;
    };

    ClaudeCodeCard(Dependencies dependencies, QWidget* parent = nullptr);
    // The card of `application` in the dock.
    static ClaudeCodeCard* make(const DockApplication& application, DockStore& store, QWidget* parent);

    // Whether changes move (the dock's animation flag, Reduce Motion off).
    bool motionAllowed() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    void buildConnectScreen();
    void buildConnectedBody();
    void buildSessions(const QList<ClaudeCodeActivity>& shown);
    void buildPermissionPanel(const ClaudeCodeActivity& session);
    void buildReplyBox(const QString& reply);
    void buildProjectRow(const QString& project);
    void updateCountdown();

    Dependencies m_deps;
    QVBoxLayout* m_layout;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QPointer<QLabel> m_countdown;
    QPointer<QLabel> m_elapsed; // the running turn's clock, ticking each second
    QPointer<QLabel> m_finished; // how long ago the finished turn ended
    QDateTime m_finishedAt;
    QDateTime m_started;
    QDateTime m_deadline;
    QTimer* m_tick;
    // What the last build showed, so that the next one plays what changed.
    QString m_shownHeadline;
    QStringList m_shownSteps;
    std::optional<QString> m_shownPermission;
    // The glyphs shown last, and whether each was set to bounce: a change of
    // either plays.
    std::optional<AgentActivityPainter::Flags> m_shownHeroGlyph;
    bool m_heroBounceTrigger = false;
    bool m_heroBuilt = false;
    QHash<QString, std::pair<AgentActivityPainter::Flags, bool>> m_shownRowGlyphs;
    // Pictures of what the last build showed, taken as the next one starts,
    // so that what a change removes can be seen leaving.
    struct Departing {
        std::optional<std::pair<QPixmap, QRect>> headline;
        QList<QPixmap> steps;
        std::optional<QPixmap> permissionPanel;
    };
    Departing m_departing;
    bool m_builtInCard = false;
    bool m_rebuildQueued = false;
};

} // namespace morvick
