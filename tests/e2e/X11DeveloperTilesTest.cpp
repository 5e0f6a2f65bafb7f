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

// The key=value words of one answer line.
QMap<QString, QByteArray> xcodeAnswerWords(const QByteArray& answer)
{
    QMap<QString, QByteArray> words;
    for (const QByteArray& word : answer.split(' ')) {
        const qsizetype equals = word.indexOf('=');
        if (equals > 0)
            words.insert(QString::fromUtf8(word.left(equals)), word.mid(equals + 1));
    }
    return words;
}

// What the tile of `key` tells assistive technology, empty when it is not shown.
QString xcodeTileValue(SessionProgram& dock, const QString& key)
{
    return QUrl::fromPercentEncoding(xcodeAnswerWords(dock.ask("widget-values", "widget-values")).value(key));
}

// Where the tile's control `name` lies on the screen, empty when it is not shown.
QRect xcodeTileControl(SessionProgram& dock, const QString& key, const QString& name)
{
    const QByteArray rect = xcodeAnswerWords(dock.ask("widget-controls " + key.toUtf8(), "widget-controls")).value(name);
    const QList<QByteArray> parts = rect.split(',');
    if (parts.size() != 4)
        return {};
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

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
            before = std::exchange(build, xcodeTileControl(dock, key, QStringLiteral("build")));
            return !build.isEmpty() && build == before && xcodeTileValue(dock, key).endsWith(QStringLiteral("Ready"));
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
            value = xcodeTileValue(dock, key);
            return value.contains(QStringLiteral("Building")) || value.contains(QStringLiteral("Build succeeded"));
        },
        changeTimeoutMs))
        << value.toStdString() << " after a click at " << build.center().x() << "," << build.center().y();
    // The button acted on its own: the tile's card did not open.
    const QByteArray state = dock.ask("state", "state");
    EXPECT_EQ(xcodeAnswerWords(state).value(QStringLiteral("card")), "0") << state.toStdString();
}

} // namespace
} // namespace morvick::e2e
