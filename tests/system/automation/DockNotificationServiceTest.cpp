/*
 * Checks how badge labels are read from a simulated Dock, an application whose list holds one
 * accessibility item per tile. Tests change the items, call poll() and compare the map from
 * application path to label. They cover the rules for trimming, cutting and hiding labels, what an
 * incomplete reading may change, and when no reading takes place at all.
 */
#include "AutomationFixture.h"

#include "model/DockApplication.h"
#include "platform/sim/SimWorkspace.h"
#include "system/workspace/DockNotificationService.h"

using namespace morvick;

namespace {

class DockNotificationServiceTest : public test::AutomationFixture {
protected:
    void SetUp() override
    {
        // The accessibility tree is tied to the process number of the launched Dock, so the launch
        // has to come first.
        dockPid = install(QStringLiteral("com.apple.dock"), QStringLiteral("Dock"));
        const AXElement app = axWorld.addApplication(dockPid, QStringLiteral("Dock"));
        list = axWorld.add(app, QStringLiteral("AXList"));
    }
    // Without a label the status attribute is not set at all, which is different from setting a
    // blank one.
    AXElement addItem(const QString& path, std::optional<AXValue> label = std::nullopt)
    {
        const AXElement item = axWorld.add(list, QStringLiteral("AXDockItem"));
        axWorld.set(item, QStringLiteral("AXURL"), QUrl::fromLocalFile(path));
        if (label)
            axWorld.set(item, QStringLiteral("AXStatusLabel"), *label);
        return item;
    }
    // Reads once on demand, so these tests do not depend on the polling timer.
    QHash<QString, QString> poll()
    {
        service.refresh();
        return service.labels();
    }

    int dockPid = 0;
    AXElement list;
    DockNotificationService service {platform.workspace(), ax, gate, scheduler()};
};

const QString mail = QStringLiteral("/Applications/Mail.app");
const QString slack = QStringLiteral("/Applications/Slack.app");
const QString notes = QStringLiteral("/Applications/Notes.app");

} // namespace

TEST_F(DockNotificationServiceTest, LabelsFollowTheDockAppearingChangingAndGoing)
{
    // The label " 12 " is trimmed to "12", the number 3 is read as "3", and a "0" counts as no
    // badge, so Slack is absent from the first result.
    const AXElement mailItem = addItem(mail, AXValue(QStringLiteral(" 12 ")));
    const AXElement slackItem = addItem(slack, AXValue(QStringLiteral("0")));
    const AXElement notesItem = addItem(notes, AXValue(3));
    addItem(QStringLiteral("/Users/me/Downloads"), AXValue(QStringLiteral("9"))); // a folder never carries a badge

    EXPECT_EQ(poll(), (QHash<QString, QString> {{mail, QStringLiteral("12")}, {notes, QStringLiteral("3")}}));
    DockApplication application;
    application.url = QUrl::fromLocalFile(mail);
    EXPECT_EQ(service.badgeLabel(application), QStringLiteral("12"));

    // Changing labels are read from the cached item list.
    axWorld.set(slackItem, QStringLiteral("AXStatusLabel"), QStringLiteral("a very long label indeed"));
    axWorld.set(mailItem, QStringLiteral("AXStatusLabel"), QStringLiteral("   "));
    EXPECT_EQ(poll(), (QHash<QString, QString> {{slack, QStringLiteral("a very long ")}, {notes, QStringLiteral("3")}}));

    // An application that leaves the Dock loses its badge at the next complete reading.
    axWorld.remove(notesItem);
    EXPECT_EQ(poll(), (QHash<QString, QString> {{slack, QStringLiteral("a very long ")}}));

    // An incomplete reading updates what it saw and removes nothing else.
    addItem(notes, AXValue(QStringLiteral("5")));
    axWorld.remove(slackItem);
    const AXElement slow = addItem(QStringLiteral("/Applications/Slow.app"));
    axWorld.setDelay(slow, 10.0); // the Dock does not answer for this one
    // Passes the simulated delay on to the manual clock, so the ten seconds count as spent without
    // any real waiting.
    axWorld.setTimeSink([this](double seconds) { scheduler().manualClock().advance(seconds); });
    const auto labels = poll();
    EXPECT_EQ(labels.value(notes), QStringLiteral("5"));
    EXPECT_EQ(labels.value(slack), QStringLiteral("a very long "));
}

TEST_F(DockNotificationServiceTest, LabelsApplicationsAskForFollowTheMirrorsRules)
{
    // These badges come from the workspace and not from Dock items, and they show up without a
    // refresh(). The same rules apply: fifteen nines are cut to twelve, "0" is hidden and " 4 " is
    // trimmed.
    auto& workspace = dynamic_cast<SimWorkspace&>(platform.workspace());
    workspace.setApplicationBadges({{mail, QStringLiteral("999999999999999")},
                                    {slack, QStringLiteral("0")},
                                    {notes, QStringLiteral(" 4 ")}});
    EXPECT_EQ(service.labels(), (QHash<QString, QString> {{mail, QStringLiteral("999999999999")},
                                                          {notes, QStringLiteral("4")}}));
}

TEST_F(DockNotificationServiceTest, NumbersReadAsTheirOwnTextAndFolderURLsFindTheirBundle)
{
    struct Case {
        AXValue label;
        QString shown; // empty: no badge
    };
    // Whole numbers are written without a decimal point or exponent, and the cut applies to the
    // finished text. Zero hides the badge, but a negative number is shown.
    const Case cases[] = {
        { AXValue(1234567.0), QStringLiteral("1234567") }, { AXValue(12.0), QStringLiteral("12") },
        { AXValue(2.5), QStringLiteral("2.5") }, { AXValue(0.0), QString() },
        { AXValue(-3.0), QStringLiteral("-3") },
        { AXValue(123456789012345.0), QStringLiteral("123456789012") }, // whole, then cut to 12
    };
    for (const Case& c : cases) {
        // The position in the table makes each path unique, and the second loop rebuilds the same
        // path without the slash to look up the label.
        const QString path = QStringLiteral("/Applications/App %1.app").arg(&c - cases);
        // The Dock hands out bundle URLs as folders, ending in "/".
        const AXElement item = axWorld.add(list, QStringLiteral("AXDockItem"));
        axWorld.set(item, QStringLiteral("AXURL"), QUrl::fromLocalFile(path + QLatin1Char('/')));
        axWorld.set(item, QStringLiteral("AXStatusLabel"), c.label);
    }
    const auto labels = poll();
    for (const Case& c : cases) {
        const QString path = QStringLiteral("/Applications/App %1.app").arg(&c - cases);
        EXPECT_EQ(labels.value(path), c.shown) << path.toStdString();
    }
    // Six cases give five entries. value() returns an empty text for a missing key as well, so
    // only the size proves that zero leaves no entry.
    EXPECT_EQ(labels.size(), 5);
}

TEST_F(DockNotificationServiceTest, NothingIsReadWhileInactiveOrUntrusted)
{
    addItem(mail, AXValue(QStringLiteral("1")));
    ASSERT_EQ(poll().size(), 1);

    gate.setSuspended(true);
    // The count is taken while suspended and must not change, so poll() makes no accessibility
    // call at all. The Slack item added in between stays unseen.
    const int calls = axWorld.callCount();
    addItem(slack, AXValue(QStringLiteral("2")));
    EXPECT_EQ(poll().size(), 1);
    EXPECT_EQ(axWorld.callCount(), calls);

    gate.setSuspended(false);
    axWorld.setTrusted(false);
    EXPECT_EQ(poll().size(), 1); // no reading: the labels keep their last value

    axWorld.setTrusted(true);
    // start() reads at once, without the clock moving, and so picks up the Slack item. stop() ends
    // the polling but keeps the labels.
    service.start();
    EXPECT_EQ(service.labels().size(), 2);
    service.stop();
    EXPECT_FALSE(service.isPolling());
    EXPECT_EQ(service.labels().size(), 2);
}
