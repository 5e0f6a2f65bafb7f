#pragma once

#include <QString>
#include <optional>

namespace morvick {

class Accessibility;
class AXElement;
class Clock;

// What Chrome's toolbar tells of its downloads.
struct ChromeDownloadState {
    bool active = false;
    std::optional<double> progress; // 0…1 of the running download, when shown
    bool completed = false;         // a finished download is shown
    bool readable = true;           // a toolbar of Chrome's was seen

    // What a read finds when Chrome cannot be looked at.
    static ChromeDownloadState unreadable() { return {false, std::nullopt, false, false}; }
    bool operator==(const ChromeDownloadState&) const = default;
};

// Reads the download controls in the toolbars of Chrome's windows. The walk is
// bounded in elements, depth and time, and every request waits a short while
// at most, so a busy browser never holds the reader up for long. Runs on any
// thread; it keeps no state between reads.
class ChromeDownloadReader {
public:
    static inline const QString bundleIdentifier = QStringLiteral("com.google.Chrome");
    static constexpr double messagingTimeout = 0.02;
    static constexpr int elementBudget = 260;
    static constexpr double timeAllowed = 0.16;
    static constexpr int maximumDepth = 13;
    // Below this depth only toolbars and download controls are walked into.
    static constexpr int shallowDepth = 6;

    struct TextReading {
        bool active = false;
        std::optional<double> progress;
        bool completed = false;
        bool operator==(const TextReading&) const = default;
    };

    // `pid` is Chrome's process (0 when it does not run).
    static ChromeDownloadState read(Accessibility& accessibility, int pid, const Clock& clock);
    // What one control's text says of a download.
    static TextReading parseText(const QString& text);
    // Lower case without diacritics, so "Concluído" meets "concluido".
    static QString fold(const QString& text);

private:
    struct Walk;
    static void scan(Walk& walk, const AXElement& element, int depth, bool inToolbar, bool inDownload);
};

} // namespace morvick
