#pragma once

#include "platform/ProgramInstallation.h"

namespace morvick {

// The running copy on this machine: the folder above the program's own
// bin/ when it carries the installation marker and belongs to the user.
class LinuxProgramInstallation : public ProgramInstallation {
public:
    // `executable` is the running program; the process's own by default. A
    // restart waits for `process` to end: this one unless told otherwise.
    explicit LinuxProgramInstallation(QString executable = QString(), qint64 process = 0);

    Copy runningCopy() const override;
    Result<QString> makeStagingFolder(const QString& root) override;
    Status replace(const QString& root, const QString& staged) override;
    void discard(const QString& staged) override;
    Status relaunch(const QString& executable, const QStringList& arguments) override;

private:
    QString m_executable;
    qint64 m_process = 0;
};

} // namespace morvick
