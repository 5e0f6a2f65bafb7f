/*
 * Runs the updater from feed check to restart against a loopback HTTP server, a throwaway
 * installation folder and a manually advanced scheduler. The driver stores the reply or handle it
 * was last given, so a test plays the user by waiting for a state, calling what was stored and
 * then checking the folder, the calls and the recorded restarts. Most tests build the same rig,
 * publish a feed with a signed archive and then start a check; the address test builds updaters
 * directly. The last test goes one layer up and drives the service through its model and a
 * stand-alone panel.
 */
#include "foundation/Scheduler.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/linux/LinuxProgramInstallation.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"
#include "updates/UpdateTestSupport.h"
#include "system/session/DesktopActivityGate.h"
#include "updates/MorvickUpdateService.h"
#include "updates/engine/MorvickUpdater.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using State = MorvickUpdater::State;

// Plays the panel: records what the updater shows and keeps its handles.
class RecordingDriver final : public UpdateUserDriver {
public:
    // Calls that come with a handle go through note(), which keeps just the newest handle. A test
    // must therefore call handle before the next such call replaces it.
    void showUserInitiatedCheck(UpdateHandle cancel) override { note("check", {}, std::move(cancel)); }
    // The parameter hides the member of the same name, so the member is written as this->reply.
    // showReadyToInstall stores into the same member, so a reply kept from here is gone once the
    // update is ready.
    void showUpdateFound(const UpdateItem& item, UpdateState state, UpdateReply reply) override
    {
        found = item;
        foundState = state;
        this->reply = std::move(reply);
        calls.append("found");
    }
    void showReleaseNotes(const QByteArray& data) override
    {
        notes = data;
        calls.append("notes");
    }
    void showReleaseNotesFailed(const Error&) override { calls.append("notesFailed"); }
    void showUpdateNotFound(const Error& error, const QString&, UpdateHandle acknowledgement) override
    {
        note("notFound", error, std::move(acknowledgement));
    }
    void showUpdaterError(const Error& error, UpdateHandle acknowledgement) override
    {
        note("error", error, std::move(acknowledgement));
    }
    void showDownloadStarted(UpdateHandle cancel) override { note("download", {}, std::move(cancel)); }
    // The two byte counters stay out of calls, so the list does not depend on how many pieces a
    // download arrives in.
    void showDownloadExpectedLength(quint64 bytes) override { expected = bytes; }
    // Each call is added up, so this expects the size of the newest piece and not a running total.
    // Two pieces of 300 and 200 bytes give 500.
    void showDownloadReceived(quint64 bytes) override { received += bytes; }
    void showExtractionStarted() override { calls.append("extract"); }
    void showExtractionProgress(double) override {}
    void showReadyToInstall(UpdateReply reply) override
    {
        this->reply = std::move(reply);
        calls.append("ready");
    }
    // One callback serves two situations. With terminated false the handle is the user's way to
    // try the restart again, and the call is recorded under its own name so tests can tell the two
    // apart.
    void showInstalling(bool terminated, UpdateHandle retry) override
    {
        note(terminated ? "installing" : "restartFailed", {}, std::move(retry));
    }
    void showInstalledAndRelaunched(bool, UpdateHandle acknowledgement) override
    {
        note("installed", {}, std::move(acknowledgement));
    }
    void dismissInstallation() override { calls.append("dismiss"); }
    void showUpdateInFocus() override { calls.append("focus"); }

    QStringList calls;
    UpdateItem found;
    UpdateState foundState;
    UpdateReply reply;
    UpdateHandle handle;
    // Stays set until another error with a message arrives; clearing calls does not reset it.
    // Tests that provoke more than one error therefore have to compare the code as well.
    std::optional<Error> error;
    QByteArray notes;
    quint64 expected = 0;
    quint64 received = 0;

private:
    // Passing {} for shown means no error at all, which leaves the stored one untouched.
    void note(const char* call, std::optional<Error> shown, UpdateHandle given)
    {
        calls.append(QString::fromLatin1(call));
        if (shown && !shown->message.isEmpty())
            error = shown;
        // Replaced on every call, even when no error is stored, so the handle belongs to the last
        // entry that note() recorded.
        handle = std::move(given);
    }
};

// Permits checks until a test sets allowed to false; the refusal is then an ordinary error value,
// the cancelled one.
class AllowingDelegate final : public UpdaterDelegate {
public:
    Status mayPerformUpdateCheck(bool) override { return allowed ? Status{} : std::unexpected(Error::cancelled()); }
    bool allowed = true;
};

// The real installation over a folder of the test's, with the restart recorded.
class RecordingInstallation final : public LinuxProgramInstallation {
public:
    using LinuxProgramInstallation::LinuxProgramInstallation;
    Status relaunch(const QString& executable, const QStringList&) override
    {
        // Recorded before the outcome is decided, so failed attempts count too. The retry check in
        // the accepted update test relies on that.
        relaunched.append(executable);
        if (!relaunchWorks)
            return std::unexpected(Error{"test", 1, "no restart"});
        return {};
    }
    QStringList relaunched;
    bool relaunchWorks = true;
};

// Member order matters here. The installation's path is made from temp, so temp has to be declared
// first, and the updater comes after the server, scheduler, driver, delegate and installation it
// works with, so it is destroyed before them.
struct UpdaterRig {
    explicit UpdaterRig(const QByteArray& publicKey, const QString& executable = {})
        : installation(executable.isEmpty() ? temp.file("Morvick/bin/morvick") : executable)
    {
        // The 1.0.0 folder is made even when another executable is passed in; the installation
        // then simply points somewhere else.
        test::makeInstallation(root(), "1.0.0");
        // The true after the key is the test switch, without which the server's plain HTTP
        // loopback address would be refused and start() would fail. The termination callback only
        // counts, so the test program lives on after an update asks it to quit.
        updater = std::make_unique<MorvickUpdater>(MorvickUpdater::Dependencies{
            {server.url("/feed.json"), publicKey, true}, QVersionNumber(1, 0, 0), installation, scheduler,
            platform.defaults().standard(), driver, delegate, [this] { ++terminations; }, {"--flag"}});
        // Connected before start(), so that the recorded list holds the whole run from its first
        // change.
        QObject::connect(updater.get(), &MorvickUpdater::stateChanged,
                         [this](MorvickUpdater::State state) { states.append(state); });
        EXPECT_TRUE(updater->start());
    }
    QString root() const { return temp.file("Morvick"); }

    // Publishes one installable item. The version is only what the feed claims, so a test can
    // offer an archive whose contents say something else. A negative length announces the
    // archive's real size; any other value is announced as given.
    void offer(const QByteArray& archive, const QByteArray& signature, const QByteArray& version = "1.2.0",
               qint64 length = -1)
    {
        server.route("/Morvick-1.2.0.tar.gz", {200, {}, archive});
        server.route("/notes.html", {200, {}, "<h2>Fixes</h2><li>Quicker</li>"});
        QJsonObject item{{"version", QString(version)},
                         {"displayVersion", "Morvick " + QString(version)},
                         {"description", "<h2>New</h2><ul><li>Shiny</li></ul>"},
                         {"releaseNotesURL", server.url("/notes.html").toString()},
                         {"archive", QJsonObject{{"url", server.url("/Morvick-1.2.0.tar.gz").toString()},
                                                 {"length", length < 0 ? archive.size() : length},
                                                 {"edSignature", QString(signature.toBase64())}}}};
        // Two items that must be passed over surround the real one: 0.9.0 is older than the
        // running 1.0.0, and 9.0.0 is the highest version but names an architecture that can't
        // match this machine. Picking the first, the last or simply the highest item would fail
        // the tests that expect 1.2.0.
        QJsonObject older{{"version", "0.9.0"}, {"informationURL", "https://example.org/old"}};
        QJsonObject otherProcessor{{"version", "9.0.0"}, {"architecture", "not-" + QSysInfo::currentCpuArchitecture()},
                                   {"informationURL", "https://example.org/elsewhere"}};
        server.route("/feed.json",
                     {200, {}, QJsonDocument(QJsonObject{{"items", QJsonArray{older, item, otherProcessor}}}).toJson()});
    }
    // A good 1.2.0 signed with `key`; its archive.
    QByteArray offerRelease(const test::SigningKey& key)
    {
        const QByteArray archive = test::tarGz(test::installationMembers("1.2.0"));
        offer(archive, key.sign(archive));
        return archive;
    }
    // Looks at the current state from time to time, so a state that passes quickly can be missed.
    // Wait for states where the updater rests, such as Found, Ready, Installed or Failed, and read
    // the passing ones from states.
    bool waitFor(State state) { return test::waitUntil([&] { return updater->state() == state; }, 10000); }

    test::TempFolder temp;
    test::LocalHttpServer server;
    SimPlatform platform;
    ManualScheduler scheduler;
    RecordingDriver driver;
    AllowingDelegate delegate;
    RecordingInstallation installation;
    std::unique_ptr<MorvickUpdater> updater;
    QList<State> states;
    int terminations = 0;
};

TEST(MorvickUpdater, AChecksFindsNothingNewerThanTheRunningVersion)
{
    test::SigningKey key;
    UpdaterRig rig(key.publicKey());
    rig.server.route("/feed.json", {200, {}, R"({"items": [{"version": "0.9.0", "informationURL": "https://e.org/a"},
                                                          {"version": "1.0.0", "informationURL": "https://e.org/b"},
                                                          {"version": "1.0.0.1x", "informationURL": "https://e.org/c"}]})"});
    rig.updater->checkForUpdates();
    ASSERT_TRUE(test::waitUntil([&] { return rig.driver.calls.contains("notFound"); }));
    EXPECT_EQ(rig.driver.calls, QStringList({"check", "notFound"}));
    EXPECT_EQ(rig.states, QList<State>({State::Checking, State::Idle}));

    // A scheduled check that finds nothing, or fails, shows nothing at all.
    rig.driver.calls.clear();
    rig.updater->checkForUpdatesInBackground();
    ASSERT_TRUE(test::waitUntil([&] { return rig.updater->state() == State::Idle; }));
    rig.server.route("/feed.json", {500, {}, "no"});
    rig.updater->checkForUpdatesInBackground();
    // The third request follows one user check and one quiet check. Idle is also the state before
    // the request, so the hit count is needed to show that the failing answer was really fetched.
    ASSERT_TRUE(test::waitUntil([&] { return rig.server.hits("/feed.json") == 3 && rig.updater->state() == State::Idle; }));
    EXPECT_TRUE(rig.driver.calls.isEmpty());

    // A redirect away from the allowed addresses is not followed.
    rig.server.redirect("/feed.json", "http://example.org/feed.json");
    // Started by the user, so this failure is shown and ends in Failed, where the scheduled one
    // above went back to Idle. The target is plain HTTP on a host that is not loopback, which the
    // test switch does not open up.
    rig.updater->checkForUpdates();
    ASSERT_TRUE(rig.waitFor(State::Failed));
    ASSERT_TRUE(rig.driver.error);
    EXPECT_EQ(rig.driver.error->code, 4);
    rig.driver.calls.clear();

    // Refused checks never start.
    rig.delegate.allowed = false;
    rig.updater->checkForUpdates();
    // Failed is left over from the redirect. The refused check changes neither the state nor the
    // panel.
    EXPECT_EQ(rig.updater->state(), State::Failed);
    EXPECT_TRUE(rig.driver.calls.isEmpty());
}

TEST(MorvickUpdater, AnAcceptedUpdateIsDownloadedVerifiedUnpackedSwappedInAndRestarted)
{
    // Declared before the rig so that it is still there while the updater is being destroyed.
    test::ThreadedWorkers threads;
    test::SigningKey key;
    UpdaterRig rig(key.publicKey());
    const QByteArray archive = rig.offerRelease(key);
    // Left by an update that was cut short.
    ASSERT_TRUE(QDir().mkpath(rig.temp.file(".morvick-update-a1b2c3/bin")));

    rig.updater->checkForUpdatesInBackground();
    ASSERT_TRUE(rig.waitFor(State::Found));
    EXPECT_EQ(rig.driver.found.version, QVersionNumber(1, 2, 0));
    EXPECT_EQ(rig.driver.found.displayVersion, "Morvick 1.2.0");
    // The check began in the background, and the found update has to carry that on to the panel.
    EXPECT_FALSE(rig.driver.foundState.userInitiated);
    ASSERT_TRUE(test::waitUntil([&] { return rig.driver.calls.contains("notes"); }));
    // The item also has a description with other text, so this shows that the notes fetched from
    // the release notes address are the ones delivered. They come after the found call, hence the
    // separate wait.
    EXPECT_EQ(rig.driver.notes, "<h2>Fixes</h2><li>Quicker</li>");

    // A second check while one is under way starts nothing.
    rig.updater->checkForUpdates();
    EXPECT_EQ(rig.server.hits("/feed.json"), 1);

    // This first Install only agrees to the download. When the update is ready the driver gets a
    // new reply, and the second Install further down answers that one.
    rig.driver.reply(UpdateChoice::Install);
    ASSERT_TRUE(rig.waitFor(State::Ready));
    EXPECT_EQ(rig.driver.expected, quint64(archive.size()));
    EXPECT_EQ(rig.driver.received, quint64(archive.size()));
    // Nothing is installed before the user says so.
    EXPECT_EQ(test::installedVersionMarker(rig.root()), "{\"version\": \"1.0.0\"}");

    rig.driver.reply(UpdateChoice::Install);
    ASSERT_TRUE(rig.waitFor(State::Installed));
    // The full order is checked here because Downloading and Verifying are never waited for.
    // Verifying has to come before Ready, so the user is not asked to install something unchecked.
    EXPECT_EQ(rig.states, QList<State>({State::Checking, State::Found, State::Downloading, State::Verifying,
                                        State::Ready, State::Installing, State::Installed}));
    EXPECT_EQ(test::installedVersionMarker(rig.root()), "{\"version\": \"1.2.0\"}");
    EXPECT_TRUE(QFileInfo(rig.root() + "/share/morvick/notes.txt").exists());
    // Hidden entries are listed because the leftover folder made above starts with a dot; without
    // that flag the check would pass with the folder still there.
    EXPECT_EQ(QDir(rig.temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Morvick"})); // no staging or old copy left behind
    // The restart is requested before the acknowledgement is given, and it names the program's
    // path in the installed folder, which now holds the new version.
    EXPECT_EQ(rig.installation.relaunched, QStringList({rig.installation.runningCopy().executable}));
    EXPECT_EQ(rig.driver.calls.last(), "installed");

    // The acknowledgement ends the program; if it does not go, the user may retry.
    rig.driver.handle();
    EXPECT_EQ(rig.terminations, 1);
    // The scheduler's time moves only when told to, so the whole grace period passes without a
    // real wait. Still being alive at its end is what counts as a failed restart.
    rig.scheduler.advance(MorvickUpdater::Limits{}.quitGraceSeconds);
    EXPECT_EQ(rig.driver.calls.last(), "restartFailed");
    rig.installation.relaunchWorks = false;
    // The handle is now the retry given with restartFailed, no longer the acknowledgement.
    rig.driver.handle();
    // The last call already was restartFailed, so the count is what proves the retry ran: one
    // attempt after installing and one now.
    EXPECT_EQ(rig.installation.relaunched.size(), 2);
    EXPECT_EQ(rig.driver.calls.last(), "restartFailed");
}

TEST(MorvickUpdater, AnUpdateTheUserPutsOffAtTheRestartIsRemovedUninstalled)
{
    test::ThreadedWorkers threads;
    test::SigningKey key;
    UpdaterRig rig(key.publicKey());
    const QByteArray archive = rig.offerRelease(key);
    rig.updater->checkForUpdates();
    ASSERT_TRUE(rig.waitFor(State::Found));
    rig.driver.reply(UpdateChoice::Install);
    ASSERT_TRUE(rig.waitFor(State::Ready));
    // Answers the reply given at Ready, when the archive is already downloaded and unpacked beside
    // the installation.
    rig.driver.reply(UpdateChoice::Dismiss);
    EXPECT_EQ(rig.updater->state(), State::Idle);
    // The state is Idle at once, but the removal may finish later, so the folder is polled instead
    // of being looked at a single time.
    EXPECT_TRUE(test::waitUntil([&] {
        return QDir(rig.temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
               == QStringList({"Morvick"});
    }));
    EXPECT_EQ(test::installedVersionMarker(rig.root()), "{\"version\": \"1.0.0\"}");
    // An answer that comes again later finds nothing to do.
    rig.driver.reply(UpdateChoice::Install);
    EXPECT_EQ(rig.updater->state(), State::Idle);
}

TEST(MorvickUpdater, ForgedDamagedOrOlderArchivesAreNeverInstalled)
{
    test::ThreadedWorkers threads;
    const test::SigningKey key;
    const test::SigningKey stranger;
    const QByteArray good = test::tarGz(test::installationMembers("1.2.0"));
    QByteArray tampered = good;
    // Flips one bit and keeps the size, so the announced length still fits and only the signature
    // can give the change away.
    tampered[tampered.size() - 20] = char(tampered[tampered.size() - 20] ^ 1);
    // Correctly signed below and offered as 1.2.0, so neither the signature nor the feed shows the
    // problem. The version found inside the archive has to.
    const QByteArray older = test::tarGz(test::installationMembers("0.5.0"));
    const QByteArray climbing = test::tarGz({{"../../escaped", "x"}});
    const struct {
        const char* name;
        QByteArray archive;
        QByteArray signature;
        // Handed to offer(), where -1 announces the true size. The last row announces 100 bytes
        // fewer than the server sends, with a valid signature, so the length alone must stop it.
        qint64 length;
        int code;
    } cases[] = {
        {"tampered after signing", tampered, key.sign(good), -1, 6},
        {"signed with another key", good, stranger.sign(good), -1, 6},
        {"an older version offered as new", older, key.sign(older), -1, 7},
        {"a path outside the folder", climbing, key.sign(climbing), -1, 11},
        {"longer than announced", good, key.sign(good), good.size() - 100, 5},
    };
    for (const auto& c : cases) {
        // A new rig for each case, since the driver's error and the folder would otherwise carry
        // over from the case before.
        UpdaterRig rig(key.publicKey());
        rig.offer(c.archive, c.signature, "1.2.0", c.length);
        rig.updater->checkForUpdates();
        // Every case gets as far as Found, because the feed entry itself looks proper. The trouble
        // shows only after the user accepts and the archive is fetched.
        ASSERT_TRUE(rig.waitFor(State::Found)) << c.name;
        rig.driver.reply(UpdateChoice::Install);
        ASSERT_TRUE(rig.waitFor(State::Failed)) << c.name;
        ASSERT_TRUE(rig.driver.error) << c.name;
        EXPECT_EQ(rig.driver.error->code, c.code) << c.name << " " << rig.driver.error->message.toStdString();
        EXPECT_EQ(test::installedVersionMarker(rig.root()), "{\"version\": \"1.0.0\"}") << c.name;
        // Looked at without waiting, so the cleanup has to be finished by the time Failed is seen.
        EXPECT_EQ(QDir(rig.temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({"Morvick"}))
            << c.name;
        EXPECT_TRUE(rig.installation.relaunched.isEmpty()) << c.name;
        // A failed update does not stop the next check.
        EXPECT_TRUE(rig.updater->canCheckForUpdates()) << c.name;
    }
}

TEST(MorvickUpdater, ACopyItCannotReplaceIsExplainedToTheUserAndLeftAlone)
{
    test::SigningKey key;
    // The program's path lies in a system folder and not in the rig's own, which makes it a copy
    // the updater must not replace.
    UpdaterRig rig(key.publicKey(), QStringLiteral("/usr/bin/env"));
    // The feed does offer an update, so the zero hits at the end mean the check stopped before
    // asking, not that there was nothing to find.
    rig.offer("x", key.sign("x"));
    rig.updater->checkForUpdatesInBackground();
    // The background check stays silent about it; only the check the user asks for explains the
    // reason. Both results are read at once, with no wait, because no network answer is involved.
    EXPECT_TRUE(rig.driver.calls.isEmpty());
    rig.updater->checkForUpdates();
    ASSERT_TRUE(rig.driver.error);
    EXPECT_EQ(rig.driver.error->code, 8);
    EXPECT_TRUE(rig.driver.error->message.contains("package manager"));
    EXPECT_EQ(rig.server.hits("/feed.json"), 0);
}

TEST(MorvickUpdater, OnlyHttpsAddressesOrLoopbackUnderTheTestSwitchAreUsed)
{
    SimPlatform platform;
    ManualScheduler scheduler;
    RecordingDriver driver;
    AllowingDelegate delegate;
    RecordingInstallation installation(QStringLiteral("/usr/bin/env"));
    // Both settings run through the same addresses. The first four answers must not change with
    // the switch; only HTTP to loopback may.
    for (const bool testSwitch : {false, true}) {
        // The updater is never started, since the address rule needs only its configuration. The
        // key is filler of the right length, because nothing is verified here.
        MorvickUpdater updater({{QUrl("https://updates.example.org/feed.json"), QByteArray(32, 'k'), testSwitch},
                                QVersionNumber(1), installation, scheduler, platform.defaults().standard(), driver,
                                delegate, {}, {}});
        EXPECT_TRUE(updater.isAllowedAddress(QUrl("https://example.org/a")));
        // HTTPS alone is not enough: an address that carries a user name is refused.
        EXPECT_FALSE(updater.isAllowedAddress(QUrl("https://user@example.org/a")));
        EXPECT_FALSE(updater.isAllowedAddress(QUrl("http://example.org/a")));
        // Refused even with the switch on, so loopback is no pass for other schemes.
        EXPECT_FALSE(updater.isAllowedAddress(QUrl("ftp://127.0.0.1/a")));
        EXPECT_EQ(updater.isAllowedAddress(QUrl("http://127.0.0.1:8080/a")), testSwitch);
        EXPECT_EQ(updater.isAllowedAddress(QUrl("http://[::1]/a")), testSwitch);
    }
    MorvickUpdater plain({{QUrl("http://127.0.0.1/feed.json"), QByteArray(32, 'k'), false}, QVersionNumber(1),
                          installation, scheduler, platform.defaults().standard(), driver, delegate, {}, {}});
    // The feed's own address is held to the same rule. The executable is not the cause, as the rig
    // in the test before starts with the same one.
    EXPECT_FALSE(plain.start());
}


// Keeps the last request to show itself. Hiding leaves activated as it was, so a test that wants
// to see a fresh activation has to reset it.
class QuietPanel final : public UpdatePanel {
public:
    void present(bool activate) override
    {
        visible = true;
        activated = activate;
    }
    void orderOut() override { visible = false; }
    bool isVisible() const override { return visible; }
    bool visible = false;
    bool activated = false;
};

TEST(MorvickUpdateService, AWholeUpdateRunsThroughThePanelAgainstALoopbackFeed)
{
    test::ThreadedWorkers threads;
    test::TempFolder temp;
    test::LocalHttpServer server;
    SimPlatform platform;
    ManualScheduler scheduler;
    DesktopActivityGate gate;
    test::makeInstallation(temp.file("Morvick"), "1.0.0");
    RecordingInstallation installation(temp.file("Morvick/bin/morvick"));
    const test::SigningKey key;
    const QByteArray archive = test::tarGz(test::installationMembers("1.2.0"));
    server.route("/a.tar.gz", {200, {}, archive});
    server.route("/notes", {200, {}, "Quicker tiles.\n# Fixes\n- Cards close on Escape"});
    server.route("/feed.json",
                 {200, {}, QJsonDocument(QJsonObject{{"items", QJsonArray{QJsonObject{
                               {"version", "1.2.0"},
                               {"releaseNotesURL", server.url("/notes").toString()},
                               {"archive", QJsonObject{{"url", server.url("/a.tar.gz").toString()},
                                                       {"length", archive.size()},
                                                       {"edSignature", QString(key.sign(archive).toBase64())}}}}}}})
                               .toJson()});
    // Filled in when the service calls the factory below. The service side owns the panel, so this
    // pointer is good only while the service lives.
    QuietPanel* panel = nullptr;
    int terminations = 0;
    // Address, key and version go in as text here, with the key in base64, where the updater
    // itself takes parsed values.
    MorvickUpdateService service({platform.defaults().standard(), gate,
                                  {server.url("/feed.json").toString(), QString(key.publicKey().toBase64()), true},
                                  [&panel](MorvickUpdateModel&) {
                                      auto made = std::make_unique<QuietPanel>();
                                      panel = made.get();
                                      return made;
                                  },
                                  installation, scheduler, "1.0.0", {}, [&terminations] { ++terminations; }, {}});
    MorvickUpdateModel& model = service.model();
    const auto waitForPhase = [&model](MorvickUpdateModel::Phase phase) {
        return test::waitUntil([&] { return model.phase() == phase; }, 10000);
    };

    service.checkForUpdates();
    EXPECT_EQ(model.phase(), MorvickUpdateModel::Phase::Checking);
    // Tests the pointer first, as it stays null until the factory has run.
    ASSERT_TRUE(panel && panel->visible);
    ASSERT_TRUE(waitForPhase(MorvickUpdateModel::Phase::Available));
    // The version text shows both ends of the step, from the running version to the offered one.
    EXPECT_EQ(model.version(), QString("1.0.0 \u2192 1.2.0"));
    ASSERT_TRUE(test::waitUntil([&] { return !model.releaseNotes().sections.isEmpty(); }));
    // The line before the first heading becomes the summary; the heading and its bullet go into
    // the sections waited for above.
    EXPECT_EQ(model.releaseNotes().summary, "Quicker tiles.");

    // Asking again while the update waits brings its panel forward; no second check starts.
    panel->orderOut();
    panel->activated = false;
    service.checkForUpdates();
    EXPECT_TRUE(panel->visible && panel->activated);
    EXPECT_EQ(server.hits("/feed.json"), 1);
    EXPECT_EQ(model.phase(), MorvickUpdateModel::Phase::Available);

    model.runPrimaryAction(); // Download Update
    ASSERT_TRUE(waitForPhase(MorvickUpdateModel::Phase::Ready));
    EXPECT_EQ(model.receivedBytes(), quint64(archive.size()));
    model.runPrimaryAction(); // Install and Restart
    // No acknowledgement is given by the test, unlike with the bare updater: here the layer above
    // answers it by itself, and the program is asked to quit.
    ASSERT_TRUE(test::waitUntil([&] { return terminations == 1; }, 10000));
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(test::installedVersionMarker(temp.file("Morvick")), "{\"version\": \"1.2.0\"}");

    // Still running long after: the restart failed, and the panel offers another try.
    scheduler.advance(MorvickUpdater::Limits{}.quitGraceSeconds);
    EXPECT_TRUE(panel->visible);
    // The phase does not change when the restart fails, so the button's title is what tells the
    // user that a retry is on offer.
    EXPECT_EQ(model.phase(), MorvickUpdateModel::Phase::Installing);
    EXPECT_EQ(model.primaryTitle(), "Retry Restart");
    model.runPrimaryAction();
    EXPECT_EQ(installation.relaunched.size(), 2);
}

} // namespace
} // namespace morvick
