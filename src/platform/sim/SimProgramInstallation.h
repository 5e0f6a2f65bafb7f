/*
 * Refuses to stage, replace or relaunch the program with one fixed error, and reports a
 * default-made copy as the running one.
 */
#pragma once

#include "platform/ProgramInstallation.h"

#include <QCoreApplication>

namespace morvick {

// The simulated desktop never replaces the program that runs it.
class SimProgramInstallation final : public ProgramInstallation {
public:
    Copy runningCopy() const override { return Copy{}; }
    Result<QString> makeStagingFolder(const QString&) override { return fail(unavailable()); }
    Status replace(const QString&, const QString&) override { return fail(unavailable()); }
    // No folder is ever staged here, so there is nothing to remove.
    void discard(const QString&) override {}
    Status relaunch(const QString&, const QStringList&) override { return fail(unavailable()); }

private:
    // Built anew on each call, so the message follows the translators installed by then.
    static Error unavailable()
    {
        return Error{QString::fromLatin1(errorDomain), 5,
                     QCoreApplication::translate("SimProgramInstallation",
                                                 "The simulated desktop does not install updates.")};
    }
};

} // namespace morvick
