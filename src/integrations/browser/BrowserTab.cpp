/*
 * Builds the text of AppleScripts that list, select, close, open and run media JavaScript in
 * browser tabs; nothing here runs a script, it only returns strings. A browser is picked by its
 * bundle identifier, and three families get different wording: Safari, the Chromium list, and Arc.
 * The window, index and tab id columns that the listing script produces are the numbers the later
 * scripts address a tab by, so both sides must keep the same meaning for them. Since tabs can move
 * between listing and acting, the scripts check the address or the tab id and raise an error on a
 * mismatch. The media JavaScript answers with three fields joined by bars, which the parser turns
 * back into a state.
 */
#include "integrations/browser/BrowserTab.h"

#include "system/workspace/AppleScriptLiteral.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace morvick {

namespace {

// Safari and Arc are matched by exact identifier because each needs script wording of its own;
// neither is in the Chromium list.
const QString safari = QStringLiteral("com.apple.Safari");
const QString arc = QStringLiteral("company.thebrowser.Browser");

// An identifier added here becomes supported everywhere at once and receives the Chromium wording:
// "title", "minimized", "active tab index" and "execute ... javascript". It must therefore be a
// browser that understands those terms.
const QStringList& chromiumIdentifiers()
{
    static const QStringList list {
        QStringLiteral("com.google.Chrome"),          QStringLiteral("com.google.Chrome.beta"),
        QStringLiteral("com.google.Chrome.dev"),      QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("org.chromium.Chromium"),      QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.brave.Browser.beta"),     QStringLiteral("com.brave.Browser.nightly"),
        QStringLiteral("com.microsoft.edgemac"),      QStringLiteral("com.microsoft.edgemac.Beta"),
        QStringLiteral("com.microsoft.edgemac.Dev"),  QStringLiteral("com.microsoft.edgemac.Canary"),
        QStringLiteral("com.vivaldi.Vivaldi"),        QStringLiteral("com.operasoftware.Opera"),
        QStringLiteral("com.operasoftware.OperaGX"),
    };
    return list;
}

// Identifiers come from our own list, but they are embedded as literals all
// the same so nothing outside can reshape the script.
QString returningGuard(const QString& b)
{
    // The returned text stops just before the closing quote of the tell line, so what a caller
    // appends has to begin with that quote and a line break. The running test comes before the
    // tell block, because telling a closed application to do something would launch it. A closed
    // browser gives an empty list, not an error.
    const QString id = appleScriptEscaped(b);
    return QStringLiteral("if application id \"") + id + QStringLiteral("\" is not running then return {}\ntell application id \"") + id;
}

// Same shape as returningGuard, with the quote left open for the caller, but a closed browser
// raises an error. Acting on a tab that is gone has to be reported, whereas listing nothing is a
// valid answer.
QString failingGuard(const QString& b)
{
    const QString id = appleScriptEscaped(b);
    return QStringLiteral("if application id \"") + id
        + QStringLiteral("\" is not running then error ")
        + appleScriptStringLiteral(QCoreApplication::translate("BrowserTab", "The browser is closed."))
        + QStringLiteral("\ntell application id \"") + id;
}

} // namespace

std::optional<BrowserTabMediaState> BrowserTabMediaState::parse(const QString& text)
{
    // Empty pieces are dropped before counting, so "1||0" leaves two pieces and is refused.
    const QStringList pieces = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    if (pieces.size() != 3)
        return std::nullopt;
    // A decimal integer with an optional sign, nothing around it.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    // The pattern is tested before the conversion because toLongLong by itself ignores surrounding
    // spaces; " 2" is refused here.
    if (!integer.match(pieces[0]).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong count = pieces[0].toLongLong(&ok, 10);
    // Digits alone do not guarantee a value: a count too large for 64 bits passes the pattern and
    // fails here.
    if (!ok)
        return std::nullopt;
    // Only "0" and "1" are flags. Anything else, such as "true" or "2", gives no value, which
    // stays distinct from false.
    const auto flag = [](const QString& piece) -> std::optional<bool> {
        if (piece == QLatin1String("0"))
            return false;
        if (piece == QLatin1String("1"))
            return true;
        return std::nullopt;
    };
    const auto playing = flag(pieces[1]);
    const auto muted = flag(pieces[2]);
    // This tests whether the flags were readable, not what they say, so "2|0|0" passes.
    if (!playing || !muted)
        return std::nullopt;
    // The count is reduced to whether it is above zero: "2|1|0" becomes has media, playing, not
    // muted, and "0|0|0" becomes three times false.
    return BrowserTabMediaState {count > 0, *playing, *muted};
}

const QStringList& BrowserTab::supportedBrowserIdentifiers()
{
    // Built once on the first call, in the order Safari, Chromium family, Arc; the returned
    // reference stays valid afterwards.
    static const QStringList list = [] {
        QStringList all {safari};
        all += chromiumIdentifiers();
        all += arc;
        return all;
    }();
    return list;
}

// Exact, case-sensitive match. Arc answers false, which keeps it out of the native id and
// JavaScript branches below.
bool BrowserTab::isChromium(const QString& bundleIdentifier) { return chromiumIdentifiers().contains(bundleIdentifier); }

// These ids are a separate list from the bundle identifiers, though a few strings occur in both.
// The match is exact, so an id still carrying its ".desktop" ending is not found.
bool BrowserTab::isChromiumDesktopEntry(const QString& desktopFileID)
{
    static const QStringList entries{
        QStringLiteral("chromium"), QStringLiteral("chromium-browser"), QStringLiteral("org.chromium.Chromium"),
        QStringLiteral("google-chrome"), QStringLiteral("google-chrome-beta"), QStringLiteral("google-chrome-unstable"),
        QStringLiteral("com.google.Chrome"), QStringLiteral("brave-browser"), QStringLiteral("com.brave.Browser"),
        QStringLiteral("microsoft-edge"), QStringLiteral("microsoft-edge-beta"), QStringLiteral("microsoft-edge-dev"),
        QStringLiteral("com.microsoft.Edge"), QStringLiteral("vivaldi-stable"), QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("opera"), QStringLiteral("com.opera.Opera")};
    return entries.contains(desktopFileID);
}

std::optional<QString> BrowserTab::listScript(const QString& b)
{
    // Arc's rows carry the window's position where other browsers give a window id, and 0 as the
    // tab id. The select and close scripts rely on this by saying "window N" for Arc. A window
    // that raises an error is skipped by its try block.
    if (b == arc) {
        return returningGuard(b)
            + QStringLiteral("\"\n    set tabList to {}\n    set windowCount to count windows\n    repeat with windowIndex from 1 to windowCount\n        try\n            set w to window windowIndex\n            set titles to title of every tab of w\n            set links to URL of every tab of w\n            repeat with tabIndex from 1 to count titles\n                set end of tabList to {item tabIndex of titles as string, item tabIndex of links as string, windowIndex, tabIndex, 0}\n                if (count tabList) \u2265 150 then return tabList\n            end repeat\n        end try\n    end repeat\n    return tabList\nend tell");
    }
    const bool isSafari = b == safari;
    if (!isSafari && !isChromium(b))
        return std::nullopt;
    // Safari calls a tab's title "name", Chromium calls it "title".
    const QString p = isSafari ? QStringLiteral("name") : QStringLiteral("title");
    // Safari rows have no tab id: the statement that fetches ids is left blank, and the last
    // column is the constant 0 in both the fast path and the fallback.
    const QString x1 = isSafari ? QString() : QStringLiteral("set tabIDs to id of every tab of w");
    const QString x2 = isSafari ? QStringLiteral("0") : QStringLiteral("item tabIndex of tabIDs as integer");
    const QString x3 = isSafari ? QStringLiteral("0") : QStringLiteral("id of t as integer");
    // Titles and addresses are first fetched for a whole window in one request each; if that
    // fails, the tabs are read one by one. In the fallback the index is raised before the inner
    // try, so an unreadable tab 2 still leaves tab 3 numbered 3. The limit counts rows across
    // windows: with 100 tabs in the first window and 80 in the second, the list ends at the second
    // window's tab 50.
    return returningGuard(b) + QStringLiteral("\"\n    set tabList to {}\n    repeat with w in windows\n        try\n            set windowID to id of w as integer\n            set titles to ") + p
        + QStringLiteral(" of every tab of w\n            set links to URL of every tab of w\n            ") + x1
        + QStringLiteral("\n            repeat with tabIndex from 1 to count titles\n                set end of tabList to {item tabIndex of titles as string, item tabIndex of links as string, windowID, tabIndex, ")
        + x2
        + QStringLiteral("}\n                if (count tabList) \u2265 150 then return tabList\n            end repeat\n        on error\n            set tabIndex to 0\n            repeat with t in tabs of w\n                set tabIndex to tabIndex + 1\n                try\n                    set end of tabList to {")
        + p + QStringLiteral(" of t as string, URL of t as string, id of w as integer, tabIndex, ") + x3
        + QStringLiteral("}\n                end try\n                if (count tabList) \u2265 150 then return tabList\n            end repeat\n        end try\n    end repeat\n    return tabList\nend tell");
}

QString BrowserTab::id() const
{
    // A native id keeps the identity stable when the tab moves within its window or loads another
    // page. Without one, window 12 and index 3 give "12:3:" and the address, so either change
    // makes a new identity.
    if (nativeID)
        return QString::number(windowID) + QStringLiteral(":tab:") + QString::number(*nativeID);
    return QString::number(windowID) + QLatin1Char(':') + QString::number(index) + QLatin1Char(':')
        + QString::fromUtf8(url.toEncoded());
}

namespace {

// Whether the builders may address `tab` of browser `b` at all.
bool addressable(const BrowserTab& tab, const QString& b)
{
    // AppleScript counts windows and tabs from 1, so a default-constructed tab, with 0 in both
    // fields, is refused.
    return BrowserTab::supportedBrowserIdentifiers().contains(b) && tab.windowID >= 1 && tab.index >= 1;
}

// Finishes a line that starts with "if ... is not ..."; as a one-line if it needs no "end if". The
// error ends the script before the statements that follow.
QString tabChanged()
{
    return QStringLiteral(" then error ")
        + appleScriptStringLiteral(QCoreApplication::translate("BrowserTab", "Tab changed. Refresh and try again."));
}

// The percent-encoded form is what the scripts compare with the browser's own URL text.
QString urlLiteral(const BrowserTab& tab)
{
    return appleScriptStringLiteral(QString::fromUtf8(tab.url.toEncoded()));
}

} // namespace

// A Chromium tab with a positive native id is found by that id, whatever page it shows now.
// Otherwise the tab is found by position, and its address must still match before the browser is
// brought forward.
std::optional<QString> BrowserTab::selectScript(const BrowserTab& tab, const QString& b)
{
    if (!addressable(tab, b))
        return std::nullopt;
    const QString w = QString::number(tab.windowID);
    const QString i = QString::number(tab.index);
    if (b == arc)
        return failingGuard(b) + QStringLiteral("\"\n    set w to window ") + w + QStringLiteral("\n    if URL of tab ") + i
            + QStringLiteral(" of w is not ") + urlLiteral(tab) + tabChanged()
            + QStringLiteral("\n    activate\n    tell tab ") + i + QStringLiteral(" of w to select\nend tell");
    const bool chromium = isChromium(b);
    if (chromium && tab.nativeID && *tab.nativeID > 0) {
        const QString n = QString::number(*tab.nativeID);
        // The window is restored and raised first, so a tab that has since closed still brings its
        // window forward before the error. The property to set takes a position, not an id, hence
        // the search: with ids 101, 105, 109 and the wanted id 105, selectedIndex becomes 2. If
        // nothing matches it stays 0 and raises the error. The last check reads the active tab's
        // id back to confirm the selection took effect.
        return failingGuard(b)
            + QStringLiteral("\"\n    activate\n    set targetWindow to window id ") + w
            + QStringLiteral("\n    set minimized of targetWindow to false\n    set index of targetWindow to 1\n    -- Restoring a minimized window can restore its old selection. Select afterwards.\n    set tabIdentifiers to id of every tab of targetWindow\n    set selectedIndex to 0\n    repeat with tabNumber from 1 to count of tabIdentifiers\n        if (item tabNumber of tabIdentifiers as integer) is ")
            + n
            + QStringLiteral(" then\n            set selectedIndex to tabNumber as integer\n            exit repeat\n        end if\n    end repeat\n    if selectedIndex is 0 then error ")
            + appleScriptStringLiteral(QCoreApplication::translate("BrowserTab", "This tab is no longer open."))
            + QStringLiteral("\n    set active tab index of targetWindow to selectedIndex\n    if ((id of active tab of targetWindow) as integer) is not ")
            + n + QStringLiteral(" then error ")
            + appleScriptStringLiteral(QCoreApplication::translate("BrowserTab", "The browser could not select this tab."))
            + QStringLiteral("\nend tell");
    }
    const bool isSafari = b == safari;
    // Safari's window property is "miniaturized", Chromium's is "minimized".
    const QString m = isSafari ? QStringLiteral("set miniaturized of w to false") : QStringLiteral("set minimized of w to false");
    // Safari is handed the tab itself, Chromium the tab's position.
    const QString select = isSafari ? QStringLiteral("set current tab of w to tab ") + i + QStringLiteral(" of w")
                                    : QStringLiteral("set active tab index of w to ") + i;
    // A browser that quit meanwhile is not launched by a click on its old tab.
    return failingGuard(b) + QStringLiteral("\"\n    set w to window id ") + w + QStringLiteral("\n    if URL of tab ") + i
        + QStringLiteral(" of w is not ") + urlLiteral(tab) + tabChanged() + QStringLiteral("\n    activate\n    ") + m
        + QStringLiteral("\n    set index of w to 1\n    ") + select + QStringLiteral("\nend tell");
}

std::optional<QString> BrowserTab::closeScript(const BrowserTab& tab, const QString& b)
{
    if (!addressable(tab, b))
        return std::nullopt;
    const QString w = QString::number(tab.windowID);
    const QString i = QString::number(tab.index);
    // Unlike selection, closing by id also compares the address, so a tab that has loaded another
    // page since the listing is left open and reported as changed.
    if (isChromium(b) && tab.nativeID && *tab.nativeID > 0)
        return failingGuard(b) + QStringLiteral("\"\n    set t to tab id ") + QString::number(*tab.nativeID)
            + QStringLiteral(" of window id ") + w + QStringLiteral("\n    if URL of t is not ") + urlLiteral(tab)
            + tabChanged() + QStringLiteral("\n    close t\nend tell");
    // For Arc, windowID holds the window's position from listScript; for the others it is the
    // browser's own window id.
    const QString window = b == arc ? QStringLiteral("window ") : QStringLiteral("window id ");
    // Positions shift when tabs close: once tab 2 is gone, the former tab 3 answers as tab 2. The
    // address comparison has to come before the close statement to catch this.
    return failingGuard(b) + QStringLiteral("\"\n    set w to ") + window + w + QStringLiteral("\n    if URL of tab ") + i
        + QStringLiteral(" of w is not ") + urlLiteral(tab) + tabChanged() + QStringLiteral("\n    close tab ") + i
        + QStringLiteral(" of w\nend tell");
}

std::optional<QString> BrowserTab::newTabScript(const QString& b)
{
    if (!supportedBrowserIdentifiers().contains(b))
        return std::nullopt;
    // No running check here, since opening a tab may start the browser. As with the guards, the
    // closing quote is left to the text appended next.
    const QString tell = QStringLiteral("tell application id \"") + appleScriptEscaped(b);
    if (b == arc)
        return tell
            + QStringLiteral("\"\n    if (count windows) is 0 then\n        make new window\n    else\n        tell front window to make new tab with properties {URL:\"about:blank\"}\n    end if\n    activate\nend tell");
    const bool isSafari = b == safari;
    // Used only when no window is open. The new window or document already brings a tab, so this
    // path does not add another.
    const QString a = isSafari ? QStringLiteral("make new document") : QStringLiteral("make new window");
    // Arc has returned above, so the other case here is Safari.
    const QString m = isChromium(b) ? QStringLiteral("set minimized of front window to false")
                                    : QStringLiteral("set miniaturized of front window to false");
    // Runs inside "tell front window". Safari takes the newly made tab directly; Chromium is given
    // a position, the tab count after the new one was added, so four tabs become five and the
    // fifth is activated.
    const QString t = isSafari ? QStringLiteral("set current tab to (make new tab)")
                               : QStringLiteral("make new tab\nset active tab index to (count tabs)");
    return tell + QStringLiteral("\"\n    if (count windows) is 0 then\n        ") + a + QStringLiteral("\n    else\n        ") + m
        + QStringLiteral("\n        tell front window\n            ") + t
        + QStringLiteral("\n        end tell\n    end if\n    activate\nend tell");
}

QString BrowserTab::mediaJavaScript(std::optional<BrowserMediaAction> action)
{
    // Collects audio and video elements that have a source or have loaded something, then descends
    // into frames. A frame from another origin gives no document or throws, and is passed over
    // either way. The set of seen roots keeps a document from being scanned twice.
    static const QString prefix = QStringLiteral(
        "(() => {\n  const media = []; const seen = new Set();\n  function scan(root) {\n    if (!root || seen.has(root)) return; seen.add(root);\n    root.querySelectorAll('audio,video').forEach(e => { if (e.currentSrc || e.src || e.readyState > 0) media.push(e); });\n    root.querySelectorAll('iframe').forEach(f => { try { scan(f.contentDocument); } catch (_) {} });\n  }\n  scan(document);\n  ");
    // The field order must match BrowserTabMediaState::parse. The explicit length test is needed
    // because every() is true for an empty list, which would report a page without media as muted.
    // Two videos, one of them playing with sound, give "2|1|0".
    static const QString suffix = QStringLiteral(
        "\n  return [media.length, media.some(e => !e.paused && !e.ended) ? 1 : 0, media.length > 0 && media.every(e => e.muted || e.volume === 0) ? 1 : 0].join('|');\n})()");
    QString snippet;
    // The statement sits between scan and answer, so the returned state is read after the action
    // was applied. With no action the snippet stays empty and the page is only read.
    if (action) {
        switch (*action) {
        case BrowserMediaAction::play:
            // play() may return a promise that the browser rejects, for instance under its
            // autoplay rules; the empty catch keeps that from surfacing as an unhandled rejection
            // in the page.
            snippet = QStringLiteral("media.forEach(e => { const p = e.play(); if (p && p.catch) p.catch(() => {}); });");
            break;
        case BrowserMediaAction::pause:
            snippet = QStringLiteral("media.forEach(e => e.pause());");
            break;
        case BrowserMediaAction::mute:
            snippet = QStringLiteral("media.forEach(e => { e.muted = true; });");
            break;
        case BrowserMediaAction::unmute:
            snippet = QStringLiteral("media.forEach(e => { e.muted = false; });");
            break;
        }
    }
    return prefix + snippet + suffix;
}

std::optional<QString> BrowserTab::javaScriptScript(const BrowserTab& tab, const QString& b,
                                                    std::optional<BrowserMediaAction> action)
{
    const bool isSafari = b == safari;
    const bool chromium = isChromium(b);
    // Tests Safari and Chromium itself instead of calling addressable(), because Arc is in the
    // supported list but has no wording here.
    if ((!isSafari && !chromium) || tab.windowID < 1 || tab.index < 1)
        return std::nullopt;
    QString locator;
    // The loop compares ids so that a moved tab is still found. "contents of" turns the loop
    // variable into a reference to the tab itself, and a search without a match raises the error.
    if (chromium && tab.nativeID) {
        locator = QStringLiteral("set t to missing value\nrepeat with candidate in tabs of w\n    if (id of candidate as integer) is ")
            + QString::number(*tab.nativeID)
            + QStringLiteral(" then\n        set t to contents of candidate\n        exit repeat\n    end if\nend repeat\nif t is missing value then error ")
            + appleScriptStringLiteral(QCoreApplication::translate("BrowserTab", "Tab closed. Refresh and try again."));
    } else {
        locator = QStringLiteral("set t to tab ") + QString::number(tab.index) + QStringLiteral(" of w");
    }
    // The word order differs: Chromium names the tab before the code, as in "execute t javascript
    // ...", while Safari names it after, as in "do JavaScript ... in t".
    const QString run = chromium ? QStringLiteral("return execute t javascript") : QStringLiteral("return do JavaScript");
    const QString tail = chromium ? QString() : QStringLiteral(" in t");
    // The address is checked even when the tab was found by id, so the action does not reach a
    // page other than the listed one. The script's result is the JavaScript's answer, in the form
    // that parse reads.
    return failingGuard(b) + QStringLiteral("\"\n    set w to window id ") + QString::number(tab.windowID)
        + QStringLiteral("\n    ") + locator + QStringLiteral("\n    if URL of t is not ")
        + appleScriptStringLiteral(QString::fromUtf8(tab.url.toEncoded()))
        + QStringLiteral(" then error ")
        + appleScriptStringLiteral(QCoreApplication::translate("BrowserTab", "Tab changed. Refresh and try again."))
        + QStringLiteral("\n    ") + run + QLatin1Char(' ')
        + appleScriptStringLiteral(mediaJavaScript(action)) + tail + QStringLiteral("\nend tell");
}

} // namespace morvick
