/*
 * Drives LinuxBacklight against a temporary folder laid out like sysfs and a mocked login session
 * on a private bus. A level passed to setBrightness travels over D-Bus to the mock, which logs the
 * call and writes the device's brightness file; the tests then compare that log, the file and what
 * brightness() reports. Replies arrive later, so each test that sets a level through the session
 * waits until isSetting() turns false before checking the outcome. Reading a level needs only the
 * files, so the first test runs without a bus.
 */
#include "platform/linux/LinuxBacklight.h"

#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

const QString login1 = QStringLiteral("org.freedesktop.login1");
const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/auto");

// Creates missing folders first, because opening a file for writing does not make them. The failed
// ASSERT leaves only this helper, not the calling test.
void writeBacklightFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// A missing file and an empty one both give an empty array. Trimming drops the newline that
// sysfs-style values end in.
QByteArray readBacklightFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// A login session on a private bus whose SetBrightness does what logind's
// does (writes the level into the device's sysfs file) and notes each call
// in `calls`; or, when refusing, answers with logind's error.
struct MockedSession {
    test::PrivateBus bus;
    test::TempFolder folder;
    // `root` and `calls` are built from `folder`, so they must stay declared after it.
    QString root = folder.file(QStringLiteral("backlight"));
    QString calls = folder.file(QStringLiteral("calls"));

    // False where the bus or dbusmock is missing (the test skips).
    bool start(bool refusing = false)
    {
        if (!bus.available())
            return false;
        // The panel starts at 400 of 1000, which is the 0.4 that a refused change must fall back
        // to.
        writeBacklightFile(root + "/intel_backlight/max_brightness", "1000\n");
        writeBacklightFile(root + "/intel_backlight/brightness", "400\n");
        if (!bus.startMock({QStringLiteral("--system"), login1, sessionPath, QStringLiteral("org.freedesktop.login1.Session")},
                           login1))
            return false;
        // A mock that runs but rejects its method fails the test instead of skipping it.
        EXPECT_TRUE(answer(refusing));
        return true;
    }
    // Can be called again on a running mock to switch between accepting and refusing. True means
    // the mock took the new method body.
    bool answer(bool refusing)
    {
        // The body is Python that the mock runs on each call, with args holding subsystem, device
        // and level. arg() fills in %1 and %2 but leaves %s and %d for Python. The log is opened
        // for appending, to keep one line per call, while the brightness file is overwritten.
        const QString code = refusing
            ? QStringLiteral("raise dbus.exceptions.DBusException('not in control', "
                             "name='org.freedesktop.login1.NotInControl')")
            : QStringLiteral("open('%1', 'a').write('%s %s %d\\n' % (args[0], args[1], args[2]))\n"
                             "open('%2/' + args[1] + '/brightness', 'w').write('%d\\n' % args[2])")
                  .arg(calls, root);
        return bus.call(login1, sessionPath, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"),
                        {QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("SetBrightness"),
                         QStringLiteral("ssu"), QString(), code})
                   .type()
            == QDBusMessage::ReplyMessage;
    }
    // Skipping empty parts makes "never called" an empty list rather than a list with one empty
    // string.
    QStringList calledWith() const { return QString::fromUtf8(readBacklightFile(calls)).split('\n', Qt::SkipEmptyParts); }
};

} // namespace

TEST(LinuxBacklight, ReadsTheFirstDeviceWithARange)
{
    struct Case {
        const char* what;
        QList<std::tuple<QString, QByteArray, QByteArray>> devices; // name, max_brightness, brightness
        QString device;
        std::optional<double> level;
    };
    // An empty device name means none should be found. Levels are brightness over maximum: 400 of
    // 1000 gives 0.4, and 140 of 100 is capped at 1.0. A level that is not a number leaves the
    // device available but without a level.
    const QList<Case> cases = {
        {"no backlight: a desktop machine", {}, {}, std::nullopt},
        {"one panel", {{"intel_backlight", "1000\n", "400\n"}}, "intel_backlight", 0.4},
        {"a device without a range is passed over",
         {{"acpi_video0", "0\n", "0\n"}, {"intel_backlight", "255\n", "255\n"}}, "intel_backlight", 1.0},
        {"an unreadable level", {{"amdgpu_bl0", "100\n", "bright\n"}}, "amdgpu_bl0", std::nullopt},
        {"a level past the range counts as full", {{"amdgpu_bl0", "100\n", "140\n"}}, "amdgpu_bl0", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        for (const auto& [name, maximum, level] : c.devices) {
            writeBacklightFile(folder.path() + "/" + name + "/max_brightness", maximum);
            writeBacklightFile(folder.path() + "/" + name + "/brightness", level);
        }
        LinuxBacklight backlight(QDBusConnection(QString()), folder.path());
        EXPECT_EQ(backlight.isAvailable(), !c.device.isEmpty());
        EXPECT_EQ(backlight.device(), c.device);
        const std::optional<double> level = backlight.brightness();
        // Must stop the test on a mismatch, since both optionals are dereferenced below once
        // `level` is set.
        ASSERT_EQ(level.has_value(), c.level.has_value());
        if (level) {
            EXPECT_DOUBLE_EQ(*level, *c.level);
        }
        if (!backlight.isAvailable()) {
            EXPECT_FALSE(backlight.setBrightness(0.5));
        }
    }
}

TEST(LinuxBacklight, SetsThePanelThroughTheLoginSession)
{
    MockedSession session;
    if (!session.start())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    LinuxBacklight backlight(session.bus.connection(), session.root);
    ASSERT_TRUE(backlight.isAvailable());

    QList<bool> answers;
    EXPECT_TRUE(backlight.setBrightness(0.55, [&](bool taken) { answers << taken; }));
    // The call does not wait for logind; meanwhile the level asked for is
    // the one the next key step goes on from.
    EXPECT_TRUE(backlight.isSetting());
    // The callback must not run from inside setBrightness, even though the call was accepted.
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_DOUBLE_EQ(*backlight.brightness(), 0.55);
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return !backlight.isSetting(); }));
    EXPECT_EQ(answers, QList<bool>{true});
    // The level is sent in the device's own units: 0.55 of 1000 is 550.
    EXPECT_EQ(session.calledWith(), QStringList{QStringLiteral("backlight intel_backlight 550")});
    EXPECT_EQ(readBacklightFile(session.root + "/intel_backlight/brightness"), "550");
    EXPECT_DOUBLE_EQ(*backlight.brightness(), 0.55);
}

TEST(LinuxBacklight, KeyRepeatsWhileACallIsOutSendOnlyTheNewestLevel)
{
    MockedSession session;
    if (!session.start())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    LinuxBacklight backlight(session.bus.connection(), session.root);

    // Ten steps before any reply can arrive: the first goes out at once, the
    // others fold into the last.
    // Only the levels sent are answered.
    QList<int> answered;
    // Nothing in the loop waits for the bus. Step 1 asks for 0.05, sent as 50, and step 10 for
    // 0.5, sent as 500.
    for (int step = 1; step <= 10; ++step) {
        EXPECT_TRUE(backlight.setBrightness(step / 20.0, [&answered, step](bool taken) {
            if (taken)
                answered << step;
        }));
        EXPECT_DOUBLE_EQ(*backlight.brightness(), step / 20.0);
    }
    // isSetting() has to stay true from the first reply through the follow-up call. If it dropped
    // in between, this wait could end with only 50 written.
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return !backlight.isSetting(); }));
    EXPECT_EQ(answered, (QList<int>{1, 10}));
    EXPECT_EQ(session.calledWith(), (QStringList{QStringLiteral("backlight intel_backlight 50"),
                                                 QStringLiteral("backlight intel_backlight 500")}));
    EXPECT_EQ(readBacklightFile(session.root + "/intel_backlight/brightness"), "500");
    EXPECT_DOUBLE_EQ(*backlight.brightness(), 0.5);
}

TEST(LinuxBacklight, ARefusedLevelIsNotKeptAndIsLoggedOnce)
{
    MockedSession session;
    if (!session.start(true))
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    LinuxBacklight backlight(session.bus.connection(), session.root);

    // Static because a Qt message handler is a plain function pointer, so the lambda cannot
    // capture. Cleared in case the test is repeated in one process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg && text.contains(QLatin1String("backlight")))
            warnings << text;
    });
    for (double level : {0.8, 0.9}) {
        // Starts empty on each pass, so it equals false only if the callback really ran.
        std::optional<bool> answer;
        EXPECT_TRUE(backlight.setBrightness(level, [&](bool taken) { answer = taken; }));
        ASSERT_TRUE(test::PrivateBus::waitFor([&] { return !backlight.isSetting(); }));
        EXPECT_EQ(answer, false);
        // What the panel really has shows again.
        EXPECT_DOUBLE_EQ(*backlight.brightness(), 0.4);
    }
    // Taken again, a later refusal is news and is logged.
    ASSERT_TRUE(session.answer(false));
    backlight.setBrightness(0.6);
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return !backlight.isSetting(); }));
    ASSERT_TRUE(session.answer(true));
    backlight.setBrightness(0.7);
    ASSERT_TRUE(test::PrivateBus::waitFor([&] { return !backlight.isSetting(); }));
    qInstallMessageHandler(previous);
    // Four levels, two warnings: 0.8 is logged, 0.9 is refused silently, 0.6 is taken and rearms
    // the log, and 0.7 is logged again.
    EXPECT_EQ(warnings.size(), 2) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings.value(0).contains(QLatin1String("not in control")));
    // The refused 0.7 never reached the file, which still holds 600 of 1000.
    EXPECT_DOUBLE_EQ(*backlight.brightness(), 0.6);
}
