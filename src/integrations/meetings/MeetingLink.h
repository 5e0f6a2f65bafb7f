#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

class Workspace;

// An online-meeting link recognised in a calendar event: its service and its
// web address (with one redirect wrapper taken off). Pure apart from
// opening; detection may run on any thread.
struct MeetingLink {
    // In the order they are listed; the raw value is the case name.
    enum class Service { meet, zoom, teams, webex, facetime, slack, jitsi, whereby, gotoMeeting, chime, skype, discord };

    Service service = Service::meet;
    QUrl url;
    bool operator==(const MeetingLink&) const = default;

    static const QList<Service>& allServices();
    static QString rawValue(Service service);
    // Exact and case-sensitive: "Zoom" is no service, "zoom" is.
    static std::optional<Service> serviceFromRawValue(const QString& raw);
    // The service's own name, as the join button says it (not translated).
    static QString displayName(Service service);
    QString displayName() const { return displayName(service); }

    // The link an event carries: its own address when that is a meeting's,
    // else the first meeting address in the location, then in the notes.
    // Text is only searched, never run.
    static std::optional<MeetingLink> detect(
        const std::optional<QUrl>& address, const QString& location, const QString& notes);
    // The service of one address (redirect wrappers are not taken off here).
    static std::optional<Service> serviceForURL(const QUrl& url);
    // One mail safe-link or search-result wrapper taken off; any other address as it is.
    static QUrl unwrapRedirect(const QUrl& url);

    // The address of the service's own application for this link ("zoommtg"
    // for a Zoom meeting number, "msteams:" for Teams), if it has one.
    static std::optional<QUrl> nativeURL(const MeetingLink& link);

    // Opens the meeting through the workspace: in the service's application
    // when one is set to take its address, else in the web browser; answers
    // whether an application was there to open it.
    static bool open(const MeetingLink& link, Workspace& workspace);
};

size_t qHash(const MeetingLink& link, size_t seed = 0) noexcept;

} // namespace morvick
