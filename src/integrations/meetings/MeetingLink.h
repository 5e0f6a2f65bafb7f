#pragma once

#include <QString>
#include <QUrl>

namespace morvick {

class Workspace;

// An online-meeting link recognised in a calendar event: its service and its
// address. Recognising the twelve services comes with the meetings issue.
struct MeetingLink {
    QString service;
    QUrl url;
    bool operator==(const MeetingLink&) const = default;

    // Opens the meeting through the workspace (its address with the
    // application that handles it); answers whether a link was opened.
    static bool open(const MeetingLink& link, Workspace& workspace);
};

} // namespace morvick
