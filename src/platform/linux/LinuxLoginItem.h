#pragma once

#include "platform/LoginItem.h"

#include <QString>

namespace morvick {

// Start at login through an XDG autostart entry,
// <config home>/autostart/morvick.desktop, written atomically.
class LinuxLoginItem final : public LoginItem {
    Q_OBJECT
public:
    // `configHome` is the session's ($XDG_CONFIG_HOME, else ~/.config, or a
    // test's folder); `executable` is the program to start.
    LinuxLoginItem(QString configHome, QString executable, QObject* parent = nullptr);

    Status status() const override;
    morvick::Status registerItem() override;
    morvick::Status unregisterItem() override;

    QString entryPath() const;
    // The entry's text; fails for a program path that cannot be written safely.
    static Result<QByteArray> desktopEntry(const QString& executable);

private:
    QString m_configHome;
    QString m_executable;
};

} // namespace morvick
