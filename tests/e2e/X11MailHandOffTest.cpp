/*
 * Checks, from typed input to received address, that a draft written in the dock's card reaches an
 * external mail program intact. The handler script, its desktop entry and the mailto default are
 * written to disk before the dock starts. The test then fills in the form with simulated clicks
 * and keys, and polls for the file in which the script leaves its argument. That file is the sole
 * channel back from the handler to the test.
 */
#include "e2e/X11Harness.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

// Longer than the default wait, since the file appears after another program has been launched and
// has run.
constexpr int mailStartTimeoutMs = 30000;


} // namespace

using X11MailHandOff = SessionTest;

// The compose form's draft goes to the tile's own mail application as a
// mailto address: here a handler of the test's own, also the mailto default
// in a private data folder, that writes what it was given to a file.
TEST_F(X11MailHandOff, TheComposeFormHandsItsDraftToItsMailApplication)
{
    SessionProgram dock(*session);
    const QString dataHome = dock.homeFolder() + QStringLiteral("/data");
    const QString applications = dataHome + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    const QString handed = dock.homeFolder() + QStringLiteral("/handed.txt");
    const QString handler = dock.homeFolder() + QStringLiteral("/mail-handler.sh");
    {
        QFile script(handler);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The address goes to a .part file that is then renamed, so the polling test cannot read a
        // half-written one. With '%s' as the format, percent escapes in the address are copied as
        // they stand.
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + handed.toUtf8() + ".part'\nmv '" + handed.toUtf8() + ".part' '"
            + handed.toUtf8() + "'\n");
        script.close();
        // The desktop entry's Exec names the script itself, so it needs the execute permission.
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The mail application of the dock and the session's mailto handler in one.
    const QString entryPath = applications + QStringLiteral("/org.mozilla.Thunderbird.desktop");
    {
        QFile entry(entryPath);
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Thunderbird\nExec=" + handler.toUtf8()
            + " %u\nMimeType=x-scheme-handler/mailto;\nCategories=Network;Email;\n");
    }
    {
        // The braces end this file's life here, which flushes and closes it before the dock
        // starts.
        QFile defaults(applications + QStringLiteral("/mimeapps.list"));
        ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
        defaults.write("[Default Applications]\nx-scheme-handler/mailto=org.mozilla.Thunderbird.desktop\n");
    }

    // Applies to a program started afterwards, so it has to come before start().
    dock.useDesktopApplications();
    const QVariantMap preferences{{"onboarding.automaticDockImportCompleted", true},
        {"onboarding.folderImportCompleted", true}, {"mail.mode", "compose"},
        {"dock.pinnedApps", QStringList{QUrl::fromLocalFile(entryPath).toString()}}};
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), {}, preferences));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY), {QStringLiteral("--show-card"), QStringLiteral("org.mozilla.Thunderbird")}));

    // The user clicks into each field of the open card and types.
    ASSERT_TRUE(clickIntoField(*session, dock, "recipient")) << dock.output().toStdString();
    // Simulated keys go to whichever window has the keyboard, so the field must hold it before
    // typing begins.
    session->typeText(QStringLiteral("ana@example.org"));
    ASSERT_TRUE(clickIntoField(*session, dock, "subject"));
    session->typeText(QStringLiteral("Hello there"));
    const std::optional<ShownWidget> send = shownWidget(dock, "continueInEmail");
    ASSERT_TRUE(send);
    session->click(send->centre);

    QByteArray address;
    EXPECT_TRUE(eventually(
        [&] {
            QFile file(handed);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            address = file.readAll();
            return !address.isEmpty();
        },
        mailStartTimeoutMs))
        << dock.output().toStdString();
    const QUrl url(QString::fromUtf8(address));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    // Decoded values are compared, so the order of the items and the escaping do not matter:
    // Hello%20there matches. A plus sign would not, as QUrlQuery does not read it as a space.
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("to"), QUrl::FullyDecoded), QStringLiteral("ana@example.org"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), QStringLiteral("Hello there"));
}
