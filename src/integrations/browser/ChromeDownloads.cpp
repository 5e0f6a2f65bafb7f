/*
 * Walks the accessibility tree of a browser process and turns what its toolbars show into one
 * download state. The read method checks the process and permission, then starts one Walk shared
 * by all windows, so limits and findings carry over from window to window. The recursive scan
 * marks toolbars, picks out download controls inside them and hands their text to parseText, which
 * folds it before looking for phrases. Numeric progress indicators are measured as well. When a
 * limit is reached, whatever was found until then is returned.
 */
#include "integrations/browser/ChromeDownloads.h"

#include "foundation/Clock.h"
#include "platform/Accessibility.h"

#include <QRegularExpression>
#include <cmath>

namespace morvick {

namespace {

// The search is exact, so the text must come from fold and each phrase must be written in lower
// case without diacritics.
bool containsAnyOf(const QString& folded, std::initializer_list<QLatin1StringView> phrases)
{
    for (QLatin1StringView phrase : phrases)
        if (folded.contains(phrase))
            return true;
    return false;
}

bool isDownloadRole(const QString& role)
{
    return role == QLatin1String("AXButton") || role == QLatin1String("AXGroup")
        || role == QLatin1String("AXProgressIndicator");
}

} // namespace

QString ChromeDownloadReader::fold(const QString& text)
{
    // Compatibility decomposition splits an accented letter into its base and its marks, which the
    // loop then drops. Case folding comes last, on the bare letters.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const auto category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        folded.append(c);
    }
    return folded.toCaseFolded();
}

ChromeDownloadReader::TextReading ChromeDownloadReader::parseText(const QString& text)
{
    using namespace Qt::StringLiterals;
    const QString folded = fold(text);
    const bool done = containsAnyOf(folded, {"download complete"_L1, "downloads complete"_L1,
                                             "downloads finished"_L1, "download concluido"_L1,
                                             "transferencia concluida"_L1});
    // Finished wording outranks stopped wording, and both keep a leftover percentage from being
    // reported as progress: "Download complete 40%" gives completed, not active and no progress.
    const bool stopped = !done
        && containsAnyOf(folded, {"no active"_L1, "0 active"_L1, "nenhum download"_L1, "cancelled"_L1,
                                  "canceled"_L1, "cancelado"_L1, "interrupted"_L1});
    std::optional<double> fraction;
    static const QRegularExpression percent(uR"((\d{1,3}(?:[.,]\d+)?)\s*%)"_s);
    // Only the first percentage counts. A decimal comma is turned into a point, so "45,5%" gives
    // 0.455, while a number above 100 leaves the fraction unset.
    if (const auto match = percent.match(text); match.hasMatch()) {
        bool ok = false;
        const double number = match.captured(1).replace(u',', u'.').toDouble(&ok);
        if (ok && number <= 100)
            fraction = number / 100;
    }
    const bool full = fraction && *fraction == 1.0;
    if (!done && !stopped) {
        // A percentage below 100 is enough to call the download active, even without any of the
        // running phrases.
        if (fraction && *fraction < 1)
            return {true, fraction, false};
        // Running wording with 100% reports both active and completed, with a progress of 1.
        if (containsAnyOf(folded, {"downloading"_L1, "in progress"_L1, "active download"_L1, "baixando"_L1,
                                   "em andamento"_L1, "em progresso"_L1}))
            return {true, fraction, full};
        return {false, std::nullopt, full};
    }
    return {false, std::nullopt, done || full};
}

struct ChromeDownloadReader::Walk {
    Accessibility& accessibility;
    const Clock& clock;
    // An absolute uptime, not a duration. It is compared with the same clock that set it.
    double deadline;
    int budget = elementBudget;
    // Stays unreadable until scan meets a toolbar, so a walk that reaches none does not pass for
    // one without downloads.
    ChromeDownloadState state = ChromeDownloadState::unreadable();
};

void ChromeDownloadReader::scan(Walk& walk, const AXElement& element, int depth, bool inToolbar, bool inDownload)
{
    // Checked before any request for this element, so a spent limit makes each remaining call
    // return at once. Depths 0 to 12 are read.
    if (depth >= maximumDepth || walk.budget <= 0 || walk.clock.uptimeSeconds() >= walk.deadline)
        return;
    --walk.budget;
    Accessibility& ax = walk.accessibility;
    const QString role = ax.text(element, QString::fromLatin1(ax::role)).value_or(QString());
    const bool toolbar = inToolbar || role == QLatin1String("AXToolbar");
    if (toolbar)
        walk.state.readable = true;

    QStringList texts;
    for (const char* attribute : {ax::title, ax::description, ax::identifier})
        if (auto text = ax.text(element, QString::fromLatin1(attribute)))
            texts.append(*text);
    const QString joined = texts.join(QLatin1Char(' '));
    const QString folded = fold(joined);
    // A control must have a fitting role, lie in a toolbar and mention a download. Its descendants
    // inherit the mark and need none of this themselves.
    const bool download = inDownload
        || (isDownloadRole(role) && toolbar
            && containsAnyOf(folded, {QLatin1StringView("download"), QLatin1StringView("transferencia"),
                                      QLatin1StringView("baixando")}));

    if (download) {
        const auto valueRead = ax.copyAttributeValue(element, QString::fromLatin1(ax::value));
        const QString value = valueRead ? valueRead->text().value_or(QString()) : QString();
        const TextReading reading = parseText(joined + QLatin1Char(' ') + value);
        // Within one read a finding is never taken back.
        walk.state.active |= reading.active;
        walk.state.completed |= reading.completed;
        // A later control's progress replaces an earlier one, but a control without progress
        // leaves it alone.
        if (reading.progress)
            walk.state.progress = reading.progress;
        if (role == QLatin1String("AXProgressIndicator")) {
            const auto number = [&](const char* attribute) -> std::optional<double> {
                const auto read = ax.copyAttributeValue(element, QString::fromLatin1(attribute));
                return read ? read->number() : std::nullopt;
            };
            const auto current = valueRead ? valueRead->number() : std::nullopt;
            const auto maximum = number("AXMaxValue");
            const double minimum = number("AXMinValue").value_or(0.0);
            // Needs a current value and a maximum above the minimum, which also rules out division
            // by zero. With a range of 0 to 200, a value of 50 gives 0.25 and 200 counts as
            // completed. A span or offset that overflows counts as 0.
            if (current && maximum && *maximum > minimum) {
                const double span = *maximum - minimum;
                const double offset = *current - minimum;
                double fraction = std::isfinite(span) && std::isfinite(offset) ? offset / span : 0.0;
                if (std::isnan(fraction) || fraction < 0)
                    fraction = 0;
                if (fraction < 1) {
                    walk.state.active = true;
                    walk.state.progress = fraction;
                } else {
                    walk.state.completed = true;
                }
            }
        }
        for (const AXElement& child : ax.elements(element, QString::fromLatin1(ax::children)))
            scan(walk, child, depth + 1, toolbar, true);
        return;
    }
    // An element at depth 6 is still read, so a toolbar there is found, but outside a toolbar its
    // children are not visited.
    if (depth >= shallowDepth && !toolbar)
        return;
    for (const AXElement& child : ax.elements(element, QString::fromLatin1(ax::children)))
        scan(walk, child, depth + 1, toolbar, false);
}

ChromeDownloadState ChromeDownloadReader::read(Accessibility& accessibility, int pid, const Clock& clock)
{
    if (pid <= 0 || !accessibility.isProcessTrusted(false))
        return ChromeDownloadState::unreadable();
    const AXElement application = accessibility.applicationElement(pid);
    (void)accessibility.setMessagingTimeout(application, messagingTimeout);
    // The time allowance starts before the window list is requested, so that request uses part of
    // it.
    Walk walk{accessibility, clock, clock.uptimeSeconds() + timeAllowed};
    const QList<AXElement> windows = accessibility.elements(application, QString::fromLatin1(ax::windows));
    for (const AXElement& window : windows)
        scan(walk, window, 0, false, false);
    return walk.state;
}

} // namespace morvick
