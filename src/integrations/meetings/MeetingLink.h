#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace morvick {

class Workspace;

// An online-meeting link recognised in a calendar event: its service (by its
// display name, "Zoom", "Google Meet"…) and its address.
struct MeetingLink {
    QString service;
    QUrl url;
    bool operator==(const MeetingLink&) const = default;

    // The service's name as the join button says it.
    const QString& displayName() const { return service; }
    // The link an event carries: its own address when that is a meeting's,
    // else the first meeting address in the location, then in the notes.
    // Text is only searched, never run.
    static std::optional<MeetingLink> detect(
        const std::optional<QUrl>& address, const QString& location, const QString& notes);

    // The address of the service's own application for this link ("zoommtg"
    // for a Zoom meeting number, "msteams:" for Teams), if it has one.
    static std::optional<QUrl> nativeURL(const MeetingLink& link);

    // Opens the meeting through the workspace: in the service's application
    // when one is set to take its address, else in the web browser; answers
    // whether an application was there to open it.
    static bool open(const MeetingLink& link, Workspace& workspace);
};

} // namespace morvick
