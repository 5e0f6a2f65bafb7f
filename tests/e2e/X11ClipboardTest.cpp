// The clipboard history against the X server's real clipboard: what another
// program copies is recorded and pastes back into the window in front, and a
// password manager's marked copy never is.

#include "e2e/X11Harness.h"

#include <QDir>
#include <QProcess>
#include <QThread>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace morvick::e2e {
namespace {

class X11Clipboard : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (auto missing = X11Session::unavailable())
            GTEST_SKIP() << missing->toStdString();
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xclip is not installed";
        QString error;
        session = X11Session::start(QSize(1024, 768), {}, &error);
        ASSERT_TRUE(session) << error.toStdString();
    }
    void TearDown() override
    {
        if (copier.state() != QProcess::NotRunning) {
            copier.kill();
            copier.waitForFinished();
        }
    }

    // Another program copies `text`, as a user's copy in a terminal does.
    void copyWithXclip(const QString& text)
    {
        copier.setProcessEnvironment(session->environment(QDir::tempPath()));
        copier.start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                                QStringLiteral("clipboard")});
        ASSERT_TRUE(copier.waitForStarted());
        copier.write(text.toUtf8());
        copier.closeWriteChannel();
    }
    static bool waitForLine(SessionProgram& program, const QByteArray& line)
    {
        return eventually([&] { return program.output().contains(line); });
    }
    static QByteArray items(SessionProgram& history) { return history.ask("items", "items"); }

    std::unique_ptr<X11Session> session;
    QProcess copier;
};

TEST_F(X11Clipboard, ACopyIsRecordedAndPastesBackIntoTheWindowInFrontAndAMarkedCopyNeverIs)
{
    SessionProgram editor(*session);
    ASSERT_TRUE(editor.start(QStringLiteral(CLIPBOARD_PROBE), {QStringLiteral("editor")}));
    ASSERT_TRUE(waitForLine(editor, "ready "));
    SessionProgram history(*session);
    ASSERT_TRUE(history.start(QStringLiteral(CLIPBOARD_PROBE), {QStringLiteral("history")}));
    ASSERT_TRUE(waitForLine(history, "ready"));

    copyWithXclip(QStringLiteral("copied in a terminal"));
    EXPECT_TRUE(eventually([&] { return items(history) == "items copied in a terminal"; }))
        << items(history).toStdString();

    SessionProgram secret(*session);
    ASSERT_TRUE(secret.start(QStringLiteral(CLIPBOARD_PROBE), {QStringLiteral("secret"), QStringLiteral("hunter2")}));
    ASSERT_TRUE(waitForLine(secret, "owned"));
    // Several polls later the marked copy is still not there.
    QThread::msleep(1200);
    EXPECT_EQ(items(history), "items copied in a terminal");

    // The editor is in front; the history pastes its entry there.
    const QByteArray ready = editor.output();
    const xcb_window_t window = ready.mid(ready.indexOf("ready ") + 6).split('\n').first().toUInt();
    session->activate(window);
    ASSERT_TRUE(eventually([&] { return session->hasKeyboard(window); }));
    EXPECT_TRUE(history.ask("paste 0", "pasting").startsWith("pasting 1")) << history.output().toStdString();
    EXPECT_TRUE(waitForLine(editor, "text copied in a terminal")) << editor.output().toStdString();
    EXPECT_EQ(items(history), "items copied in a terminal") << "the paste is no new copy";
}

} // namespace
} // namespace morvick::e2e
