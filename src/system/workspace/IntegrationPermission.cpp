/*
 * Answers what each integration is called, which application it reaches, which kinds of access it
 * uses and why. One constant table holds a row per case, and a permission is little more than an
 * index into it, so the accessors read their column through row(). Texts for the user are stored
 * as English source strings and translated when asked for, while raw values, titles and bundle
 * identifiers are returned as written. accessKind() is the exception: it derives its label from
 * the case and the two access flags instead of reading a column.
 */
#include "system/workspace/IntegrationPermission.h"

#include <QCoreApplication>

namespace morvick {

namespace {

// One integration's fixed data. The pointers refer to string literals, so they stay valid for the
// whole run and the table needs no construction at startup.
struct Row {
    // The key that fromRawValue() looks for; it must be unique, because the first match wins.
    const char* rawValue;
    const char* title;
    const char* bundleIdentifier;
    // The two flags are independent: xcode sets both, jwLibrary neither. accessKind() builds its
    // general labels from them.
    bool automation;
    bool accessibility;
    // English source text. QT_TRANSLATE_NOOP only marks it for extraction and leaves the literal
    // unchanged; purpose() does the translating.
    const char* purpose;
};

// Declaration order; the columns the settings page and onboarding show.
constexpr Row rows[IntegrationPermission::caseCount] = {
    { "mail", "Mail", "com.apple.mail", true, false,
        QT_TRANSLATE_NOOP(
            "IntegrationPermission", "View mailboxes and messages, and open replies in Mail.") },
    { "chatGPT", "ChatGPT", "com.openai.chat", false, true,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read visible conversations and their activity.") },
    { "claude", "Claude Code", "com.anthropic.claudefordesktop", false, false,
        QT_TRANSLATE_NOOP(
            "IntegrationPermission", "Receive task activity through local Claude Code hooks.") },
    { "calendar", "Calendar", "com.apple.iCal", false, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "View, create and edit your calendar events.") },
    { "spotify", "Spotify", "com.spotify.client", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Control playback, seeking and player volume.") },
    { "music", "Music", "com.apple.Music", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Control playback, seeking and player volume.") },
    { "safari", "Safari", "com.apple.Safari", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read and manage open browser tabs.") },
    { "chrome", "Google Chrome", "com.google.Chrome", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read and manage open browser tabs.") },
    { "brave", "Brave Browser", "com.brave.Browser", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read and manage open browser tabs.") },
    { "edge", "Microsoft Edge", "com.microsoft.edgemac", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read and manage open browser tabs.") },
    { "vivaldi", "Vivaldi", "com.vivaldi.Vivaldi", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read and manage open browser tabs.") },
    { "opera", "Opera", "com.operasoftware.Opera", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read and manage open browser tabs.") },
    { "arc", "Arc", "company.thebrowser.Browser", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read and manage open browser tabs.") },
    { "xcode", "Xcode", "com.apple.dt.Xcode", true, true,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read schemes, run builds and open Archives.") },
    { "terminal", "Terminal", "com.apple.Terminal", false, true,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Show terminal windows and running commands.") },
    { "iTerm", "iTerm", "com.googlecode.iterm2", false, true,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Show terminal windows and running commands.") },
    // The identifier the Ghostty terminal publishes for itself.
    { "ghostty", "Ghostty", "com.mitchellh.ghostty", false, true,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Show terminal windows and running commands.") },
    { "calculator", "Calculator", "com.apple.calculator", false, true,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Share the calculation in the open Calculator app.") },
    { "finder", "Finder", "com.apple.finder", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Read the unified Trash and open it in Finder.") },
    { "notes", "Notes", "com.apple.Notes", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Create a note when you submit a draft.") },
    { "reminders", "Reminders", "com.apple.reminders", false, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "See your open reminders and add new ones.") },
    { "jwLibrary", "JW Library", "org.jw.jwlibrary", false, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Open daily reading links in JW Library.") },
    // The system Dock is reached through System Events.
    { "systemDock", "macOS Dock", "com.apple.systemevents", true, false,
        QT_TRANSLATE_NOOP("IntegrationPermission", "Hide or restore the original macOS Dock.") },
};

// The case's value is the row index, with no check of the range. The rows must therefore stand in
// the order of the enumeration: inserting or moving a case without its row would give every case
// in between another integration's name, identifier and flags.
const Row& row(IntegrationPermission permission) { return rows[permission.value()]; }

} // namespace

std::optional<IntegrationPermission> IntegrationPermission::fromRawValue(QStringView rawValue)
{
    // An exact comparison that respects case: "iTerm" is found, "iterm" is not. The index of the
    // matching row becomes the case, which again relies on rows and cases sharing one order.
    for (int i = 0; i < caseCount; ++i) {
        if (rawValue == QLatin1String(rows[i].rawValue))
            return IntegrationPermission(Case(i));
    }
    // An unknown or empty text gives no permission instead of a default one, so callers have to
    // handle its absence.
    return std::nullopt;
}

const std::array<IntegrationPermission, IntegrationPermission::caseCount>& IntegrationPermission::allCases()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. A new case must be added to this list as well as to the table; the list follows
    // the order of the rows.
    static const auto all = [] {
        std::array<IntegrationPermission, caseCount> cases {
            mail, chatGPT, claude, calendar, spotify, music, safari, chrome, brave, edge, vivaldi, opera,
            arc, xcode, terminal, iTerm, ghostty, calculator, finder, notes, reminders, jwLibrary, systemDock};
        return cases;
    }();
    return all;
}

// Feeding this text to fromRawValue() gives the same permission back.
QString IntegrationPermission::rawValue() const { return QString::fromLatin1(row(*this).rawValue); }

QString IntegrationPermission::bundleIdentifier() const { return QString::fromLatin1(row(*this).bundleIdentifier); }

// Not translated, unlike purpose(): these are the applications' own names.
QString IntegrationPermission::title() const { return QString::fromLatin1(row(*this).title); }

bool IntegrationPermission::usesAutomation() const { return row(*this).automation; }

bool IntegrationPermission::usesAccessibility() const { return row(*this).accessibility; }

QString IntegrationPermission::purpose() const
{
    // Looked up on each call, so the text follows the translators installed at that moment. The
    // context must equal the one in the table's QT_TRANSLATE_NOOP marks, or the lookup finds
    // nothing and returns the English source.
    return QCoreApplication::translate("IntegrationPermission", row(*this).purpose);
}

QString IntegrationPermission::accessKind() const
{
    // Cases whose flags would give too general a label come first. The terminals have only the
    // accessibility flag and would read "Accessibility"; claude and calendar have neither flag and
    // would read "No permission needed". The third argument of translate() tells these short
    // labels apart from equal source texts used elsewhere.
    switch (m_case) {
    case terminal:
    case iTerm:
    case ghostty:
        return QCoreApplication::translate(
            "IntegrationPermission", "Accessibility for window titles", "Access label");
    case claude:
        return QCoreApplication::translate("IntegrationPermission", "Local hooks", "Access label");
    case calendar:
        return QCoreApplication::translate("IntegrationPermission", "Calendar access", "Access label");
    default:
        break;
    }
    // Both flags must be tested before either one alone; otherwise xcode would stop at
    // "Accessibility" and its automation would not be named. With one flag set, chatGPT gets
    // "Accessibility" and mail gets "Automation".
    if (usesAccessibility() && usesAutomation())
        return QCoreApplication::translate(
            "IntegrationPermission", "Accessibility + Automation", "Access label");
    if (usesAccessibility())
        return QCoreApplication::translate("IntegrationPermission", "Accessibility", "Access label");
    if (usesAutomation())
        return QCoreApplication::translate("IntegrationPermission", "Automation", "Access label");
    // Reached only with both flags false and no label of its own above, as for jwLibrary. A new
    // case without flags ends here too, so one that needs some other kind of access has to be
    // added to the switch.
    return QCoreApplication::translate("IntegrationPermission", "No permission needed", "Access label");
}

} // namespace morvick
