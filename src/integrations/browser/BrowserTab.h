#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace morvick {

// What a page-media request does to a tab's audio and video.
enum class BrowserMediaAction { play, pause, mute, unmute };

// The media of one tab after a scan: found any, some playing, all muted.
struct BrowserTabMediaState {
    bool hasMedia = false;
    bool playing = false;
    bool muted = false;
    bool operator==(const BrowserTabMediaState&) const = default;

    // The scan's "count|playing|muted" answer; none for any other text.
    static std::optional<BrowserTabMediaState> parse(const QString& text);
};

// One tab of a browser window as the browser's scripting reports it.
struct BrowserTab {
    QString title;
    QUrl url;
    qint64 windowID = 0;
    qint64 index = 0;
    std::optional<qint64> nativeID;
    bool operator==(const BrowserTab&) const = default;

    // Safari, the Chromium family and Arc: the browsers whose tabs we script.
    static const QStringList& supportedBrowserIdentifiers();
    static bool isChromium(const QString& bundleIdentifier);
    // A Chromium-family browser's desktop-file id on a Linux desktop.
    static bool isChromiumDesktopEntry(const QString& desktopFileID);

    // The tab's identity: "W:tab:N" with a native id, else "W:I:" and the address.
    QString id() const;

    // The tab-listing script (rows of title, address, window, index, tab id; at
    // most 150); none for an unsupported browser.
    static std::optional<QString> listScript(const QString& bundleIdentifier);
    // Brings the tab to the front; fails, without launching it, when the
    // browser has quit. None for an unsupported browser or a tab whose window
    // or index is below 1; the same for closing.
    static std::optional<QString> selectScript(const BrowserTab& tab, const QString& bundleIdentifier);
    static std::optional<QString> closeScript(const BrowserTab& tab, const QString& bundleIdentifier);
    // Opens a new tab, or a window when none is open, and brings the browser
    // forward (launching it); none for an unsupported browser.
    static std::optional<QString> newTabScript(const QString& bundleIdentifier);
    // The page-media JavaScript with the action's statement (none: read only).
    static QString mediaJavaScript(std::optional<BrowserMediaAction> action);
    // The script that runs the page-media JavaScript in the tab; none for Arc,
    // an unsupported browser, or a tab whose window or index is below 1.
    static std::optional<QString> javaScriptScript(const BrowserTab& tab, const QString& bundleIdentifier,
                                                   std::optional<BrowserMediaAction> action);
};

} // namespace morvick
