#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace morvick {

class Appearance;
class ApplicationBundles;
class DockStore;
class LoginItemService;
class SystemSettingsControls;
struct SystemSettingsServices;
class WelcomeProgress;
class WelcomeState;
enum class WelcomeStep;
class Workspace;

// The onboarding window's view: the brand and the step pills at the top, the
// current step in a scrolling area, and the buttons to move on, go back or set
// up later at the bottom. It reads the store's services and the progress and
// changes them only through their operations; the step shown always follows
// the stored step.
class WelcomeWindow final : public QWidget {
    Q_OBJECT
public:
    struct Dependencies {
        DockStore& store;
        WelcomeState& state;
        LoginItemService& loginItem;
        // What the Location card's controls and window are made from (the
        // simulated desktop's; this desktop shows Wi-Fi names without asking).
        const SystemSettingsServices* network = nullptr;
        // Where the try-out dock finds its samples.
        Workspace* workspace = nullptr;
        ApplicationBundles* bundles = nullptr;
        Appearance* appearance = nullptr; // reduced motion
        // This machine's desktop: its own permissions, words and samples.
        bool realDesktop = false;
        QImage brandIcon;
    };

    WelcomeWindow(Dependencies dependencies, std::function<void()> finish);
    ~WelcomeWindow() override;

    std::function<void()> willClose;

    // Every move between steps: clamped, and nothing when it is the step shown.
    void goToStep(int target);
    // The footer's main button: the next step, or finishing on the last.
    void primaryAction();
    // Whether the statuses are being polled (on the access and ready steps).
    bool isPolling() const;
    QWidget* stepContent() const { return m_content; }
    QPushButton* primaryButton() const { return m_primary; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* laterButton() const { return m_later; }
    WelcomeProgress* progress() const { return m_progress; }
    SystemSettingsControls* networkControls() const { return m_network.get(); }
    bool lastMoveWentForward() const { return m_forward; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool motionAllowed() const;
    QStringList stepNames() const;
    void rebuild(bool animate);
    void updateFooter();
    void updatePolling();
    void refreshStatuses();
    void refreshPermissions();
    // The Location card's action: the window that explains and asks.
    void showNetworkAccess();

    QWidget* welcomeStep();
    QWidget* practiceStep();
    QWidget* accessStep();
    QWidget* appsStep();
    QWidget* readyStep();
    QWidget* stepHeading(const QString& title, const QString& subtitle);
    // Builds the step again, after the current event, whenever a source of its states changes.
    void followSources(QWidget* content, WelcomeStep shown, const QList<QObject*>& sources);

    Dependencies m_deps;
    std::function<void()> m_finish;
    bool m_forward = true;
    bool m_polling = false;
    int m_shownStep = -1;
    WelcomeProgress* m_progress = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
    QPushButton* m_back = nullptr;
    QPushButton* m_later = nullptr;
    QPushButton* m_primary = nullptr;
    QLabel* m_brandName = nullptr;
    QTimer* m_poll = nullptr;
    std::unique_ptr<SystemSettingsControls> m_network;
    QList<QMetaObject::Connection> m_stepConnections;
};

} // namespace morvick
