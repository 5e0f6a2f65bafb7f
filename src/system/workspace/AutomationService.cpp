/*
 * Builds AppleScript sources for media players, browsers, Xcode, Finder and Notes, runs them and
 * turns the replies into typed values. Requests end in run(source), which checks for cancellation
 * and an inactive desktop, compiles or reuses the script, executes it and maps script errors to
 * the service's own domain. One lock guards the compiled scripts and the current caller's
 * cancellation, and stays held while a script executes, so scripts run one at a time. Replies are
 * read by position, counted from 1, so a script and the code that reads its reply must change
 * together.
 */
#include "system/workspace/AutomationService.h"

#include "integrations/media/MediaArtworkService.h"
#include "integrations/media/MediaPlaybackService.h"
#include "platform/AutomationConsent.h"
#include "system/session/DesktopActivityGate.h"
#include "system/workspace/AppleScriptLiteral.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <cmath>
#include <utility>

namespace morvick {

namespace {

// The scripts below spell out the Music, Xcode and Finder identifiers again, so a change here
// needs the same change there.
const QString music = QStringLiteral("com.apple.Music");
const QString spotify = QStringLiteral("com.spotify.client");
const QString xcode = QStringLiteral("com.apple.dt.Xcode");
const QString finder = QStringLiteral("com.apple.finder");

QString text(const ScriptDescriptor& item) { return item.stringValue().value_or(QString()); }

// A missing, infinite or NaN number becomes 0, so durations and positions taken from a reply are
// always finite.
double finiteNumber(const ScriptDescriptor& item)
{
    const auto value = item.doubleValue();
    return value && std::isfinite(*value) ? *value : 0.0;
}

// Reads a list of two-item lists. An entry lacking either string is dropped, so the result can be
// shorter than the reply; anything but a list gives an empty result.
QList<std::pair<QString, QString>> pairs(const ScriptDescriptor& list)
{
    QList<std::pair<QString, QString>> result;
    if (!list.isList())
        return result;
    for (const auto& entry : list.items()) {
        const auto first = entry.item(1).stringValue();
        const auto second = entry.item(2).stringValue();
        if (first && second)
            result.append({*first, *second});
    }
    return result;
}

} // namespace

// The error for requests that no script can be built for, such as an unsupported browser or
// action. Nothing has been sent when it is returned.
Error AutomationService::featureUnsupported()
{
    return Error { QString::fromLatin1(cocoaErrorDomain), featureUnsupportedCode,
        QCoreApplication::translate("AutomationService",
            "The operation couldn\u2019t be completed. This feature is not supported.") };
}

AutomationService::AutomationService(ScriptHost& host, AutomationConsent& consent, const DesktopActivityGate& gate)
    : m_host(host)
    , m_consent(consent)
    , m_gate(gate)
    , m_worker(std::make_unique<SerialWorker>(QStringLiteral("Morvick.automation")))
{
}

AutomationService::~AutomationService() = default;

bool AutomationService::desktopInactive() const { return m_gate.suspended(); }

// Makes one request's cancellation the current one for as long as the scope lives, holding the
// lock throughout so that no other thread can run under it. The functions called inside take
// m_lock again on the same thread, so the lock has to be recursive. The previous value is kept,
// which lets scopes nest.
AutomationService::CallerScope::CallerScope(
    AutomationService& service, const AutomationCancellation& cancellation)
    : m_service(service)
    , m_turn(service.m_lock)
    , m_previous(std::exchange(service.m_caller, cancellation))
{
}

// The body runs before the members are destroyed, so the previous cancellation is put back while
// m_turn still holds the lock.
AutomationService::CallerScope::~CallerScope()
{
    m_service.m_caller = std::move(m_previous);
}

// With no caller installed the answer is false, so a plain run(source) outside a CallerScope
// cannot be cancelled this way.
bool AutomationService::callerCancelled() const
{
    std::lock_guard guard(m_lock);
    return m_caller && m_caller->isCancelled();
}

int AutomationService::cachedScriptCount() const
{
    std::lock_guard guard(m_lock);
    return int(m_compiled.size());
}

// Changes only the domain of a script error and keeps its code and message. readPlayer relies on
// this when it looks for the object-not-found code under errorDomain.
Error AutomationService::translated(const Error& error) const
{
    if (!ScriptHost::isScriptError(error))
        return error;
    return Error {QString::fromLatin1(errorDomain), error.code, error.message};
}

// The cancellation is looked at once the lock has been obtained, so a request withdrawn while it
// waited its turn sends nothing.
Result<ScriptDescriptor> AutomationService::run(
    const QString& source, const AutomationCancellation& cancellation)
{
    const CallerScope caller(*this, cancellation);
    return run(source);
}

// The one way to the script host. The full source text is the cache key, so scripts that differ in
// a single value, such as a tab's position, are compiled and stored separately. Cancellation is
// tested before compiling and not again, so a script that has started runs to its end.
Result<ScriptDescriptor> AutomationService::run(const QString& source)
{
    std::lock_guard guard(m_lock);
    // A superseded request sends nothing; neither does anything while nobody
    // can see the desktop. The cache and the target stay untouched.
    if (callerCancelled() || desktopInactive())
        return fail(Error::cancelled());

    CompiledScript script;
    if (auto cached = m_compiled.constFind(source); cached != m_compiled.constEnd()) {
        script = *cached;
    } else {
        auto compiled = m_host.compile(source);
        // A script that does not compile is never cached; its error is what
        // running it would report.
        if (!compiled)
            return fail(translated(compiled.error()));
        if (!compiled->isValid())
            return fail(QString::fromLatin1(cocoaErrorDomain), executableLoadCode,
                QCoreApplication::translate("AutomationService", "The script could not be loaded."));
        // Emptied wholesale: bounded without bookkeeping of use order.
        if (m_compiled.size() >= cacheLimit)
            m_compiled.clear();
        // Stored before execution, so a script that compiles but fails when run need not be
        // compiled again on the next try.
        m_compiled.insert(source, *compiled);
        script = *compiled;
    }
    auto result = m_host.execute(script);
    if (!result)
        return fail(translated(result.error()));
    return result;
}

bool AutomationService::isAcceptedPlayer(const QString& bundleIdentifier)
{
    return bundleIdentifier == music || bundleIdentifier == spotify;
}

// A player other than Music or Spotify counts as success with nothing sent, so callers cannot take
// an empty status as proof that a command went out.
Status AutomationService::sendPlayerCommand(const QString& player, Command command)
{
    if (!isAcceptedPlayer(player))
        return {};
    // Any command besides playPause and previous sends "next track", so a new Command value needs
    // its own branch here. For Spotify and previous, the source becomes: tell application id
    // "com.spotify.client" to previous track.
    const char* verb = command == Command::playPause ? "playpause"
        : command == Command::previous               ? "previous track"
                                                     : "next track";
    auto result = run(QStringLiteral("tell application id ") + appleScriptStringLiteral(player) + QStringLiteral(" to ")
                      + QString::fromLatin1(verb));
    if (!result)
        return fail(result.error());
    return {};
}

bool AutomationService::readsArtworkData(const QString& player) const { return player == music; }

// A setting that has no script for this player is skipped and reported as success; only a script
// that was run can give an error.
Status AutomationService::applyPlayerSetting(const QString& player, const PlayerSetting& setting)
{
    const auto script = MediaPlaybackService::playerSettingScript(setting, player);
    if (!script)
        return {};
    auto result = run(*script);
    if (!result)
        return fail(result.error());
    return {};
}

// Keeps two outcomes apart: an error when the script fails, and an empty optional when the player
// is not Music or the reply holds no data.
Result<std::optional<QByteArray>> AutomationService::readPlayerArtwork(const QString& player)
{
    if (player != music)
        return std::optional<QByteArray>();
    // The running check comes before the tell block because telling an application to do something
    // can launch it, and reading artwork must not open Music.
    auto result = run(QStringList {
        QStringLiteral("if application id \"com.apple.Music\" is not running then return missing value"),
        QStringLiteral("tell application id \"com.apple.Music\""),
        QStringLiteral("    return raw data of artwork 1 of current track"),
        QStringLiteral("end tell"),
    }.join(QLatin1Char('\n')));
    if (!result)
        return fail(result.error());
    const auto bytes = result->dataValue();
    if (!bytes)
        return std::optional<QByteArray>();
    // Decoded here, on the runner's worker: never on the main thread.
    return MediaArtworkService::thumbnailData(*bytes);
}

Result<MediaPlaybackSnapshot> AutomationService::readPlayer(const QString& player)
{
    const auto script = MediaPlaybackService::nowPlayingScript(player);
    if (!script)
        return MediaPlaybackSnapshot::empty();
    auto result = run(*script);
    if (!result) {
        // A script that finds no such object, for example no current track, means nothing is
        // playing rather than a failure. The test works on the translated domain, so it must
        // follow run. Other errors are passed on.
        if (result.error().domain == QLatin1String(errorDomain) && result.error().code == ScriptHost::objectNotFound)
            return MediaPlaybackSnapshot::empty();
        return fail(result.error());
    }
    // The positions below follow the list that nowPlayingScript returns. Adding or moving an item
    // there shifts the fields read here without any compile error.
    const ScriptDescriptor& list = *result;
    MediaPlaybackSnapshot snapshot;
    snapshot.trackID = text(list.item(1));
    snapshot.title = text(list.item(2));
    snapshot.artist = text(list.item(3));
    // An empty or malformed address leaves the artwork URL unset; the rest of the snapshot is
    // still filled in.
    if (const auto cover = list.item(4).stringValue(); cover && !cover->isEmpty()) {
        const QUrl url(*cover, QUrl::StrictMode);
        if (url.isValid())
            snapshot.artworkURL = MediaArtworkService::validatedArtworkURL(url);
    }
    snapshot.isPlaying = list.item(5).booleanValue().value_or(false);
    snapshot.album = text(list.item(6));
    snapshot.duration = finiteNumber(list.item(7));
    snapshot.position = finiteNumber(list.item(8));
    // Players report volume from 0 to 100 and the snapshot holds a fraction, so 50 becomes 0.5. A
    // missing, negative or non-finite value leaves the field at its default.
    if (const auto volume = list.item(9).doubleValue(); volume && std::isfinite(*volume) && *volume >= 0)
        snapshot.volume = *volume / 100.0;
    // Unlike isPlaying, these three keep a missing answer as missing instead of turning it into
    // false, so a player that does not report a setting can be told from one that has it off.
    snapshot.shuffle = list.item(10).booleanValue();
    snapshot.repeating = list.item(11).booleanValue();
    snapshot.favorite = list.item(12).booleanValue();
    return snapshot;
}

// Turns one reply item, in the order title, address, window, index, native id, into a tab. The
// address is the only required part: without a valid one in a listed scheme the tab is dropped.
std::optional<BrowserTab> AutomationService::parseBrowserTab(const ScriptDescriptor& item)
{
    static const QStringList schemes {
        QStringLiteral("http"),  QStringLiteral("https"),          QStringLiteral("chrome"),
        QStringLiteral("about"), QStringLiteral("file"),           QStringLiteral("chrome-extension"),
        QStringLiteral("safari-extension"), QStringLiteral("favorites"), QStringLiteral("brave"),
        QStringLiteral("edge"),  QStringLiteral("vivaldi"),        QStringLiteral("opera"),
        QStringLiteral("arc"),
    };
    const auto address = item.item(2).stringValue();
    if (!address)
        return std::nullopt;
    const QUrl url(*address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || !schemes.contains(url.scheme().toLower()))
        return std::nullopt;
    BrowserTab tab;
    // A tab without a title shows its address instead. A title that is present but empty is kept
    // empty.
    tab.title = item.item(1).stringValue().value_or(*address);
    tab.url = url;
    // Numbers from another process: out of the 64-bit range reads as missing.
    tab.windowID = item.item(3).integerValue().value_or(0);
    tab.index = item.item(4).integerValue().value_or(0);
    // Only a positive number counts as a native id; with 0, a negative number or none, the field
    // keeps its default.
    if (const auto native = item.item(5).integerValue(); native && *native > 0)
        tab.nativeID = *native;
    return tab;
}

Result<QList<BrowserTab>> AutomationService::browserTabs(const QString& browser)
{
    const auto script = BrowserTab::listScript(browser);
    if (!script)
        return fail(featureUnsupported());
    auto result = run(*script);
    if (!result)
        return fail(result.error());
    QList<BrowserTab> tabs;
    // At least one item is tried even when the count is 0. Items that parseBrowserTab rejects are
    // left out, so the result may be empty or shorter than the reply without being an error.
    const int count = std::max(result->count(), 1);
    for (int i = 1; i <= count; ++i) {
        if (auto tab = parseBrowserTab(result->item(i)))
            tabs.append(std::move(*tab));
    }
    return tabs;
}

// Runs the media script in the given tab. Without an action, the script is built for none. A reply
// that is not a string is parsed as empty text, which leaves the outcome to
// BrowserTabMediaState::parse.
Result<std::optional<BrowserTabMediaState>>
AutomationService::controlBrowserMedia(const BrowserTab& tab, const QString& browser,
                                       std::optional<BrowserMediaAction> action)
{
    const auto script = BrowserTab::javaScriptScript(tab, browser, action);
    if (!script)
        return fail(featureUnsupported());
    auto result = run(*script);
    if (!result)
        return fail(result.error());
    return BrowserTabMediaState::parse(result->stringValue().value_or(QString()));
}

// Page script that returns a JSON array of icon addresses as text. Icons whose media query matches
// come first, then touch icons; the set drops repeats but keeps the first position, and the list
// stops at 12. Icons a and b with touch icons b and c give a, b, c.
QString AutomationService::iconLinkScanScript()
{
    return QStringList {
        QStringLiteral("(() => {"),
        QStringLiteral("  const links = Array.from(document.querySelectorAll('link[rel]'));"),
        QStringLiteral("  const rel = e => e.rel.toLowerCase().split(/\\s+/);"),
        QStringLiteral("  const icons = links.filter(e => rel(e).includes('icon') && (!e.media || matchMedia(e.media).matches));"),
        QStringLiteral("  const touch = links.filter(e => rel(e).some(r => r === 'apple-touch-icon' || r === 'apple-touch-icon-precomposed'));"),
        QStringLiteral("  return JSON.stringify([...new Set([...icons, ...touch].map(e => e.href).filter(Boolean))].slice(0,12));"),
        QStringLiteral("})()"),
    }.join(QLatin1Char('\n'));
}

// Borrows the script that reaches a tab for media control and puts the icon scan in place of its
// JavaScript. A reply that cannot be read as a list of strings gives an empty list; only a failed
// script or a missing one gives an error.
Result<QList<QUrl>> AutomationService::tabIconURLs(const BrowserTab& tab, const QString& browser)
{
    auto script = BrowserTab::javaScriptScript(tab, browser, std::nullopt);
    if (!script)
        return QList<QUrl> {};
    // The search text must match the embedded literal exactly, so both sides go through the same
    // quoting function. If javaScriptScript quoted its JavaScript in another way, nothing would be
    // replaced and the media script would run instead.
    script->replace(appleScriptStringLiteral(BrowserTab::mediaJavaScript(std::nullopt)),
                    appleScriptStringLiteral(iconLinkScanScript()));
    auto result = run(*script);
    if (!result)
        return fail(result.error());
    const auto json = result->stringValue();
    if (!json)
        return QList<QUrl> {};
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return QList<QUrl> {};
    const QJsonArray array = document.array();
    // One element that is not a string rejects the whole reply, so ["x", 1] gives no addresses at
    // all. A string that is merely a bad URL is skipped on its own in the next loop.
    for (const auto& value : array) {
        if (!value.isString())
            return QList<QUrl> {};
    }
    QList<QUrl> urls;
    for (const auto& value : array) {
        const QUrl url(value.toString(), QUrl::StrictMode);
        if (!url.isValid() || url.isEmpty())
            continue;
        const QString scheme = url.scheme().toLower();
        // Keeps web addresses and inline images. The text is lowered for the comparison only; the
        // URL is appended with its case intact, which matters for encoded image data.
        if (scheme == QLatin1String("http") || scheme == QLatin1String("https")
            || url.toString().toLower().startsWith(QLatin1String("data:image/")))
            urls.append(url);
    }
    return urls;
}

// Gives back the text the script replied with, or "Xcode" when the action succeeded without a text
// reply.
Result<QString> AutomationService::performXcodeAction(const QString& actionName, const std::optional<QString>& workspace)
{
    const auto script = XcodeSession::actionScript(actionName, workspace);
    if (!script)
        return fail(featureUnsupported());
    auto result = run(*script);
    if (!result)
        return fail(result.error());
    return result->stringValue().value_or(QStringLiteral("Xcode"));
}

// Asks for consent, then reads the open workspaces, the chosen workspace's schemes and whether an
// action is running, in a single script. The lock is held from the first check to the reply, so
// other requests wait while a consent prompt is open. run checks the gate and the cancellation
// again, which covers a change that happened during the prompt.
Result<XcodeWorkspaceSnapshot> AutomationService::xcodeWorkspaces(bool askUserIfNeeded,
                                                                  const std::optional<QString>& wanted)
{
    std::lock_guard guard(m_lock);
    // Read the gate before the consent query: no prompt over a locked screen,
    // nor for a request that was withdrawn.
    if (callerCancelled() || desktopInactive())
        return fail(Error::cancelled());
    const int status = m_consent.status(xcode, askUserIfNeeded);
    // The consent status becomes the error code, so a caller can tell a refusal (-1743) from other
    // failures.
    if (status != 0)
        return fail(QString::fromLatin1(errorDomain), status,
            QCoreApplication::translate("AutomationService", "Allow Automation access to connect Xcode."));

    // The error text reaches the user: it follows the interface language.
    const QString opening = QStringList {
        QStringLiteral("if application id \"com.apple.dt.Xcode\" is not running then error ")
            + appleScriptStringLiteral(XcodeSession::openProjectFirstMessage()),
        QStringLiteral("tell application id \"com.apple.dt.Xcode\""),
        QStringLiteral("    set projectList to {}"),
        QStringLiteral("    set nameList to name of every workspace document"),
        QStringLiteral("    set fileList to file of every workspace document"),
        QStringLiteral("    repeat with i from 1 to count of nameList"),
        QStringLiteral("        try"),
        QStringLiteral("            set end of projectList to {(item i of fileList) as text, item i of nameList}"),
        QStringLiteral("        end try"),
        QStringLiteral("    end repeat"),
        QStringLiteral("    "),
    }.join(QLatin1Char('\n'));
    // This part has no variable text and is built once, while the opening is rebuilt per call for
    // its translated message. It reads the workspace from w, which the lookup script placed
    // between the two has to set. The try block leaves actionRunning false when the last result
    // cannot be read.
    static const QString closing = QLatin1Char('\n') + QStringList {
        QStringLiteral("    set schemeList to {}"),
        QStringLiteral("    set schemeIDs to id of every scheme of w"),
        QStringLiteral("    set schemeNames to name of every scheme of w"),
        QStringLiteral("    repeat with i from 1 to count of schemeIDs"),
        QStringLiteral("        set end of schemeList to {(item i of schemeIDs) as string, (item i of schemeNames) as string}"),
        QStringLiteral("    end repeat"),
        QStringLiteral("    set actionRunning to false"),
        QStringLiteral("    try"),
        QStringLiteral("        set r to last scheme action result of w"),
        QStringLiteral("        set actionRunning to (not completed of r) and (status of r is running)"),
        QStringLiteral("    end try"),
        QStringLiteral("    return {file of w as text, id of active scheme of w as string, schemeList, actionRunning, projectList}"),
        QStringLiteral("end tell"),
    }.join(QLatin1Char('\n'));

    // The opening ends with an indented blank line and the closing starts with a line break, so
    // the lookup script sits on lines of its own inside the tell block.
    auto result = run(opening + XcodeSession::workspaceLookupScript(wanted) + closing);
    if (!result)
        return fail(result.error());
    XcodeWorkspaceSnapshot snapshot;
    snapshot.workspace = text(result->item(1));
    snapshot.activeSchemeID = text(result->item(2));
    for (const auto& [id, name] : pairs(result->item(3)))
        snapshot.schemes.append({id, name});
    snapshot.actionRunning = result->item(4).booleanValue().value_or(false);
    // For workspaces the id is the file path as text, since the script pairs each file with its
    // name. Documents whose file could not be read were already skipped by the script's try block.
    for (const auto& [id, name] : pairs(result->item(5)))
        snapshot.workspaces.append({id, name});
    return snapshot;
}

// No value means the answer is unknown: the request was withdrawn, the desktop is inactive,
// consent is lacking, or the script failed or gave no boolean. Callers must not read that as an
// empty trash.
std::optional<bool> AutomationService::finderTrashHasItems()
{
    std::lock_guard guard(m_lock);
    if (callerCancelled() || desktopInactive())
        return std::nullopt;
    // Passing false means this check never prompts the user; without consent already given, it
    // simply gives up.
    if (m_consent.status(finder, false) != 0)
        return std::nullopt;
    auto result = run(QStringLiteral("tell application id \"com.apple.finder\" to return (count of items in trash) > 0"));
    if (!result)
        return std::nullopt;
    return result->booleanValue();
}

// Makes a note from plain text by turning it into HTML, the form the note body takes. Text that is
// blank after trimming counts as success and creates nothing.
Status AutomationService::createNote(const QString& noteText)
{
    if (noteText.trimmed().isEmpty())
        return {};
    QString body = noteText;
    // The ampersand must be replaced first. Otherwise "<" would become "&lt;" and then "&amp;lt;",
    // and the note would show the code instead of the character.
    body.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    body.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    body.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    // Removing carriage returns before line feeds are replaced makes "a\r\nb" into "a<br>b", with
    // a single break.
    body.remove(QLatin1Char('\r'));
    body.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // Carriage returns and line feeds are gone by now, so the literal rule only
    // doubles backslashes and escapes quotes here.
    const QString script = QStringList {
        QStringLiteral("tell application id \"com.apple.Notes\""),
        QStringLiteral("make new note with properties {body:") + appleScriptStringLiteral(body) + QLatin1Char('}'),
        QStringLiteral("activate"),
        QStringLiteral("end tell"),
    }.join(QLatin1Char('\n'));
    auto result = run(script);
    if (!result)
        return fail(result.error());
    return {};
}

} // namespace morvick
