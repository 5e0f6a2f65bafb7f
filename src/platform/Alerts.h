#pragma once

#include <QString>
#include <QStringList>

namespace morvick {

struct AlertRequest {
    enum class Style { informational, warning, critical };
    QString messageText;     // the bold first line
    QString informativeText; // the explanation below it
    QStringList buttons;     // first is the default; none means one "OK"
    Style style = Style::warning;
    // An icon of the desktop's icon theme shown in place of the style's.
    QString iconName;
    // The button that destroys something (drawn as such), if one does.
    int destructiveButton = -1;
    bool operator==(const AlertRequest&) const = default;
};

// Application-modal alerts. Main thread only.
class Alerts {
public:
    virtual ~Alerts() = default;
    // Shows the alert and waits for the user; the index of the chosen button,
    // or -1 when it was dismissed without one.
    virtual int runModal(const AlertRequest& request) = 0;
};

} // namespace morvick
