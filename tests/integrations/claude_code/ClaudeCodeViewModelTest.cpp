/*
 * Pins down the words a Claude Code session is turned into: tile status and button, elapsed time,
 * headline, countdown and permission summary, and also which terminal gets opened. Time, home
 * folder and process names are passed in as arguments, so the expected texts can be written out in
 * full. The interface language is the one state that outlives a test. The language test changes it
 * and sets English again at its end, because the other tests compare English words.
 */
#include "foundation/Localization.h"
#include "integrations/claude_code/ui/ClaudeCodeCard.h"
#include "integrations/claude_code/ui/ClaudeCodeViewModel.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace morvick;
namespace VM = ClaudeCodeViewModel;
using ViewState = ClaudeCodeActivity::State;

TEST(ClaudeCodeViewModel, TileStatusForEveryState)
{
    // The finished case in the table ended at 23:50 the day before, 15 hours and 10 minutes before
    // this moment. It must still read "Done yesterday", so the calendar day decides and not a span
    // of 24 hours.
    const QDateTime now(QDate(2026, 3, 10), QTime(15, 0));
    struct Case {
        ClaudeCodeSummary summary;
        bool installed;
        bool listening;
        QString status;
        // No value means the tile offers no button at all, which differs from a button with empty
        // text.
        std::optional<QString> capsule;
    };
    // The second row carries a working session but no installed hooks, and still reads "Not
    // connected": a missing installation outranks whatever the summary says. When installed but
    // not listening, the button changes from "Connect" to "Retry".
    const Case cases[] = {
        {{}, false, false, "Not connected", "Connect"},
        {{.title = "x", .state = ViewState::working}, false, false, "Not connected", "Connect"},
        {{}, true, false, "No sessions", "Retry"},
        {{}, true, true, "No sessions", std::nullopt},
        {{.state = ViewState::ready}, true, true, "Ready", std::nullopt},
        {{.state = ViewState::working}, true, true, "In progress", std::nullopt},
        {{.state = ViewState::attention, .request = ClaudeCodeRequest::permission("Bash")}, true, true, "Wants to use Bash", std::nullopt},
        {{.state = ViewState::attention, .request = ClaudeCodeRequest::permission("mcp__x__y")}, true, true, "Wants to use a connected tool", std::nullopt},
        {{.state = ViewState::attention, .request = ClaudeCodeRequest::question()}, true, true, "Has a question", std::nullopt},
        {{.state = ViewState::attention}, true, true, "Needs your input", std::nullopt},
        {{.state = ViewState::completed}, true, true, "Done", std::nullopt},
        {{.state = ViewState::completed, .finished = QDateTime(QDate(2026, 3, 9), QTime(23, 50))}, true, true, "Done yesterday", std::nullopt},
        {{.state = ViewState::failed}, true, true, "Stopped with an error", std::nullopt},
        {{.state = ViewState::ended}, true, true, "Last session", std::nullopt},
    };
    for (const Case& c : cases) {
        const VM::Tile tile = VM::tile(c.summary, c.installed, c.listening, now);
        // The rows have no names, so the expected status is printed to tell which one failed.
        EXPECT_EQ(tile.status, c.status) << qPrintable(c.status);
        EXPECT_EQ(tile.capsule, c.capsule) << qPrintable(c.status);
    }
    EXPECT_EQ(VM::tile({}, false, false, now).title, "Claude Code");
    EXPECT_EQ(VM::tile({}, false, false, now).capsuleTooltip, "Add Morvick’s hooks to Claude Code");
    EXPECT_EQ(VM::tile({}, true, false, now).capsuleTooltip, "Reconnect to Claude Code");
    // An empty title in the summary is passed on as it is and not replaced by "Claude Code".
    EXPECT_EQ(VM::tile({.title = ""}, true, true, now).title, "");
    EXPECT_TRUE(VM::tile({.state = ViewState::failed}, true, true, now).needsAttention);
    // For a turn finished earlier the same day a clock time follows. The check stops at the
    // prefix, so it does not depend on how that time is written.
    EXPECT_TRUE(VM::completedText(QDateTime(QDate(2026, 3, 10), QTime(14, 5)), now).startsWith("Done at "));
}

TEST(ClaudeCodeViewModel, AFinishedTurnSaysHowLongAgo)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    // The values sit on both sides of each change of unit, and parts of a unit are dropped, not
    // rounded: 3599 seconds are 59 minutes, 86399 are 23 hours. A negative age, from a time
    // slightly in the future, counts as "Just now".
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {{-5, "Just now"}, {0, "Just now"}, {59, "Just now"}, {60, "1 min ago"}, {3599, "59 min ago"},
        {3600, "1 hr ago"}, {86399, "23 hr ago"}, {86400, "1 d ago"}, {3 * 86400 + 5, "3 d ago"}};
    for (const auto& c : cases)
        EXPECT_EQ(VM::relativeText(t, t.addSecs(c.seconds)), c.text) << c.seconds;
}

TEST(ClaudeCodeViewModel, HowLongAgoSpeaksEachLanguageWithItsPluralForms)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    // This object is not handed to relativeText, yet setLanguage changes what that function
    // returns, so the language holds for the whole process.
    Translations translations;
    // One day and several days are both listed because the word for day changes with the number,
    // as in "1 jour" and "3 jours".
    const struct {
        const char* language;
        qint64 seconds;
        const char* text;
    } cases[] = {{"en", 120, "2 min ago"}, {"en", 2 * 86400, "2 d ago"}, {"fr", 30, "À l’instant"},
        {"fr", 86400, "il y a 1 jour"}, {"fr", 3 * 86400, "il y a 3 jours"}, {"fr", 7200, "il y a 2 h"},
        {"es", 86400, "hace 1 día"}, {"es", 2 * 86400, "hace 2 días"}, {"es", 60, "hace 1 min"},
        {"pt", 86400, "há 1 dia"}, {"pt", 5 * 86400, "há 5 dias"}, {"pt", 3 * 3600, "há 3 h"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(translations.setLanguage(QString::fromLatin1(c.language)));
        EXPECT_EQ(VM::relativeText(t, t.addSecs(c.seconds)), QString::fromUtf8(c.text)) << c.language;
    }
    // Put English back, or tests that run later in this process would meet Portuguese.
    ASSERT_TRUE(translations.setLanguage(QStringLiteral("en")));
}

TEST(ClaudeCodeViewModel, HeroHeadlineAndButtonFollowTheSession)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    ClaudeCodeActivity s {.id = "a", .project = "/home/me/app", .title = "app", .state = ViewState::working, .updated = t};
    EXPECT_EQ(VM::hero(s, "/home/me").headline, "In progress");
    EXPECT_EQ(VM::hero(s, "/home/me").subtitle, "~/app");
    // The two paths agree only up to "/home/me", so this home does not contain the project and the
    // path is shown whole.
    EXPECT_EQ(VM::hero(s, "/home/meow").subtitle, "/home/me/app");
    // Once an activity is known it takes the place of the general "In progress".
    s.activity = "Reading a.txt";
    EXPECT_EQ(VM::hero(s, "").headline, "Reading a.txt");
    EXPECT_EQ(VM::hero(s, "").primaryTitle, "Open Claude Code");
    // The activity set above is still there, but a session that waits for the user shows its
    // request in the headline instead.
    s.state = ViewState::attention;
    s.request = ClaudeCodeRequest::question();
    s.detail = "Which one?";
    EXPECT_EQ(VM::hero(s, "").headline, "Claude has a question");
    EXPECT_EQ(VM::hero(s, "").request, "Which one?");
    EXPECT_EQ(VM::hero(s, "").primaryTitle, "Answer in Claude Code");
    // The detail still says "Which one?", yet no request text is expected once a permission is
    // held.
    s.request = ClaudeCodeRequest::permission("mcp__db__query");
    s.permission = ClaudeCodePermission {"R", "mcp__db__query", "select", false};
    EXPECT_EQ(VM::hero(s, "").headline, "Claude wants to use a connected tool");
    EXPECT_EQ(VM::hero(s, "").request, std::nullopt);
    EXPECT_EQ(VM::hero(s, "").primaryTitle, "Answer in Claude Code instead");
    // Assigning a whole new value also clears the request, detail and permission left by the steps
    // above. The empty project gives no subtitle, not an empty one.
    s = {.id = "a", .project = "", .title = "t", .state = ViewState::completed, .updated = t};
    EXPECT_EQ(VM::hero(s, "").headline, "Done — ready for your review");
    EXPECT_EQ(VM::hero(s, "").primaryTitle, "Review in Claude Code");
    EXPECT_EQ(VM::hero(s, "").subtitle, std::nullopt);

    // 30 seconds are gone and 70 remain, so the countdown spans 100 seconds. At exactly 100 it has
    // no value, where one might expect zero.
    EXPECT_EQ(VM::countdownSeconds(t, t.addSecs(30)), 70);
    EXPECT_EQ(VM::durationText(70), "1:10");
    // From an hour up the text means hours and minutes: 3900 seconds are 1 hour and 5 minutes. The
    // 70 seconds above are minutes and seconds in the same form.
    EXPECT_EQ(VM::durationText(3900), "1:05");
    EXPECT_EQ(VM::countdownSeconds(t, t.addSecs(100)), std::nullopt);

    QString tenLines;
    for (int i = 0; i < 10; ++i)
        tenLines += QString::number(i) + (i < 9 ? "\n" : "");
    // The card counts the lines as they show (ClaudeCodeServiceTest); the
    // summary keeps them all, and is marked only when the agent's was cut.
    const VM::Summary summary = VM::permissionSummary({"R", "Bash", tenLines, false});
    EXPECT_FALSE(summary.cut);
    EXPECT_EQ(summary.text, tenLines);
    EXPECT_FALSE(VM::permissionSummary({"R", "Bash", "ls", false}).cut);
    // The last field says the command was already shortened before it came here. That flag, not
    // the length of the text, adds the ellipsis.
    const VM::Summary shortened = VM::permissionSummary({"R", "Bash", "make", false, true});
    EXPECT_TRUE(shortened.cut);
    EXPECT_EQ(shortened.text, "make…");
}

TEST(ClaudeCodeViewModel, TheTerminalOpenedIsTheOneInUse)
{
    using A = ClaudeCodeCardActions;
    // Two of the running programs can also be started, and the later one, ghostty, wins over
    // kitty. The shell matches nothing and is passed over.
    EXPECT_EQ(A::chooseTerminal({"bash", "kitty", "ghostty"}, {"kitty", "ghostty", "xterm"}), "ghostty");
    // With no known terminal running, the first that can be started is taken.
    EXPECT_EQ(A::chooseTerminal({"bash"}, {"konsole", "xterm"}), "konsole");
    EXPECT_EQ(A::chooseTerminal({"kitty"}, {"xterm"}), "xterm"); // running, but not found to start
    // Server processes and names the kernel cut short still tell the terminal.
    EXPECT_EQ(A::chooseTerminal({"gnome-terminal-"}, {"kitty", "gnome-terminal"}), "gnome-terminal");
    // A running name also matches when the terminal's name is followed by a dash: "wezterm-gui"
    // stands for wezterm.
    EXPECT_EQ(A::chooseTerminal({"wezterm-gui"}, {"kitty", "wezterm"}), "wezterm");
    EXPECT_EQ(A::chooseTerminal({"footloose"}, {"kitty", "foot"}), "kitty") << "no prefix without its dash";
    EXPECT_EQ(A::chooseTerminal({"bash"}, {"ptyxis"}), "ptyxis");
    EXPECT_EQ(A::chooseTerminal({}, {}), std::nullopt);
}
