/*
 * Runs the mail service and its card against a simulated desktop whose scripting is answered by
 * SimMail. A refresh walks the mailboxes and fills the message list, picking a message loads its
 * text, and the card follows the service through its change signal. The fixture tests read results
 * straight after most calls, while the worker test puts the reader on a thread of its own and has
 * to wait for them. Mail must be launched in the simulation before a refresh can connect. Another
 * mail application gets only a compose form, whose draft is kept in the item's note.
 */
#include "integrations/mail/MailService.h"

#include "dock/model/DockStoreTestWorld.h"
#include "integrations/mail/ui/EmailCard.h"
#include "integrations/mail/ui/MailTile.h"
#include "platform/sim/SimScriptWorld.h"
#include "platform/sim/apps/SimMail.h"
#include "support/TestSupport.h"
#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockCardLimitedLabel.h"
#include "widgets/framework/ui/DockCardProgress.h"

#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>

namespace morvick::mail_desktop_test {

// Mail is installed and pinned but not launched, so each test decides when it starts running. The
// scripting answers are in place before a store exists.
struct MailOnSimulatedDesktop : ::testing::Test {
    test::DockStoreTestWorld world;
    SimMail mail;
    QUrl mailApp;

    MailOnSimulatedDesktop()
    {
        mail.setAccounts(SimMail::sampleAccounts());
        mail.install(world.desktop.scripting());
        mailApp = world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"));
        world.pin({mailApp});
    }
    // The store is made on first use and then reused, so a test can still change the desktop or
    // the pins before its first call to store(), service() or application().
    DockStore& store() { return world.store ? *world.store : world.makeStore(); }
    MailService& service() { return store().mail(); }
    DockApplication application(const QString& bundleIdentifier)
    {
        for (const DockApplication& candidate : store().applications())
            if (candidate.bundleIdentifier == bundleIdentifier)
                return candidate;
        // An unknown bundle identifier gives a default item, which a caller can tell by its empty
        // id.
        return {};
    }
};

TEST_F(MailOnSimulatedDesktop, RefreshNeedsMailRunningThenListsInboxesAndMessages)
{
    EXPECT_EQ(service().mode(), QStringLiteral("inbox"));
    service().refresh(false);
    EXPECT_EQ(service().error(), MailService::notRunningMessage());
    EXPECT_FALSE(service().connected());

    world.desktop.launch(QStringLiteral("com.apple.mail"));
    service().refresh(false);
    EXPECT_TRUE(service().connected());
    EXPECT_FALSE(service().error());
    ASSERT_EQ(service().mailboxes().size(), 2);
    EXPECT_EQ(service().mailboxes()[1].path, (QStringList{QStringLiteral("Archive"), QStringLiteral("Inbox")}));
    // Nothing has been selected by hand yet, so this is the service's own choice, and the next
    // check shows that it is written to the defaults as well.
    EXPECT_EQ(service().selectedMailboxID(), service().mailboxes()[0].id()) << "INBOX is a preferred name";
    EXPECT_EQ(store().standardDefaults().stringValue(QString::fromLatin1(MailService::mailboxKey)), service().mailboxes()[0].id());
    ASSERT_EQ(service().messages().size(), 2);
    EXPECT_EQ(MailTile::featuredMessage(service().messages(), 4)->subject, QStringLiteral("Quarterly figures"));
    EXPECT_FALSE(service().busy());

    // Choosing a mailbox replaces the message list without another refresh: two messages before,
    // one after.
    service().selectMailbox(service().mailboxes()[1].id());
    ASSERT_EQ(service().messages().size(), 1);
    EXPECT_EQ(service().messages()[0].id, 201);
}

// The error belongs to the walk over the mailboxes, not to the loading of one list. Choosing a
// mailbox can therefore succeed and show its message while the old error stays; the next good walk
// clears it.
TEST_F(MailOnSimulatedDesktop, AFailedWalkKeepsItsMessageUntilAWalkSucceeds)
{
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    service().refresh(false);
    ASSERT_FALSE(service().error());
    world.desktop.scripting().fail(QStringLiteral("com.apple.mail"), std::nullopt, std::nullopt);
    service().refresh(false);
    EXPECT_EQ(service().error(), QCoreApplication::translate("Mail", "Mail is unavailable."));
    world.desktop.scripting().clearFailure(QStringLiteral("com.apple.mail"));
    service().selectMailbox(service().mailboxes()[1].id());
    EXPECT_EQ(service().messages().size(), 1) << "the list loaded";
    EXPECT_TRUE(service().error()) << "but the walk has not succeeded since";
    service().refresh(false);
    EXPECT_FALSE(service().error());
}

TEST_F(MailOnSimulatedDesktop, TheCardListsOpensAMessageAndHandsAReplyToMail)
{
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    // Building the card does not connect it. Showing it does, without an explicit refresh from the
    // test.
    EmailCard card(application(QStringLiteral("com.apple.mail")), store(), nullptr);
    EXPECT_EQ(card.view(), EmailCard::View::notConnected);
    card.show();
    EXPECT_EQ(card.view(), EmailCard::View::list);
    ASSERT_EQ(card.messageRows().size(), 2);
    card.messageRows().first()->click();
    EXPECT_EQ(card.view(), EmailCard::View::message);
    EXPECT_EQ(service().content(), QStringLiteral("The figures are attached.\nAna"));

    // Counts how often the store announces that control is about to pass to an outside
    // application; one reply must announce it once.
    int hooks = 0;
    store().willActivateExternalItem = [&hooks] { ++hooks; };
    card.press(QStringLiteral("replyInMail"));
    ASSERT_EQ(mail.opened().size(), 1);
    EXPECT_EQ(mail.opened().first().messageID, 101);
    EXPECT_TRUE(mail.opened().first().reply);
    EXPECT_EQ(hooks, 1);

    card.press(QStringLiteral("back"));
    EXPECT_EQ(card.view(), EmailCard::View::list);
    EXPECT_TRUE(service().content().isEmpty());
    // Going back has dropped the selection, so this call has no message to open and the count
    // stays at the one reply.
    service().openSelectedMessage(false);
    EXPECT_EQ(mail.opened().size(), 1) << "nothing is sent without a selected message";
}

// Busy starts only once the permission is there, and the card shows a small
// indicator exactly while the service is busy; rows show the subject over
// the sender, the unread ones marked.
TEST_F(MailOnSimulatedDesktop, TheCardShowsWorkWhileBusyAndLaysOutItsRows)
{
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    EmailCard card(application(QStringLiteral("com.apple.mail")), store(), nullptr);
    QList<std::pair<bool, bool>> seen; // busy, indicator shown
    // Each view has its own indicator, so the name is looked up from the view showing at that
    // moment. Qt calls slots in the order they were connected, so whatever the card connected
    // while being built runs before this sample is taken. isHidden() reads the widget's own flag
    // and does not depend on whether its parents are visible.
    QObject::connect(&service(), &Observable::changed, &card, [&] {
        const char* name = card.view() == EmailCard::View::notConnected ? "connectBusy"
            : card.view() == EmailCard::View::list                      ? "listBusy"
                                                                        : "messageBusy";
        seen.append({service().busy(), !card.findChild<DockCardProgress*>(QLatin1String(name))->isHidden()});
    });
    card.show();
    ASSERT_TRUE(test::waitUntil([&] { return card.view() == EmailCard::View::list && !service().busy(); }, 20000));
    card.messageRows().first()->click();
    ASSERT_TRUE(test::waitUntil([&] { return !service().busy(); }, 20000));
    // Without this check the loop below would also pass if the service had never been busy.
    EXPECT_TRUE(std::ranges::any_of(seen, [](const auto& state) { return state.first; }));
    for (const auto& [busy, shown] : seen)
        EXPECT_EQ(busy, shown);

    card.press(QStringLiteral("back"));
    const QList<QAbstractButton*> rows = card.messageRows();
    ASSERT_EQ(rows.size(), 2);
    for (QAbstractButton* row : rows) {
        const auto* subject = row->findChild<DockCardLimitedLabel*>(QStringLiteral("messageSubject"));
        const auto* sender = row->findChild<QLabel*>(QStringLiteral("messageSender"));
        ASSERT_TRUE(subject && sender);
        EXPECT_EQ(subject->maximumLines(), 2);
        EXPECT_LT(sender->font().pointSizeF(), subject->font().pointSizeF());
        // Comparing the two conditions checks both directions: an unread row must be demi-bold,
        // and a read row must not be.
        EXPECT_EQ(subject->font().weight() == QFont::DemiBold, row->accessibleDescription() == EmailCard::tr("Unread"));
    }

    seen.clear();
    // The refusal is armed for one request. Clearing the samples first keeps the earlier busy
    // states out of the last loop, and the check that some arrived keeps that loop from passing on
    // an empty list.
    world.desktop.faults().arm(QStringLiteral("automation.consent"), SimFault::refuse({}, 1));
    service().refresh(true);
    ASSERT_TRUE(test::waitUntil([&] { return !service().connected(); }, 20000));
    EXPECT_FALSE(seen.isEmpty());
    for (const auto& [busy, shown] : seen)
        EXPECT_FALSE(busy) << "a refused permission never makes the service busy";
}

TEST_F(MailOnSimulatedDesktop, ComposeKeepsItsDraftHandsItOverAndLeavesForeignNotesAlone)
{
    SimInstalledApplication thunderbird;
    thunderbird.bundleIdentifier = QStringLiteral("org.mozilla.Thunderbird");
    thunderbird.name = QStringLiteral("Thunderbird");
    // Not the desktop's mailto handler: the draft still goes to it.
    thunderbird.urlSchemes = {};
    const QUrl path = QUrl::fromLocalFile(world.desktop.addApplication(thunderbird).path);
    world.pin({mailApp, path});
    const DockApplication item = application(QStringLiteral("org.mozilla.Thunderbird"));
    // Stops here if the pinned application was not found, since every later step works on this
    // item.
    ASSERT_FALSE(item.id.isEmpty());

    {
        EmailCard card(item, store(), nullptr);
        card.show();
        EXPECT_EQ(card.view(), EmailCard::View::compose) << "only the form for other applications";
        card.setDraft({QStringLiteral("ana@example.com"), QStringLiteral("Hello"), QStringLiteral("Line 1\nLine 2")});
        // Typing in a field is enough to store the draft: the note is read back before anything is
        // sent.
        card.findChild<DockCardFieldRow*>(QStringLiteral("subject"))->setText(QStringLiteral("Hello there"));
        EXPECT_EQ(EmailDraft::fromNote(store().itemConfiguration(item).note)->subject, QStringLiteral("Hello there"));
        card.continueInEmail();
        // The scheduler's due work has to run before the opened addresses are looked at, here and
        // after each later hand-off.
        world.scheduler.runDue();
        ASSERT_FALSE(world.desktop.openedURLs().isEmpty());
        const SimDesktop::OpenedURLs opened = world.desktop.openedURLs().last();
        EXPECT_EQ(opened.bundleIdentifier, QStringLiteral("org.mozilla.Thunderbird"));
        EXPECT_EQ(opened.urls.first().scheme(), QStringLiteral("mailto"));
        // The query is read fully encoded because the space must travel as %20; a decoded query
        // would not show the difference.
        EXPECT_TRUE(opened.urls.first().query(QUrl::FullyEncoded).contains(QStringLiteral("subject=Hello%20there")));

        // A failed hand-off shows the failure's own text, which stays after a later success.
        const QString failure = QStringLiteral("The application is not installed.");
        // The fault lasts for one open. Of the three hand-offs the first and third get through,
        // which is why two opened entries are expected below.
        world.desktop.faults().arm(QStringLiteral("workspace.open"), SimFault::fail({QStringLiteral("Sim"), 1, failure}, 1));
        card.continueInEmail();
        world.scheduler.runDue();
        EXPECT_EQ(card.errorText(), failure);
        card.continueInEmail();
        world.scheduler.runDue();
        EXPECT_EQ(world.desktop.openedURLs().size(), 2);
        EXPECT_EQ(card.errorText(), failure);
    }
    {
        // The first card is gone by the end of its block, so this draft can only come from what
        // was stored for the item.
        EmailCard again(item, store(), nullptr);
        again.show();
        EXPECT_EQ(again.draft().recipient, QStringLiteral("ana@example.com")) << "the draft outlives the card";
    }

    // This note is not a draft, so the card must start with an empty form and write nothing back.
    // Typing a recipient and sending would otherwise replace the user's own text.
    store().setNote(item, QStringLiteral("Buy milk"), true);
    EmailCard foreign(item, store(), nullptr);
    foreign.show();
    EXPECT_TRUE(foreign.noteIsForeign());
    EXPECT_EQ(foreign.draft(), EmailDraft{});
    foreign.findChild<DockCardFieldRow*>(QStringLiteral("recipient"))->setText(QStringLiteral("x@example.com"));
    foreign.continueInEmail();
    EXPECT_EQ(store().itemConfiguration(item).note, QStringLiteral("Buy milk"));
}

// The reader on its own thread: results come back to the main thread, a
// refresh asked for while one runs is dropped, and a message's text loads
// while a refresh is under way without ending it.
TEST(MailOnWorkers, RefreshAndBodyLoadsKeepTheirOwnFlags)
{
    // Set up before the store is made, so that the service is created with threaded workers in
    // place.
    test::ThreadedWorkers threads;
    test::DockStoreTestWorld world;
    SimMail mail;
    mail.setAccounts(SimMail::sampleAccounts());
    // The scripting answer below runs on the worker while the test reads and sets these from the
    // main thread, hence the atomics.
    std::atomic<bool> holdWalk{false};
    std::atomic<int> walks{0};
    test::Latch walkStarted;
    test::Latch release;
    world.desktop.scripting().respond(QStringLiteral("com.apple.mail"), [&](const QString& source) {
        // Only the walk over the mailboxes carries this text. Other scripts are neither counted
        // nor held, so walks counts refreshes that really ran.
        if (source.contains(QLatin1String("on collectBoxes("))) {
            ++walks;
            if (holdWalk) {
                walkStarted.open();
                release.wait();
            }
        }
        return mail.answer(source);
    });
    world.pin({world.install(QStringLiteral("com.apple.mail"), QStringLiteral("Mail"))});
    world.desktop.launch(QStringLiteral("com.apple.mail"));
    MailService& service = world.makeStore().mail();

    service.refresh(false);
    ASSERT_TRUE(test::waitUntil([&] { return !service.refreshing() && service.messages().size() == 2; }, 20000));

    holdWalk = true;
    service.refresh(false);
    // Waiting for the latch proves that the second walk is inside its script, so the next refresh
    // is certain to meet one still running.
    ASSERT_TRUE(test::waitUntil([&] { return walkStarted.isOpen(); }, 20000));
    EXPECT_TRUE(service.refreshing());
    service.refresh(false);
    service.selectMessage(service.messages().first());
    // This cannot race with the load: results are delivered on the main thread, which has not
    // returned to its event loop since the selection.
    EXPECT_TRUE(service.loadingContent());
    // The walk stays blocked until this opens, so the wait for the service to become idle has to
    // come after it.
    release.open();
    ASSERT_TRUE(test::waitUntil([&] { return !service.busy(); }, 20000));
    EXPECT_EQ(walks, 2) << "the refresh asked for during the first was dropped";
    EXPECT_EQ(service.content(), QStringLiteral("The figures are attached.\nAna"));
    EXPECT_FALSE(service.error());
}

TEST(MailTileFace, CountsAndFeaturedMessage)
{
    struct Case {
        std::optional<QString> badge;
        qint64 count;
    };
    // A badge counts only if the whole text is a number, with a leading plus allowed: "+7" gives
    // 7, but "3 new" gives 0. The 20-digit value does not fit in a qint64 and also gives 0 rather
    // than a clipped number.
    for (const Case& c : QList<Case>{{std::nullopt, 0}, {QStringLiteral(""), 0}, {QStringLiteral("5"), 5},
             {QStringLiteral("+7"), 7}, {QStringLiteral("•"), 0}, {QStringLiteral("3 new"), 0},
             {QStringLiteral("99999999999999999999"), 0}})
        EXPECT_EQ(MailTile::unreadCount(c.badge), c.count) << c.badge.value_or(QStringLiteral("none")).toStdString();

    const QList<MailMessageSummary> allRead{{1, QStringLiteral("a"), QStringLiteral("x"), {}, true},
        {2, QStringLiteral("b"), QStringLiteral("y"), {}, true}};
    QList<MailMessageSummary> thirdUnread = allRead;
    thirdUnread.append({3, QStringLiteral("c"), QStringLiteral("z"), {}, false});
    // An unread message is featured ahead of earlier read ones, so id 3 wins here. If all are read
    // the first is taken, and a count of zero or an empty list features none.
    EXPECT_EQ(MailTile::featuredMessage(thirdUnread, 5)->id, 3);
    EXPECT_EQ(MailTile::featuredMessage(allRead, 3)->id, 1);
    EXPECT_FALSE(MailTile::featuredMessage(allRead, 0));
    EXPECT_FALSE(MailTile::featuredMessage({}, 12));
    EXPECT_EQ(MailTile({12, std::nullopt}).accessibilityValue(), MailTile::countText(12));
    EXPECT_EQ(MailTile::countText(0), QStringLiteral("All caught up"));
}

} // namespace morvick::mail_desktop_test
