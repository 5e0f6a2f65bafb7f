#pragma once

#include "foundation/Observable.h"
#include "model/DockWidgetKind.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace morvick {

// One sample application found on this machine for the try-out dock.
struct WelcomePreviewApp {
    QString id;               // stable: the integration's raw value, or the desktop entry's id
    QString title;            // shown as is
    QString bundleIdentifier; // what the widget catalogue knows it by
    QUrl url;
    QImage icon;
    // The featured place it may take (0 to 3) and its preference there
    // (lower first); none for samples that only the "More apps" menu offers.
    std::optional<int> slot;
    int rank = 0;

    bool operator==(const WelcomePreviewApp&) const = default;
};

// What the try-out dock shows: the samples, the chosen one and the widget
// kind its tile shows (none: the plain icon). Nothing here is ever saved.
// Main thread.
class WelcomeShowcase final : public Observable {
    Q_OBJECT
public:
    static constexpr int featuredCount = 4;

    // The samples of the simulated desktop, in order, found through `locate`
    // (bundle identifier to application path, none when not installed).
    static QList<WelcomePreviewApp> simulatedSamples(
        const std::function<std::optional<QString>(const QString&)>& locate);
    // On this desktop: every installed application (path and desktop-entry id,
    // in the desktop's order) whose widgets are offered; the featured places
    // go to a calendar, a music player, a calculator and a browser.
    static QList<WelcomePreviewApp> desktopSamples(const QList<std::pair<QString, QString>>& installed,
                                                   const std::function<QString(const QString&)>& titleOf);

    // The widget kinds a sample offers, in order; the first is its default.
    static QList<DockWidgetKind> kinds(const WelcomePreviewApp& app);

    const QList<WelcomePreviewApp>& applications() const { return m_applications; }
    void setApplications(QList<WelcomePreviewApp> applications);
    const std::optional<QString>& selectedID() const { return m_selectedID; }
    const std::optional<DockWidgetKind>& kind() const { return m_kind; }

    std::optional<WelcomePreviewApp> selectedApplication() const;
    QList<WelcomePreviewApp> featuredApplications() const;
    QList<WelcomePreviewApp> moreApplications() const;

    // A tile or menu item of `id`: with the Option gesture on the shown
    // sample it switches between icon and widget, else it shows that sample
    // with its default kind.
    void selectApplication(const QString& id, bool optionGesture);
    // Icon to first kind and back; the first kind always, never the one picked before.
    void toggleWidget();
    void setKind(DockWidgetKind kind);
    // When shown: the selected sample's default kind, if nothing shows yet.
    void appear();

private:
    QList<WelcomePreviewApp> m_applications;
    std::optional<QString> m_selectedID;
    std::optional<DockWidgetKind> m_kind;
};

} // namespace morvick
