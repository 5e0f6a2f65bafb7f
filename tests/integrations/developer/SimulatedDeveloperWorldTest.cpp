/*
 * Loads the default simulated world into a desktop and checks what two independent readers find
 * there. The terminal service reads the process table and the window list through its
 * dependencies, while the editor search walks a settings folder under the desktop's home folder.
 * Both draw on the same desktop, so the world has to load before either of them is asked.
 */
#include "integrations/developer/EditorProjects.h"
#include "integrations/developer/TerminalActivityService.h"

#include "platform/SimPlatform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWorldLoader.h"
#include "system/session/DesktopActivityGate.h"

#include <gtest/gtest.h>

namespace morvick {
namespace {

// What the simulated desktop's own world gives the developer tiles to show.
TEST(SimulatedDeveloperWorld, TerminalsRunCommandsAndTheEditorHasRecentProjects)
{
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    const Status loaded = SimWorldLoader::loadFile(desktop, QString::fromLatin1(SimWorldLoader::defaultWorldResource));
    ASSERT_TRUE(loaded) << loaded.error().message.toStdString();

    DesktopActivityGate gate;
    TerminalActivityService terminals(TerminalActivityService::Dependencies{
        platform.workspace(), platform.manualScheduler(), gate, &platform.processTable(), &platform.windowList()});
    const QString terminal = QStringLiteral("com.apple.Terminal");
    // The activities are read straight after this call, without advancing the manual scheduler, so
    // tracking itself has to deliver the first reading.
    terminals.track({terminal});
    const TerminalActivity activity = terminals.activities().value(terminal);
    EXPECT_EQ(activity.commands, QStringList{QStringLiteral("ninja")});
    EXPECT_EQ(activity.windowCount, 2);

    const QString folder = EditorProjectSources::editorFolders().value(QStringLiteral("com.microsoft.VSCode"));
    const QList<EditorProject> projects = EditorProjectSources::findProjects(folder, false, desktop.homeFolder());
    QStringList names;
    for (const EditorProject& project : projects)
        names.append(project.name);
    // Sorting frees the check from the order in which the search finds the projects. The branch is
    // then looked up by name for the same reason.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("morvick"), QStringLiteral("website")}));
    for (const EditorProject& project : projects) {
        if (project.name == QLatin1String("morvick"))
            EXPECT_EQ(project.branch, QStringLiteral("main"));
    }
}

} // namespace
} // namespace morvick
