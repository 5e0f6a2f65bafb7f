/*
 * Checks the integration catalogue and the list of access states against values written out by
 * hand. The first test walks the catalogue beside a table, so it pins the order of the entries as
 * well as their raw values, bundle identifiers and access kinds. The second covers the way back
 * from text to value, which must be exact, and does the same round trip for the access states.
 */
#include "system/workspace/IntegrationPermission.h"
#include "system/workspace/PermissionAccess.h"

#include <gtest/gtest.h>

using namespace morvick;

TEST(IntegrationPermission, CatalogueListsEveryIntegrationWithItsAccessKind)
{
    struct Row {
        const char* raw;
        const char* bundle;
        const char* kind;
    };
    // The rows are compared by index, so a new integration needs its row at the same position as
    // in allCases(), not just somewhere in the table.
    const Row expected[] = {
        {"mail", "com.apple.mail", "Automation"},
        {"chatGPT", "com.openai.chat", "Accessibility"},
        {"claude", "com.anthropic.claudefordesktop", "Local hooks"},
        {"calendar", "com.apple.iCal", "Calendar access"},
        {"spotify", "com.spotify.client", "Automation"},
        {"music", "com.apple.Music", "Automation"},
        {"safari", "com.apple.Safari", "Automation"},
        {"chrome", "com.google.Chrome", "Automation"},
        {"brave", "com.brave.Browser", "Automation"},
        {"edge", "com.microsoft.edgemac", "Automation"},
        {"vivaldi", "com.vivaldi.Vivaldi", "Automation"},
        {"opera", "com.operasoftware.Opera", "Automation"},
        {"arc", "company.thebrowser.Browser", "Automation"},
        {"xcode", "com.apple.dt.Xcode", "Accessibility + Automation"},
        {"terminal", "com.apple.Terminal", "Accessibility for window titles"},
        {"iTerm", "com.googlecode.iterm2", "Accessibility for window titles"},
        {"ghostty", "com.mitchellh.ghostty", "Accessibility for window titles"},
        {"calculator", "com.apple.calculator", "Accessibility"},
        {"finder", "com.apple.finder", "Automation"},
        {"notes", "com.apple.Notes", "Automation"},
        {"reminders", "com.apple.reminders", "No permission needed"},
        {"jwLibrary", "org.jw.jwlibrary", "No permission needed"},
        {"systemDock", "com.apple.systemevents", "Automation"},
    };
    const auto& all = IntegrationPermission::allCases();
    // This has to stop the test on a mismatch, because the loop below indexes expected with the
    // catalogue's size and would read past the table if the catalogue were longer.
    ASSERT_EQ(all.size(), std::size(expected));
    int automation = 0, accessibility = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(expected[i].raw);
        EXPECT_EQ(all[i].rawValue(), QString::fromLatin1(expected[i].raw));
        EXPECT_EQ(all[i].id(), all[i].rawValue());
        EXPECT_EQ(all[i].bundleIdentifier(), QString::fromLatin1(expected[i].bundle));
        EXPECT_EQ(all[i].accessKind(), QString::fromLatin1(expected[i].kind));
        EXPECT_FALSE(all[i].title().isEmpty());
        EXPECT_FALSE(all[i].purpose().isEmpty());
        EXPECT_EQ(IntegrationPermission::fromRawValue(all[i].rawValue()), all[i]);
        automation += all[i].usesAutomation();
        accessibility += all[i].usesAccessibility();
    }
    // Xcode counts in both sums. Thirteen rows of plain Automation and Xcode make 14; ChatGPT,
    // Calculator, the three terminals and Xcode make 6.
    EXPECT_EQ(automation, 14);
    EXPECT_EQ(accessibility, 6);
    EXPECT_EQ(IntegrationPermission(IntegrationPermission::systemDock).title(), QStringLiteral("macOS Dock"));
    EXPECT_EQ(IntegrationPermission(IntegrationPermission::music).purpose(),
              IntegrationPermission(IntegrationPermission::spotify).purpose());
}

// Lookup is sensitive to case and gives no value for unknown or empty text, so a raw value that
// was stored must keep its spelling to be found again.
TEST(IntegrationPermission, RawValuesMatchExactly)
{
    EXPECT_FALSE(IntegrationPermission::fromRawValue(u"Mail"));
    EXPECT_FALSE(IntegrationPermission::fromRawValue(u"chatgpt"));
    EXPECT_FALSE(IntegrationPermission::fromRawValue(u""));
    EXPECT_EQ(IntegrationPermission::fromRawValue(u"iTerm"), IntegrationPermission(IntegrationPermission::iTerm));

    const auto& access = PermissionAccess::allCases();
    ASSERT_EQ(access.size(), 6u);
    for (const auto state : access)
        EXPECT_EQ(PermissionAccess::fromRawValue(state.rawValue()), state);
    // The first and last states are pinned by name, so reordering the ends of the list fails here
    // even though the round trip would still pass.
    EXPECT_EQ(access.front().rawValue(), QStringLiteral("allowed"));
    EXPECT_EQ(access.back().rawValue(), QStringLiteral("needsSetup"));
    EXPECT_FALSE(PermissionAccess::fromRawValue(u"Allowed"));
}
