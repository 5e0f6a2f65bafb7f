// The Xcode tile on the simulated desktop, driven through a real X server:
// a click on its Build button starts a build in Xcode, and the tile follows it.

#include "X11Harness.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

constexpr int xcodeTileStartTimeoutMs = 30000;

TEST(X11XcodeTile, ItsBuildButtonBuildsInXcodeAndTheTileFollows)
{
    if (const std::optional<QString> missing = X11Session::unavailable())
        GTEST_SKIP() << missing->toStdString();
    QString error;
    std::unique_ptr<X11Session> session = X11Session::start(QSize(1280, 800), {}, &error);
    ASSERT_TRUE(session) << error.toStdString();

    SessionProgram dock(*session);
    const QString xcode = QStringLiteral("com.apple.dt.Xcode");
    const QJsonObject configurations{{xcode, QJsonObject{{QStringLiteral("widget"), QStringLiteral("xcode")}}}};
    const QVariantMap preferences{{"onboarding.automaticDockImportCompleted", true},
                                  {"onboarding.folderImportCompleted", true},
                                  {"dock.itemConfigurations", QJsonDocument(configurations).toJson(QJsonDocument::Compact)}};
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), R"({"magnification":false})", preferences));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));

    const QString key = QStringLiteral("app:") + xcode;
    QRect build, before;
    // Once the dock has slid in and Xcode answered, the button stands still.
    ASSERT_TRUE(eventually(
        [&] {
            eventually([] { return false; }, 150);
            before = std::exchange(build, widgetTileControl(dock, key, QStringLiteral("build")));
            return !build.isEmpty() && build == before && widgetTileValue(dock, key).endsWith(QStringLiteral("Ready"));
        },
        xcodeTileStartTimeoutMs)) << dock.ask("widget-controls " + key.toUtf8(), "widget-controls").toStdString() << "\n"
                                  << dock.ask("widget-values", "widget-values").toStdString();
    session->roundTrip();
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());

    approach(*session, build.center());
    ASSERT_TRUE(dock.sync());
    session->click(build.center());
    // The simulated build takes a few seconds: the tile shows it under way or,
    // on a slow machine that read it late, its outcome.
    QString value;
    EXPECT_TRUE(eventually(
        [&] {
            value = widgetTileValue(dock, key);
            return value.contains(QStringLiteral("Building")) || value.contains(QStringLiteral("Build succeeded"));
        },
        changeTimeoutMs))
        << value.toStdString() << " after a click at " << build.center().x() << "," << build.center().y();
    // The button acted on its own: the tile's card did not open.
    const QByteArray state = dock.ask("state", "state");
    EXPECT_EQ(answerFields(state).value(QStringLiteral("card")), QStringLiteral("0")) << state.toStdString();
}

} // namespace
} // namespace morvick::e2e
