/*
 * Keeps windows and tabs for five browsers and answers the scripts that list, open, select, close
 * and control them. Once install() has registered the responders, answer() works from fragments of
 * the script's text: listing and opening come first, and other scripts must name a window and a
 * tab that exist, and match the tab's address if they give one. Windows are kept front to back, so
 * selecting a tab also reorders them. The lock covers the window lists and the last selection.
 */
#include "platform/sim/apps/SimBrowsers.h"

#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimScriptWorld.h"

#include <QMutexLocker>
#include <QRegularExpression>

namespace morvick {

namespace {

using D = ScriptDescriptor;

// Safari and Arc are named because their tabs carry no id here (it stays 0); scripts reach those
// tabs by position.
const QString safari = QStringLiteral("com.apple.Safari");
const QString arc = QStringLiteral("company.thebrowser.Browser");

// All refusals in answer() share this code, so only the message tells them apart.
Error scriptFailure(const QString& message)
{
    return ScriptHost::scriptError(-2700, message);
}

// The pattern must have one capture group holding the digits. No match, or a number too large for
// 64 bits, gives nullopt.
std::optional<qint64> number(const QString& source, const QString& pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(source);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = match.captured(1).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// The address a script compares the tab with, out of its string literal.
std::optional<QString> expectedURL(const QString& source)
{
    static const QRegularExpression literal(QStringLiteral("is not \"((?:[^\"\\\\]|\\\\.)*)\" then error"));
    const QRegularExpressionMatch match = literal.match(source);
    if (!match.hasMatch())
        return std::nullopt;
    QString text;
    const QString raw = match.captured(1);
    // Unescaping in a single pass keeps an escaped backslash from joining the letter after it:
    // a\\nb becomes a\nb with a real backslash and n, not a line break.
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar next = raw[++i];
            text += next == QLatin1Char('n') ? QChar('\n') : next == QLatin1Char('r') ? QChar('\r') : next;
        } else {
            text += raw[i];
        }
    }
    return text;
}

} // namespace

SimBrowsers::SimBrowsers(SimDesktop& desktop, SimScriptWorld& scripts)
    : m_desktop(desktop)
    , m_scripts(scripts)
{
    // Each browser starts with two windows: a video and a plain page, then a
    // search page.
    qint64 nextID = 1000;
    // The counter runs on across browsers, so starting tab ids are unique among them: Chrome gets
    // 1001 to 1003, Brave 1004 to 1006. The window numbers 101 and 102 repeat in each browser and
    // mean something only within one.
    for (const QString& id : browserIdentifiers()) {
        const bool ids = id != safari && id != arc;
        Window first{101, {}, 1};
        first.tabs.append({QStringLiteral("Morning Jazz – Video"), QStringLiteral("https://video.example.com/watch?v=1"),
                           ids ? ++nextID : 0, 1, true, false});
        first.tabs.append({QStringLiteral("Example Domain"), QStringLiteral("https://example.com/"), ids ? ++nextID : 0});
        Window second{102, {}, 1};
        second.tabs.append({QStringLiteral("Search"), QStringLiteral("https://search.example.org/?q=dock"),
                            ids ? ++nextID : 0});
        m_windows.insert(id, {first, second});
    }
}

const QStringList& SimBrowsers::browserIdentifiers()
{
    static const QStringList list{safari, QStringLiteral("com.google.Chrome"), QStringLiteral("com.brave.Browser"),
                                  QStringLiteral("com.microsoft.edgemac"), arc};
    return list;
}

void SimBrowsers::install()
{
    for (const QString& id : browserIdentifiers())
        m_scripts.respond(id, [this, id](const QString& source) { return answer(id, source); });
}

// The address of the tab last selected by script in this browser, as it was at that moment; empty
// if none has been.
QString SimBrowsers::selected(const QString& bundleIdentifier) const
{
    QMutexLocker lock(&m_lock);
    return m_selected.value(bundleIdentifier);
}

Result<ScriptDescriptor> SimBrowsers::answer(const QString& id, const QString& source)
{
    const bool running = m_desktop.applicationByBundleId(id) != nullptr;
    const bool listing = source.contains(QLatin1String("set tabList to {}"));
    const bool newTab = source.contains(QLatin1String("make new"));
    // A closed browser lists no tabs without failing, is started by a request for a new tab, and
    // refuses everything else.
    if (!running && listing)
        return D::list({});
    if (!running && !newTab)
        return fail(scriptFailure(QStringLiteral("The browser is closed.")));
    // Done before the lock is taken, so that code set off by the launch can call selected()
    // without blocking on this thread.
    if (!running)
        m_desktop.launch(id);

    QMutexLocker lock(&m_lock);
    QList<Window>& windows = m_windows[id];
    if (listing) {
        QList<D> rows;
        for (qsizetype w = 0; w < windows.size(); ++w) {
            const Window& window = windows[w];
            for (qsizetype t = 0; t < window.tabs.size(); ++t) {
                const Tab& tab = window.tabs[t];
                // Arc's windows are given by position, counted from 1, because its scripts name
                // them that way; the others give the window's id.
                rows.append(D::list({D::text(tab.title), D::text(tab.url),
                                     D::integer(id == arc ? w + 1 : window.id), D::integer(t + 1),
                                     D::integer(tab.id)}));
                // Checked after each row, so a listing stops at exactly 150 tabs.
                if (rows.size() >= 150)
                    return D::list(rows);
            }
        }
        return D::list(rows);
    }
    if (newTab) {
        // Closing the last tab removes its window, so there may be none left to open a tab in.
        if (windows.isEmpty())
            windows.append(Window{200 + windows.size(), {}, 1});
        // The count is taken before the append: a front window with two tabs gets tab id 9002, and
        // activeIndex, counted from 1, becomes 3.
        windows.front().tabs.append({QStringLiteral("New Tab"), QStringLiteral("about:blank"), id == safari || id == arc ? 0 : 9000 + windows.front().tabs.size()});
        windows.front().activeIndex = int(windows.front().tabs.size());
        return D::missingValue();
    }

    // The window the script names, by id or (Arc) by position.
    Window* window = nullptr;
    int windowPosition = 0;
    // A script that gives a window id is not tried by position as well, so an unknown id fails
    // below. The index is kept beside the pointer for the later removal or move.
    if (const auto w = number(source, QStringLiteral("window id (\\d+)"))) {
        for (qsizetype i = 0; i < windows.size(); ++i)
            if (windows[i].id == *w) {
                window = &windows[i];
                windowPosition = int(i);
            }
    } else if (const auto position = number(source, QStringLiteral("set w to window (\\d+)"))) {
        if (*position >= 1 && *position <= windows.size()) {
            window = &windows[*position - 1];
            windowPosition = int(*position - 1);
        }
    }
    if (!window)
        return fail(scriptFailure(QStringLiteral("Can’t get window.")));
    // The tab, by its id or its position.
    qsizetype tabIndex = -1;
    const std::optional<qint64> nativeID = number(source, QStringLiteral("is (\\d+) then\\n"))
                                               .or_else([&] { return number(source, QStringLiteral("tab id (\\d+)")); });
    // An id settles the matter: if no tab has it, the script fails instead of falling back to a
    // position that may now hold another tab.
    if (nativeID) {
        for (qsizetype t = 0; t < window->tabs.size(); ++t)
            if (window->tabs[t].id == *nativeID)
                tabIndex = t;
        if (tabIndex < 0)
            return fail(scriptFailure(source.contains(QLatin1String("selectedIndex"))
                                          ? QStringLiteral("This tab is no longer open.")
                                          : QStringLiteral("Tab closed. Refresh and try again.")));
    } else if (const auto position = number(source, QStringLiteral("tab (\\d+) of w"))) {
        if (*position >= 1 && *position <= window->tabs.size())
            tabIndex = *position - 1;
    }
    if (tabIndex < 0)
        return fail(scriptFailure(QStringLiteral("Can’t get tab.")));
    Tab& tab = window->tabs[tabIndex];
    // Guards against acting on a different page after tabs have moved or navigated. A script
    // without such a comparison skips the check.
    if (const std::optional<QString> expected = expectedURL(source); expected && *expected != tab.url)
        return fail(scriptFailure(QStringLiteral("Tab changed. Refresh and try again.")));

    // The answer gives the state after the change, so pausing an unmuted page with one medium
    // gives 1|0|0. Play and mute have no effect on a page without media, and a script with none of
    // these commands only reads.
    if (source.contains(QLatin1String("javascript")) || source.contains(QLatin1String("do JavaScript"))) {
        if (source.contains(QLatin1String("e.pause()")))
            tab.playing = false;
        else if (source.contains(QLatin1String("e.play()")))
            tab.playing = tab.mediaCount > 0;
        else if (source.contains(QLatin1String("e.muted = true")))
            tab.muted = tab.mediaCount > 0;
        else if (source.contains(QLatin1String("e.muted = false")))
            tab.muted = false;
        return D::text(QStringLiteral("%1|%2|%3").arg(tab.mediaCount).arg(tab.playing ? 1 : 0).arg(tab.muted ? 1 : 0));
    }
    if (source.contains(QLatin1String("close t\n")) || source.contains(QLatin1String("close tab "))) {
        // The reference tab is invalid from here on, and so is window once its entry is removed.
        window->tabs.removeAt(tabIndex);
        if (window->tabs.isEmpty())
            windows.removeAt(windowPosition);
        return D::missingValue();
    }
    // Select: the window comes to the front with the tab active.
    window->activeIndex = int(tabIndex + 1);
    // Recorded before the move, which shifts the list's entries and leaves window pointing at a
    // slot that may hold another window.
    m_selected.insert(id, tab.url);
    // Listings and Arc's positions follow this order: selecting in window 2 makes it window 1 for
    // the next script.
    windows.move(windowPosition, 0);
    return D::missingValue();
}

} // namespace morvick
