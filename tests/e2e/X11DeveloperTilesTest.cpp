// The developer tiles on the simulated desktop, driven through a real X
// server: the Xcode tile's Build button builds in Xcode and the tile follows
// it, a held button of the tile or of its card sinks and comes back; the
// recent-projects tile lights the row the pointer rests on.

#include "X11Harness.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

constexpr int developerTileStartTimeoutMs = 30000;

// A session whose dock shows one application's tile with a widget, without
// magnification so that the tile's controls stay where the dock says.
struct DeveloperTileSession : SessionTest {
    std::unique_ptr<SessionProgram> dock;
    QString key;

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        dock = std::make_unique<SessionProgram>(*session);
    }
    void startWithWidget(const QString& bundle, const QString& widget, const QStringList& arguments = {})
    {
        key = QStringLiteral("app:") + bundle;
        ASSERT_TRUE(morvick::e2e::startWithWidget(*dock, bundle, widget, arguments));
    }
    QByteArray controlsAnswer() { return dock->ask("widget-controls " + key.toUtf8(), "widget-controls"); }
    QRect control(const QString& name) { return widgetControl(*dock, key, name); }
    QString value() { return widgetTileValue(*dock, key); }
    // Waits until the controls stand still (the dock has slid in) and `ready` holds.
    bool settled(const std::function<bool()>& ready)
    {
        QByteArray now, before;
        const bool done = eventually(
            [&] {
                eventually([] { return false; }, 150);
                before = std::exchange(now, controlsAnswer());
                return now == before && ready();
            },
            developerTileStartTimeoutMs);
        session->roundTrip();
        return done && session->syncWindowManager() && dock->sync();
    }
    // Holds the button down, then lets go away from it (so that it does not
    // act): the `watched` part of the screen changes while it is held and
    // stands as before once it is let go; Xcode stays ready.
    void holdAndLetGoAway(const QRect& button, const QRect& watched)
    {
        const auto image = [&] { return session->screenImage(watched).value_or(QImage()); };
        approach(*session, button.center());
        ASSERT_TRUE(dock->sync());
        const QImage resting = image();
        ASSERT_FALSE(resting.isNull());
        session->pressButton(1);
        EXPECT_TRUE(eventually([&] { return image() != resting; }, changeTimeoutMs)) << "the held button did not change";
        session->movePointer(QPoint(button.center().x(), 20));
        session->releaseButton(1);
        EXPECT_TRUE(eventually([&] { return image() == resting; }, changeTimeoutMs)) << "the button did not come back";
        EXPECT_TRUE(value().endsWith(QStringLiteral("Ready"))) << value().toStdString();
    }
};

TEST_F(DeveloperTileSession, TheXcodeBuildButtonBuildsInXcodeAndTheTileFollows)
{
    startWithWidget(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("xcode"));
    QRect build;
    ASSERT_TRUE(settled([&] {
        build = control(QStringLiteral("build"));
        return !build.isEmpty() && value().endsWith(QStringLiteral("Ready"));
    })) << controlsAnswer().toStdString() << "\n"
        << dock->ask("widget-values", "widget-values").toStdString();

    approach(*session, build.center());
    ASSERT_TRUE(dock->sync());
    session->click(build.center());
    // The simulated build takes a few seconds: the tile shows it under way or,
    // on a slow machine that read it late, its outcome.
    QString shown;
    EXPECT_TRUE(eventually(
        [&] {
            shown = value();
            return shown.contains(QStringLiteral("Building")) || shown.contains(QStringLiteral("Build succeeded"));
        },
        changeTimeoutMs))
        << shown.toStdString() << " after a click at " << build.center().x() << "," << build.center().y();
    // The button acted on its own: the tile's card did not open.
    const QByteArray state = dock->ask("state", "state");
    EXPECT_EQ(answerFields(state).value(QStringLiteral("card")), QStringLiteral("0")) << state.toStdString();
}

// A held action button of the Xcode tile dims and shrinks; let go away from
// it, it stands as it did and nothing was built.
TEST_F(DeveloperTileSession, AHeldXcodeTileButtonSinksAndComesBack)
{
    startWithWidget(QStringLiteral("com.apple.dt.Xcode"), QStringLiteral("xcode"));
    QRect run;
    ASSERT_TRUE(settled([&] {
        run = control(QStringLiteral("run"));
        return !run.isEmpty() && value().endsWith(QStringLiteral("Ready"));
    })) << controlsAnswer().toStdString();
    holdAndLetGoAway(run, run);
}

// A held action button of the Xcode card shrinks and dims; let go away from
// it (so that nothing is built), it stands as it did.
TEST_F(DeveloperTileSession, AHeldXcodeCardButtonSinksAndComesBack)
{
    const QString xcode = QStringLiteral("com.apple.dt.Xcode");
    startWithWidget(xcode, QStringLiteral("xcode"), {QStringLiteral("--show-card"), xcode});
    QRect build;
    const auto shown = [&] {
        const QList<QByteArray> words = dock->ask("widget xcode-action:build", "widget").split(' ');
        build = words.size() >= 6 ? QRect(words[2].toInt(), words[3].toInt(), words[4].toInt(), words[5].toInt()) : QRect();
        return !build.isEmpty();
    };
    ASSERT_TRUE(settled(shown)) << dock->ask("widget xcode-action:build", "widget").toStdString();
    // The left edge of the button: its fill at rest, what lies behind once it shrinks.
    holdAndLetGoAway(build, QRect(build.left() + 1, build.center().y() - 1, 3, 3));
}

TEST_F(DeveloperTileSession, TheProjectsRowUnderThePointerLightsUp)
{
    // Two projects the editor opened, recorded where it keeps its workspaces.
    const QDir home(dock->homeFolder());
    for (const char* name : {"morvick", "website"}) {
        const QString project = home.filePath(QStringLiteral("Projects/") + QLatin1String(name));
        const QString record = home.filePath(QStringLiteral("Library/Application Support/Code/User/workspaceStorage/")
                                             + QLatin1String(name) + QStringLiteral("/workspace.json"));
        ASSERT_TRUE(QDir().mkpath(project) && QDir().mkpath(QFileInfo(record).path()));
        QFile file(record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("folder"), QUrl::fromLocalFile(project).toString()}}).toJson());
    }
    startWithWidget(QStringLiteral("com.microsoft.VSCode"), QStringLiteral("projects"));
    QRect morvick, website;
    const auto rows = [&] {
        for (const QString& name : answerFields(controlsAnswer()).keys()) {
            if (name.endsWith(QLatin1String("/Projects/morvick")))
                morvick = control(name);
            else if (name.endsWith(QLatin1String("/Projects/website")))
                website = control(name);
        }
        return !morvick.isEmpty() && !website.isEmpty();
    };
    ASSERT_TRUE(settled(rows)) << controlsAnswer().toStdString() << "\n"
                               << dock->ask("widget-values", "widget-values").toStdString();
    // The row's name as the dock reports the one under the pointer.
    const auto hovered = [&] {
        return answerFields(controlsAnswer()).value(QStringLiteral("hovered")).section('/', -1);
    };

    approach(*session, morvick.center());
    EXPECT_TRUE(eventually([&] { return hovered() == QLatin1String("morvick"); }, changeTimeoutMs)) << controlsAnswer().toStdString();
    session->movePointer(website.center());
    EXPECT_TRUE(eventually([&] { return hovered() == QLatin1String("website"); }, changeTimeoutMs)) << controlsAnswer().toStdString();
    session->movePointer(QPoint(website.center().x(), 20));
    EXPECT_TRUE(eventually([&] { return hovered().isEmpty(); }, changeTimeoutMs)) << controlsAnswer().toStdString();
}

} // namespace
} // namespace morvick::e2e
