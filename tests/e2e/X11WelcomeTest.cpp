// The first-run window in the running program: walked with the keyboard and
// the pointer, left in the middle, and opened again at the same step by the
// next start; finished, it never opens again.

#include "e2e/X11Harness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

struct X11Welcome : ::testing::Test {
    std::unique_ptr<X11Session> session;
    QTemporaryDir systemData; // in place of the machine's own applications

    void SetUp() override
    {
        if (const std::optional<QString> missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        QString error;
        session = X11Session::start(QSize(1280, 900), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
    }

    static QMap<QString, QString> welcome(SessionProgram& dock) { return answerFields(dock.ask("welcome", "welcome")); }

    // Waits until the window shows `step` and its buttons stand still (the
    // pills settle into their sizes), and answers with them.
    static bool reaches(SessionProgram& dock, int step, QMap<QString, QString>& fields)
    {
        QMap<QString, QString> before;
        return eventually([&] {
            fields = welcome(dock);
            const bool shown = fields.value(QStringLiteral("visible")) == QLatin1String("1")
                               && fields.value(QStringLiteral("step")) == QString::number(step);
            const bool still = fields == before;
            before = fields;
            return shown && still;
        }, changeTimeoutMs);
    }

    static QPoint at(const QMap<QString, QString>& fields, const char* name)
    {
        const QStringList xy = fields.value(QString::fromLatin1(name)).split(u',');
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint(-1, -1);
    }

    void click(SessionProgram& dock, const QMap<QString, QString>& fields, const char* name)
    {
        const QPoint point = at(fields, name);
        ASSERT_GE(point.x(), 0) << name << " is not shown";
        session->click(point);
        ASSERT_TRUE(dock.sync());
    }

    xcb_window_t welcomeWindow(SessionProgram& dock)
    {
        xcb_window_t found = 0;
        eventually([&] {
            for (xcb_window_t window : session->clientsOf(dock.pid()))
                if (session->title(window) == QLatin1String("Welcome to Morvick") && session->isViewable(window))
                    found = window;
            return found != 0;
        }, changeTimeoutMs);
        return found;
    }
};

TEST_F(X11Welcome, WalksTheStepsResumesAfterARestartAndFinishesOnce)
{
    SessionProgram dock(*session);
    dock.useDesktopApplications();
    // This desktop's applications: one calculator and nothing of the machine's own.
    dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), systemData.path());
    ASSERT_TRUE(QDir().mkpath(dock.homeFolder() + QStringLiteral("/data/applications")));
    QFile entry(dock.homeFolder() + QStringLiteral("/data/applications/org.gnome.Calculator.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Calculator\nExec=true\n");
    entry.close();
    // A first start: the onboarding is not completed yet.
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), {}, {{QStringLiteral("onboarding.completed.v1"), false}}));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    ASSERT_TRUE(dock.sync(30000));

    QMap<QString, QString> fields;
    ASSERT_TRUE(reaches(dock, 0, fields)) << dock.output().toStdString();
    const xcb_window_t window = welcomeWindow(dock);
    ASSERT_NE(window, 0u);
    EXPECT_FALSE(fields.contains(QStringLiteral("back"))); // nothing to go back to

    // Return on the window acts as the main button.
    session->activate(window);
    ASSERT_TRUE(eventually([&] { return session->hasKeyboard(window); }, changeTimeoutMs));
    session->pressKey(0xff0d); // Return
    ASSERT_TRUE(reaches(dock, 1, fields));
    // The try-out dock offers the desktop's calculator, its live widget showing.
    EXPECT_EQ(fields.value(QStringLiteral("samples")), QStringLiteral("org.gnome.Calculator"));
    EXPECT_EQ(fields.value(QStringLiteral("preview")), QStringLiteral("calculator"));
    click(dock, fields, "primary");
    ASSERT_TRUE(reaches(dock, 2, fields));
    click(dock, fields, "back");
    ASSERT_TRUE(reaches(dock, 1, fields));
    click(dock, fields, "primary");
    ASSERT_TRUE(reaches(dock, 2, fields));
    click(dock, fields, "primary");
    ASSERT_TRUE(reaches(dock, 3, fields));
    // A pill of an earlier step goes back; the pills of later ones do nothing.
    click(dock, fields, "pill4");
    ASSERT_TRUE(reaches(dock, 3, fields));
    click(dock, fields, "pill2");
    ASSERT_TRUE(reaches(dock, 2, fields));

    // Quit in the middle: the next start opens at the same step.
    ASSERT_TRUE(dock.quit());
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    ASSERT_TRUE(dock.sync(30000));
    ASSERT_TRUE(reaches(dock, 2, fields)) << dock.output().toStdString();
    click(dock, fields, "primary");
    ASSERT_TRUE(reaches(dock, 3, fields));
    click(dock, fields, "primary");
    ASSERT_TRUE(reaches(dock, 4, fields));
    EXPECT_FALSE(fields.contains(QStringLiteral("later"))); // the last step has only the way forward
    click(dock, fields, "primary"); // "Start using Morvick"
    EXPECT_TRUE(eventually([&] {
        const QMap<QString, QString> now = welcome(dock);
        return now.isEmpty() || now.contains(QStringLiteral("none")) || now.value(QStringLiteral("visible")) == "0";
    }, changeTimeoutMs));

    // Finished: the next start opens no onboarding.
    ASSERT_TRUE(dock.quit());
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));
    ASSERT_TRUE(dock.sync(30000));
    EXPECT_TRUE(dock.ask("welcome", "welcome").startsWith("welcome none"));
    EXPECT_TRUE(dock.quit());
}

} // namespace
