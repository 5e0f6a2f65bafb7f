/*
 * Checks that an application's position in a folder is found by the location its URL leads to, not
 * by the way the URL is spelled.
 */
#include "model/DockAppFolder.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace morvick::app_folder_index_test {

TEST(DockAppFolderIndex, FindsMembersByResolvedPathAndNoneForStrangers)
{
    test::TempFolder folder;
    // The canonical path has no symbolic links of its own, so the only link a lookup has to follow
    // is Linked.app.
    const QString root = QFileInfo(folder.path()).canonicalFilePath();
    for (const char* name : {"Apps/Mail.app", "Apps/Notes.app", "Apps/Other.app", "Apps/sub"})
        ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(name)));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/Apps/Notes.app"), root + QStringLiteral("/Linked.app")));
    const auto url = [&](const QString& relative) { return QUrl::fromLocalFile(root + QLatin1Char('/') + relative); };

    DockAppFolder apps;
    apps.applications = {url("Apps/Mail.app"), url("Apps/Notes.app")};
    struct Case {
        QUrl application;
        std::optional<qsizetype> index;
    };
    // Positions count from zero in the order of applications, so Mail.app is 0 and Notes.app is 1.
    // An empty URL or a web address gives nullopt, even when its last part is the name of a
    // member.
    const QList<Case> cases{
        {url("Apps/Mail.app"), 0},
        {url("Apps/Notes.app"), 1},
        {url("Linked.app"), 1},                 // through a symbolic link
        {url("Apps/sub/../Notes.app"), 1},      // standardised
        {url("Apps/Other.app"), std::nullopt},  // not a member: not "first"
        {QUrl(QStringLiteral("https://example.com/Mail.app")), std::nullopt},
        {QUrl(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apps.applicationIndex(c.application), c.index) << c.application.toString().toStdString();
}

} // namespace morvick::app_folder_index_test
