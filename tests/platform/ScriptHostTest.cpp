/*
 * Exercises a simulated script host end to end. Source text is compiled, its target application is
 * worked out, and a scripted world supplies the answer or an error number. Tests first teach that
 * world which applications exist, what they reply and how they fail, then run scripts and compare
 * the result. Compile errors and execution errors come back through the same result type. The
 * remaining tests check the descriptor values that carry answers, and the quoting of text placed
 * into a script.
 */
#include "platform/sim/SimFaults.h"
#include "platform/sim/SimScriptHost.h"
#include "platform/sim/SimScriptWorld.h"

#include <gtest/gtest.h>

using namespace morvick;

namespace {

using D = ScriptDescriptor;

class ScriptHostTest : public ::testing::Test {
protected:
    // Joins both stages, so a test sees a compile error and a run-time error in the same way. A
    // script that doesn't compile never reaches the world.
    Result<ScriptDescriptor> run(const QString& source)
    {
        auto compiled = host.compile(source);
        if (!compiled)
            return fail(compiled.error());
        return host.execute(*compiled);
    }

    // Declaration order matters: the world is built on the faults and the host on the world, and
    // members are constructed from top to bottom.
    SimFaults faults;
    SimScriptWorld world{faults};
    SimScriptHost host{world};
};

TEST_F(ScriptHostTest, ApplicationsAnswerWhatTheyWereTaught)
{
    // Three applications, each in a different state: running and willing, present but not running,
    // and running with consent denied. The cases below expect a distinct outcome for each.
    world.addApplication(QStringLiteral("com.apple.Music"), QStringLiteral("Music"));
    world.addApplication(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"), /*running=*/false);
    world.addApplication(QStringLiteral("com.apple.finder"), QStringLiteral("Finder"));
    world.setConsent(QStringLiteral("com.apple.finder"), SimScriptWorld::Consent::denied);
    // The replies are chosen by searching the script text, the first match winning. Asking for the
    // artist matches none of the three phrases and falls through to the error.
    world.respond(QStringLiteral("com.apple.Music"), [](const QString& source) -> Result<ScriptDescriptor> {
        if (source.contains(QStringLiteral("name of current track")))
            return D::text(QStringLiteral("Song"));
        if (source.contains(QStringLiteral("player state")))
            return D::list({D::text(QStringLiteral("id")), D::missingValue(), D::integer(45)});
        if (source.contains(QStringLiteral("properties")))
            return D::record({{QStringLiteral("volume"), D::real(0.5)}, {QStringLiteral("shuffle"), D::boolean(true)}});
        return fail(ScriptHost::scriptError(-1728, QStringLiteral("Can't get current track.")));
    });

    const D list = D::list({D::text(QStringLiteral("id")), D::missingValue(), D::integer(45)});
    const D record = D::record({{QStringLiteral("volume"), D::real(0.5)}, {QStringLiteral("shuffle"), D::boolean(true)}});
    // Without an answer the case expects a failure with errorNumber; with one, the number is
    // ignored.
    struct Case {
        const char* source;
        std::optional<D> answer;
        int errorNumber;
    };
    // The second case addresses its target by name and in block form, and must reach the same
    // application as the id does. An application that nobody added gives -1728, the same number
    // the taught reply uses for a missing track.
    const Case cases[] = {
        {"tell application id \"com.apple.Music\" to return name of current track", D::text(QStringLiteral("Song")), 0},
        {"tell application \"Music\"\n    return player state\nend tell", list, 0},
        {"tell application id \"com.apple.Music\" to get properties", record, 0},
        {"tell application id \"com.apple.Music\" to get artist of current track", std::nullopt, -1728},
        {"tell application id \"com.apple.finder\" to count items", std::nullopt, -1743},
        {"tell application id \"com.apple.Notes\" to count notes", std::nullopt, -600},
        {"tell application id \"com.example.missing\" to quit", std::nullopt, -1728},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        const auto result = run(QString::fromUtf8(c.source));
        if (c.answer) {
            ASSERT_TRUE(result) << result.error().message.toStdString();
            EXPECT_EQ(*result, *c.answer) << result->toString().toStdString();
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(result.error().domain, QStringLiteral("Morvick.ScriptHost"));
            EXPECT_EQ(result.error().code, c.errorNumber);
        }
    }
    // Scripts turned away for consent, for an application that isn't running or for an unknown
    // target are counted as well: all seven cases.
    EXPECT_EQ(world.executionCount(), int(std::size(cases)));
    EXPECT_EQ(world.lastSource(), QStringLiteral("tell application id \"com.example.missing\" to quit"));
}

TEST_F(ScriptHostTest, StandingFailuresAndExactAnswers)
{
    const QString play = QStringLiteral("tell application id \"com.spotify.client\" to playpause");
    // An exact answer belongs to this one text. It also suffices to make the application known,
    // which was never added; any other script sent to it gets -1708.
    world.answer(QStringLiteral("com.spotify.client"), play, D());
    EXPECT_TRUE(run(play));
    EXPECT_EQ(run(QStringLiteral("tell application id \"com.spotify.client\" to next track")).error().code, -1708);

    // A standing failure takes precedence over the taught answer until it is cleared, and the
    // answer is still there afterwards.
    world.fail(QStringLiteral("com.spotify.client"), -1743, QStringLiteral("Not authorized."));
    EXPECT_EQ(run(play).error(), (Error{QStringLiteral("Morvick.ScriptHost"), -1743, QStringLiteral("Not authorized.")}));
    // An error without number or message still reads as a script error.
    world.fail(QStringLiteral("com.spotify.client"), std::nullopt, std::nullopt);
    EXPECT_EQ(run(play).error(), (Error{QStringLiteral("Morvick.ScriptHost"), -1, QStringLiteral("Automation failed")}));
    world.clearFailure(QStringLiteral("com.spotify.client"));
    EXPECT_TRUE(run(play));

    // Armed for a single use: the first run times out and the next one finds the answer again.
    faults.arm(QStringLiteral("script.execute"), SimFault::timeout(1));
    EXPECT_EQ(run(play).error().code, -1712);
    EXPECT_TRUE(run(play));
}

TEST_F(ScriptHostTest, MalformedScriptsFailToCompileWithScriptErrors)
{
    // In order: a block left open, an "end tell" after a one-line tell that opened no block, an
    // "end repeat" closing an "if", a string without its closing quote and a comment without its
    // end.
    const char* broken[] = {
        "tell application id \"com.apple.Notes\"\n  activate",
        "tell application \"Finder\" to activate\nend tell",
        "tell application \"Finder\"\n  if x then\n  end repeat\nend tell",
        "return \"unterminated",
        "(* never closed",
    };
    for (const char* source : broken) {
        SCOPED_TRACE(source);
        const auto compiled = host.compile(QString::fromUtf8(source));
        ASSERT_FALSE(compiled);
        EXPECT_TRUE(ScriptHost::isScriptError(compiled.error()));
        EXPECT_EQ(compiled.error().code, ScriptHost::expectedButFound);
        EXPECT_FALSE(compiled.error().message.isEmpty());
    }
    // Compiling alone must not run anything.
    EXPECT_EQ(world.executionCount(), 0);
}

TEST_F(ScriptHostTest, WellFormedScriptsFindTheirTargetOutsideStringsAndComments)
{
    // Full of forms that could upset block counting. The "if" on the first line ends with its own
    // statement and takes no "end if", while "on error" and "else if" continue a block already
    // open.
    const QString xcode = QStringLiteral(
        "if application id \"com.apple.dt.Xcode\" is not running then error \"Open a project in Xcode first.\"\n"
        "tell application id \"com.apple.dt.Xcode\"\n"
        "    set projectList to {}\n"
        "    repeat with i from 1 to count of nameList\n"
        "        try\n"
        "            set end of projectList to {(item i of fileList) as text, item i of nameList}\n"
        "        end try\n"
        "    end repeat\n"
        "    try\n        set r to 1\n    on error\n        set r to 2\n    end try\n"
        "    if r is 1 then\n        set r to 3\n    else if r is 2 then\n        set r to 4\n    end if\n"
        "end tell");
    EXPECT_EQ(SimScriptHost::analyse(xcode), (ScriptTarget{QStringLiteral("com.apple.dt.Xcode"), {}}));

    // Words inside literals and comments neither open blocks nor name targets.
    const QString quoted = QStringLiteral("-- tell application \"Mail\"\n(* tell (* nested *) *)\n"
                                          "tell application \"Notes\" to make new note with properties {body:")
                           + ScriptHost::stringLiteral(QStringLiteral("tell application \"X\"\nend \\ \"if\""))
                           + QStringLiteral("}");
    // The comments name Mail and the string names X, yet the target is Notes, and its name lands
    // in the second field because no id was given. Comments nest, so the first closing mark
    // doesn't end the outer one.
    EXPECT_EQ(SimScriptHost::analyse(quoted), (ScriptTarget{{}, QStringLiteral("Notes")}));
}

TEST(ScriptDescriptorTest, CoercionsAndItemsReadLikeTheScriptLanguage)
{
    // Items count from 1, as in the script language, so both 0 and 6 lie outside this list of
    // five.
    const D list = D::list({D::text(QStringLiteral("12")), D::real(45), D::missingValue(), D::integer(1),
                            D::text(QStringLiteral("abc"))});
    EXPECT_EQ(list.item(1).stringValue(), QStringLiteral("12"));
    EXPECT_EQ(list.item(1).int32Value(), 12);
    EXPECT_EQ(list.item(2).doubleValue(), 45.0);
    // A whole real prints without a fraction.
    EXPECT_EQ(list.item(2).stringValue(), QStringLiteral("45"));
    EXPECT_EQ(list.item(3).booleanValue(), std::nullopt); // missing value is no flag
    EXPECT_EQ(list.item(3).stringValue(), std::nullopt);
    EXPECT_EQ(list.item(4).booleanValue(), true);
    EXPECT_EQ(list.item(5).doubleValue(), std::nullopt);
    EXPECT_TRUE(list.item(6).isNull()); // beyond the end
    EXPECT_TRUE(list.item(0).isNull());
    // Beyond the 32-bit range, whose top is 2147483647, there is no value rather than a wrapped
    // one.
    EXPECT_EQ(D::real(3e10).int32Value(), std::nullopt);

    const D record = D::record({{QStringLiteral("b"), D::boolean(false)}, {QStringLiteral("a"), D::text("x")}});
    // Fields keep the order they were given in; sorting would put a first.
    EXPECT_EQ(record.keys(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(record.field(QStringLiteral("b")).booleanValue(), false);
    EXPECT_TRUE(record.field(QStringLiteral("z")).isNull());
    EXPECT_EQ(record.toString(), QStringLiteral("{b:false, a:\"x\"}"));
}

TEST(ScriptDescriptorTest, StringLiteralEscapesBackslashesFirst)
{
    // The text holds a backslash directly before a quote, which should become three backslashes
    // and a quote. Escaping quotes first would double the backslash just added for the quote,
    // giving four and a bare quote that ends the literal early.
    EXPECT_EQ(ScriptHost::stringLiteral(QStringLiteral("a\\\"b\nc\r")), QStringLiteral("\"a\\\\\\\"b\\nc\\r\""));
}

} // namespace
