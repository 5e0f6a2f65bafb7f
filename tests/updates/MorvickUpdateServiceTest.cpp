/*
 * Drives the update service from both ends in simulated surroundings. Calls on the user driver
 * play the updater: they set the model's phase, texts and buttons and bring up a fake panel. The
 * model's actions and the panel's close request play the user and lead to the reply or handle the
 * driver was given. The desktop gate lies across both paths: while it is suspended, checks and
 * answers are held back. The last test uses the model alone.
 */
#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/sim/SimProgramInstallation.h"
#include "system/session/DesktopActivityGate.h"
#include "updates/MorvickUpdateService.h"

#include <cmath>
#include <limits>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using Phase = MorvickUpdateModel::Phase;

// 32 bytes make 44 Base64 characters, and so do the 31 and 33 bytes tried below, so the decoded
// length has to be checked, not the text length.
const QString key32 = QString::fromLatin1(QByteArray(32, 'k').toBase64());

// Plain http passes in one case, a loopback address with the test switch on; the switch alone does
// not admit another http host. A user name in the address, an empty host or a line break inside
// the key is refused as well.
TEST(MorvickUpdateService, OnlyAnHttpsFeedAndA32ByteKeyAreAValidConfiguration)
{
    const struct {
        QString feed;
        QString key;
        bool testSwitch;
        bool valid;
    } cases[] = {
        {"https://updates.example.org/feed.xml", key32, false, true},
        {"http://updates.example.org/feed.xml", key32, false, false},
        {"http://127.0.0.1:4000/feed.json", key32, false, false},
        {"http://127.0.0.1:4000/feed.json", key32, true, true},
        {"http://updates.example.org/feed.xml", key32, true, false},
        {"https://user@updates.example.org/feed.xml", key32, false, false},
        {"https:///feed.xml", key32, false, false},
        {"https://updates.example.org/feed.xml", QString::fromLatin1(QByteArray(31, 'k').toBase64()), false, false},
        {"https://updates.example.org/feed.xml", QString::fromLatin1(QByteArray(33, 'k').toBase64()), false, false},
        {"https://updates.example.org/feed.xml", key32.left(20) + "\n" + key32.mid(20), false, false},
        {"", "", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bool(MorvickUpdateService::validateConfiguration({c.feed, c.key, c.testSwitch})), c.valid)
            << c.feed.toStdString();
}

class FakePanel final : public UpdatePanel {
public:
    void present(bool activate) override
    {
        // Overwritten at each showing and left alone by hiding, so tests can tell a quiet showing
        // from one that takes focus.
        activated = activate;
        visible = true;
    }
    void orderOut() override { visible = false; }
    bool isVisible() const override { return visible; }
    bool activated = false;
    bool visible = false;
};

struct ServiceRig {
    explicit ServiceRig(bool locked = false, MorvickUpdateService::Configuration configuration = {})
        : gate(locked)
        , service({platform.defaults().standard(), gate, configuration,
                   [this](MorvickUpdateModel&) {
                       // The service owns the panel and the rig keeps a bare pointer to look at
                       // it. The pointer stays null until the service asks for a panel, which is
                       // how tests see that none was made.
                       auto made = std::make_unique<FakePanel>();
                       panel = made.get();
                       return made;
                   },
                   installation, scheduler, QStringLiteral("1.0"), [this](const QUrl& url) { opened.append(url); },
                   {}, {}})
    {
    }
    UpdateUserDriver& driver() { return service.userDriver(); }
    MorvickUpdateModel& model() { return service.model(); }
    void found(UpdateReply reply, bool userInitiated = true, UpdateItem item = {})
    {
        // An empty version means the caller passed no item of its own. A test with its own item
        // must set the version, or its archive, description and notes address are overwritten
        // here.
        if (item.displayVersion.isEmpty()) {
            item.displayVersion = "1.2";
            item.archiveURL = QUrl("https://example.org/a.tar.gz");
            item.description = "Better.\n# Fixes\n- One";
            item.releaseNotesURL = QUrl("http://example.org/notes"); // never kept: not https
        }
        driver().showUpdateFound(item, {UpdateStage::NotDownloaded, userInitiated}, std::move(reply));
    }

    SimPlatform platform;
    DesktopActivityGate gate;
    ManualScheduler scheduler;
    SimProgramInstallation installation;
    FakePanel* panel = nullptr;
    QList<QUrl> opened;
    // Declared last so that the members it takes by reference exist before it and outlive it, and
    // so that the null initialiser of panel has run before the factory can store a pointer there.
    MorvickUpdateService service;
};

TEST(MorvickUpdateService, ChecksFollowTheDesktopAndTheAutomaticSwitch)
{
    ServiceRig rig(true);
    MorvickUpdateService& service = rig.service;
    service.checkForUpdates(); // locked: nothing, not even a panel
    service.start();
    EXPECT_FALSE(service.started());
    EXPECT_FALSE(rig.panel);

    rig.gate.setSuspended(false);
    EXPECT_TRUE(service.automaticChecksEnabled());
    service.setAutomaticChecksEnabled(false);
    EXPECT_FALSE(service.automaticChecksEnabled());
    service.checkInBackground();
    EXPECT_FALSE(service.started());
    service.setAutomaticChecksEnabled(true);
    service.checkInBackground();
    // The service counts as started even with the rig's empty configuration; the error waits until
    // the user asks for a check.
    EXPECT_TRUE(service.started());
    EXPECT_FALSE(rig.panel); // a scheduled check never shows the start-up error

    service.checkForUpdates();
    ASSERT_TRUE(rig.panel);
    EXPECT_TRUE(rig.panel->visible);
    EXPECT_TRUE(rig.panel->activated);
    EXPECT_EQ(rig.model().phase(), Phase::Failure);
    EXPECT_EQ(rig.model().detail(), QStringLiteral("Updates are not configured for this build."));

    // Hidden while locked, back afterwards; a panel the user dismissed stays away.
    rig.gate.setSuspended(true);
    service.setDesktopInactive(true);
    EXPECT_FALSE(rig.panel->visible);
    rig.gate.setSuspended(false);
    service.setDesktopInactive(false);
    EXPECT_TRUE(rig.panel->visible);
    // This was true after the user's check, so false shows that the panel came back through a new
    // showing, without taking focus.
    EXPECT_FALSE(rig.panel->activated);
    rig.panel->closeRequested();
    service.setDesktopInactive(true);
    service.setDesktopInactive(false);
    EXPECT_FALSE(rig.panel->visible);
}

TEST(MorvickUpdateService, AnUpdateFoundIsShownAndAnsweredOnce)
{
    ServiceRig rig;
    QList<UpdateChoice> first;
    QList<UpdateChoice> second;
    rig.found([&](UpdateChoice choice) { first.append(choice); }, false);
    ASSERT_TRUE(rig.panel);
    EXPECT_TRUE(rig.panel->visible);
    EXPECT_FALSE(rig.panel->activated); // found by a scheduled check: no focus taken
    EXPECT_EQ(rig.model().phase(), Phase::Available);
    EXPECT_EQ(rig.model().version(), QString("1.0 \u2192 1.2"));
    EXPECT_EQ(rig.model().primaryTitle(), "Download Update");
    EXPECT_EQ(rig.model().releaseNotes().summary, "Better.");
    EXPECT_EQ(rig.model().notesURL(), std::nullopt);
    // Downloaded notes replace the item's own, unless they are not UTF-8.
    rig.driver().showReleaseNotes("<h2>Fixes</h2><li>Two</li>");
    EXPECT_EQ(rig.model().releaseNotes().sections.value(0).items, QStringList({"Two"}));
    EXPECT_EQ(rig.model().notes(), "Fixes\nTwo");
    rig.driver().showReleaseNotes("\xff\xfe broken");
    EXPECT_EQ(rig.model().notes(), "Fixes\nTwo");

    // A new question answers the one still open before it takes its place.
    rig.found([&](UpdateChoice choice) { second.append(choice); });
    EXPECT_EQ(first, QList<UpdateChoice>({UpdateChoice::Dismiss}));
    EXPECT_TRUE(rig.panel->activated);

    // Nothing is answered while the desktop is inactive.
    rig.gate.setSuspended(true);
    rig.model().runPrimaryAction();
    rig.model().runCloseAction();
    EXPECT_TRUE(second.isEmpty());
    // The refused close must not count as a dismissal, or the panel would stay away with its
    // question still open.
    EXPECT_TRUE(rig.service.wantsPresentation());
    rig.gate.setSuspended(false);

    // Closing the panel of an update found dismisses it, once.
    rig.panel->closeRequested();
    // The close has used up the reply, so this press finds nothing to answer; otherwise the list
    // below would hold two choices.
    rig.model().runPrimaryAction();
    EXPECT_EQ(second, QList<UpdateChoice>({UpdateChoice::Dismiss}));
    EXPECT_FALSE(rig.panel->visible);
    EXPECT_EQ(first.size(), 1);
}

TEST(MorvickUpdateService, AnnouncedUpdatesOpenTheirPageAndDismiss)
{
    ServiceRig rig;
    QList<UpdateChoice> answers;
    UpdateItem item;
    // With a version set, the rig leaves this item as it is: a page but no archive. The button
    // therefore leads to the page, and the question ends in Dismiss rather than Install.
    item.displayVersion = "2.0";
    item.informationURL = QUrl("https://example.org/2.0");
    rig.found([&](UpdateChoice choice) { answers.append(choice); }, true, item);
    EXPECT_EQ(rig.model().primaryTitle(), "View update");
    rig.model().runPrimaryAction();
    EXPECT_EQ(rig.opened, QList<QUrl>({QUrl("https://example.org/2.0")}));
    EXPECT_EQ(answers, QList<UpdateChoice>({UpdateChoice::Dismiss}));
}

TEST(MorvickUpdateService, EachStageOffersItsButtonsAndHandles)
{
    // One rig passes through the stages in turn, so each block starts from what the one before
    // left, including a hidden panel.
    ServiceRig rig;
    int cancels = 0;
    rig.driver().showDownloadStarted([&] { ++cancels; });
    EXPECT_EQ(rig.model().phase(), Phase::Downloading);
    rig.driver().showDownloadReceived(10); // no length announced yet
    EXPECT_EQ(rig.model().progress(), std::nullopt);
    // The 10 bytes already counted are kept: 10 of 40 gives 0.25, and the 100 added next make 110
    // of 40, held at 1.0.
    rig.driver().showDownloadExpectedLength(40);
    EXPECT_EQ(rig.model().progress(), std::optional(0.25));
    rig.driver().showDownloadReceived(100);
    EXPECT_EQ(rig.model().progress(), std::optional(1.0));
    rig.model().runSecondaryAction();
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(rig.panel->visible);

    // Extracting: closing only hides; the progress stays within 0…1.
    rig.driver().showExtractionStarted();
    EXPECT_TRUE(rig.panel->visible);
    // Fractions outside the range are pulled to the nearer end. NaN compares false with both
    // limits, so it is expected to show as no progress at all.
    for (auto [fraction, shown] : {std::pair{-0.5, std::optional(0.0)}, {0.4, std::optional(0.4)},
                                   {7.0, std::optional(1.0)}, {std::nan(""), std::optional<double>()}}) {
        rig.driver().showExtractionProgress(fraction);
        EXPECT_EQ(rig.model().progress(), shown);
    }
    rig.panel->closeRequested();
    EXPECT_FALSE(rig.panel->visible);
    EXPECT_EQ(rig.model().phase(), Phase::Extracting);

    // Ready; then a restart that failed offers to retry.
    QList<UpdateChoice> answers;
    rig.driver().showReadyToInstall([&](UpdateChoice choice) { answers.append(choice); });
    EXPECT_EQ(rig.model().detail(), "Restart Morvick to finish installing the update.");
    rig.model().runPrimaryAction();
    EXPECT_EQ(answers, QList<UpdateChoice>({UpdateChoice::Install}));
    int retries = 0;
    // An empty title means no primary button while the restart is under way. The count of 1
    // further down shows that neither call runs its handle by itself, just the press on the retry
    // button.
    rig.driver().showInstalling(true, [&] { ++retries; });
    EXPECT_TRUE(rig.model().primaryTitle().isEmpty());
    rig.driver().showInstalling(false, [&] { ++retries; });
    EXPECT_EQ(rig.model().primaryTitle(), "Retry Restart");
    rig.model().runPrimaryAction();
    EXPECT_EQ(retries, 1);
    int acknowledged = 0;
    rig.driver().showInstalledAndRelaunched(true, [&] { ++acknowledged; });
    EXPECT_EQ(acknowledged, 1);
    EXPECT_FALSE(rig.panel->visible);

    // The updater's own dismissal answers the open question and runs no other handle.
    int others = 0;
    // The question that follows takes the place of this notice, whose handle must run neither then
    // nor at the dismissal.
    rig.driver().showUpdateNotFound(Error{"MorvickUpdates", 2, "Up to date"}, "Newest", [&] { ++others; });
    EXPECT_EQ(rig.model().detail(), "Up to date\nNewest");
    // Drops the Install left from the ready stage, so the list holds the new question's answer
    // alone.
    answers.clear();
    rig.found([&](UpdateChoice choice) { answers.append(choice); });
    rig.driver().dismissInstallation();
    EXPECT_EQ(answers, QList<UpdateChoice>({UpdateChoice::Dismiss}));
    EXPECT_EQ(others, 0);
    EXPECT_FALSE(rig.panel->visible);
}


TEST(MorvickUpdateModel, EqualWritesWakeNobodyAndOnlyWebAddressesAreKept)
{
    MorvickUpdateModel model;
    int notices = 0;
    QObject::connect(&model, &MorvickUpdateModel::changed, [&] { ++notices; });
    int runs = 0;
    model.present({Phase::Checking, {}, std::nullopt, {}, "Cancel", nullptr, [&] { ++runs; }, nullptr});
    EXPECT_EQ(notices, 1);
    // Actions are left out of the comparison, yet the new ones must be stored: the press below
    // gives 10, where the old handle would give 1.
    model.present({Phase::Checking, {}, std::nullopt, {}, "Cancel", nullptr, [&] { runs += 10; }, nullptr});
    EXPECT_EQ(notices, 1); // the same presentation: only its actions were replaced
    model.runSecondaryAction();
    EXPECT_EQ(runs, 10);
    model.runPrimaryAction(); // none: nothing happens

    // Refused in turn for plain http, for an empty host and for a scheme that is not a web one.
    for (const char* address : {"http://example.org/notes", "https:///notes", "file:///etc/passwd"}) {
        model.setNotesURL(QUrl(address));
        EXPECT_EQ(model.notesURL(), std::nullopt) << address;
    }
    model.setNotesURL(QUrl("https://example.org/notes"));
    EXPECT_EQ(model.notesURL(), std::optional(QUrl("https://example.org/notes")));

    // The received count saturates instead of wrapping.
    model.setExpectedBytes(10);
    // The maximum less 1, plus 5, would wrap round to 3, and progress against the expected 10
    // bytes would then drop to 0.3.
    model.addReceivedBytes(std::numeric_limits<quint64>::max() - 1);
    model.addReceivedBytes(5);
    EXPECT_EQ(model.receivedBytes(), std::numeric_limits<quint64>::max());
    model.updateDownloadProgress();
    EXPECT_EQ(model.progress(), std::optional(1.0));
    EXPECT_EQ(MorvickUpdateModel::title(Phase::Failure), "Unable to update Morvick");
}

} // namespace
} // namespace morvick
