/*
 * Shows one HUD event at a time in a window made on first use, and decides its content, place and
 * lifetime. A show() either moves the level in place, when the same level is already up unchanged,
 * or rebuilds the content, frame and style. The m_current… fields remember what is on screen, and
 * the next show() is compared with them before they are overwritten. Hiding runs on a single
 * deadline that later calls push back, and hovering stops the timer until the pointer leaves.
 */
#include "system/audio_display/DockStatusHUD.h"

#include "foundation/Clock.h"
#include "model/DockPreferences.h"
#include "platform/Screens.h"
#include "system/audio_display/DeviceNames.h"
#include "system/audio_display/HUDLevel.h"
#include "system/audio_display/ui/StatusHUDWindow.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

bool isLevelEvent(const DockHUDEvent& event) { return event.isLevel(); }

// Two brightness events match only on the same display, so a change of display goes through the
// full path in show() instead of moving the slider already up.
bool sameLevelKind(const DockHUDEvent& a, const DockHUDEvent& b)
{
    if (a.kind == DockHUDEvent::Kind::volume && b.kind == DockHUDEvent::Kind::volume)
        return true;
    return a.kind == DockHUDEvent::Kind::brightness && b.kind == DockHUDEvent::Kind::brightness
        && a.display == b.display;
}

QColor hudAccent(const DockPreferences& preferences)
{
    if (preferences.dockColorMode == QLatin1StringView("custom")) {
        // Surrounding spaces and any '#' are stripped before one '#' is put in front, so "C2964A"
        // and "#C2964A" give the same colour. Text that doesn't parse gives an invalid QColor and
        // falls through to the fixed colour below.
        const QColor custom(QLatin1Char('#') + preferences.dockCustomColor.trimmed().remove(QLatin1Char('#')));
        if (custom.isValid())
            return custom;
    }
    if (preferences.dockColorMode == QLatin1StringView("system"))
        return QGuiApplication::palette().color(QPalette::Highlight);
    // Also the result for an unknown mode; about the same colour as the one m_currentAccent starts
    // with.
    return QColor::fromRgbF(0.76f, 0.59f, 0.29f);
}

} // namespace

DockStatusHUD::DockStatusHUD(Scheduler& scheduler, std::function<DesktopCoordinates()> coordinates, QObject* parent)
    : QObject(parent), m_scheduler(scheduler), m_coordinates(std::move(coordinates))
{
}

DockStatusHUD::~DockStatusHUD() = default;

double DockStatusHUD::noticeWidth(const DockHUDEvent& event)
{
    const std::optional<DockHUDEvent::Notice> notice = event.notice();
    if (!notice)
        return 300;
    // These sizes and weights have to agree with what the card draws, or its text gets cut or
    // leaves a gap.
    QFont titleFont;
    titleFont.setPointSizeF(13);
    titleFont.setWeight(QFont::DemiBold);
    QFont subtitleFont;
    subtitleFont.setPointSizeF(11);
    const double t = QFontMetricsF(titleFont).horizontalAdvance(notice->title);
    const double s = QFontMetricsF(subtitleFont).horizontalAdvance(notice->subtitle);
    double b = 0;
    if (notice->battery) {
        QFont batteryFont;
        batteryFont.setPointSizeF(12);
        batteryFont.setWeight(QFont::DemiBold);
        // Measured as the card writes it, in the user's locale.
        const double q = QFontMetricsF(batteryFont).horizontalAdvance(localePercentText(*notice->battery));
        b = std::ceil(q + 4 + hudGaugeWidth) + 12;
    }
    // The wider of the two lines sets the width. Without a battery, a text 140.2 wide gives 141 +
    // 2 + 50 + 16 = 209; a text of 100 gives 168 and is raised to 180, and anything wider than 252
    // ends at 320.
    const double width = std::ceil(std::max(t, s)) + 2 + 50 + b + 16;
    return std::clamp(width, 180.0, 320.0);
}

void DockStatusHUD::ensureWindow()
{
    if (m_window)
        return;
    // panelWindows is read only here and the window is kept afterwards, so setting it later has no
    // effect.
    m_window = std::make_unique<StatusHUDWindow>(panelWindows);
    QPointer<DockStatusHUD> self(this);
    // The event is read when the slider moves, not when the callback is made, so the one window
    // serves volume and brightness and reports whichever is up.
    m_window->levelChanged = [self](double level) {
        if (self && self->setLevel)
            self->setLevel(self->m_currentEvent, level);
    };
    m_window->hoverChanged = [self](bool hovering) {
        if (self)
            self->setHovered(hovering);
    };
}

void DockStatusHUD::placeWindow(const Rect& frame, bool animated)
{
    const DesktopCoordinates coordinates = m_coordinates ? m_coordinates() : DesktopCoordinates{};
    // The window gets whole pixels, while m_targetFrame keeps the unrounded frame that later
    // frames are compared with.
    m_window->place(coordinates.toQt(frame).toRect(), animated);
}

void DockStatusHUD::show(const DockHUDEvent& event, const DockHUDAnchor& anchor, const DockPreferences& preferences,
                         const std::optional<DockHUDEvent>& output)
{
    ensureWindow();
    ++m_showCount;
    const bool animated = preferences.animationsEnabled && !(reduceMotion && reduceMotion());
    const bool solid = reduceTransparency && reduceTransparency();
    const Style style{preferences.dockColorMode, preferences.dockCustomColor, int(preferences.dockSurfaceStyle), solid,
                      animated};
    // Worked out before m_currentEvent changes, since it needs the event still on screen. A hidden
    // HUD never counts, although its last event is kept.
    const bool sameLevel = m_visible && isLevelEvent(m_currentEvent) && isLevelEvent(event)
        && sameLevelKind(m_currentEvent, event);

    // A held key: only the level moves.
    if (sameLevel && output == m_currentOutput && m_currentStyle == style && m_anchor
        && m_anchor->screen == anchor.screen && m_anchor->position == anchor.position) {
        // The event is still stored, so a slider move reports the newest event and the next
        // comparison uses it.
        m_currentEvent = event;
        m_window->setLevel(event.kind == DockHUDEvent::Kind::volume && event.muted, event.level, animated);
        scheduleHide(event.displayTime());
        return;
    }

    // The accent is kept while the HUD is up with the same mode and custom colour. A new
    // appearance asks again and so picks up a changed system palette.
    if (!(m_visible && m_currentStyle && m_currentStyle->mode == style.mode && m_currentStyle->custom == style.custom))
        m_currentAccent = accent ? accent(preferences) : hudAccent(preferences);
    // Has to be read before m_currentEvent is replaced two lines below; the anchor choice needs
    // it.
    const bool wasLevel = isLevelEvent(m_currentEvent);
    m_currentStyle = style;
    m_currentEvent = event;
    m_currentOutput = output;
    m_animated = animated;

    double width = 300;
    double height = 52;
    if (event.isLevel()) {
        m_window->showLevel(event.kind == DockHUDEvent::Kind::volume ? DockHUDEvent::Level::volume
                                                                      : DockHUDEvent::Level::brightness,
                            output, m_currentAccent, animated);
        // Only a step within the same level is animated. Going from brightness to volume sets the
        // new value at once, as the old slider position says nothing about it.
        m_window->setLevel(event.kind == DockHUDEvent::Kind::volume && event.muted, event.level, animated && sameLevel);
        height = HUDLevel::viewHeight(output);
    } else {
        m_window->showNotice(event, animated && m_visible);
        width = noticeWidth(event);
    }
    m_window->setSurface(preferences.dockSurfaceStyle, solid);

    // A level HUD already up stays where it first appeared while keys repeat.
    if (!(m_visible && wasLevel && event.isLevel() && m_anchor && m_anchor->screen == anchor.screen))
        m_anchor = anchor;
    const Rect frame = m_anchor->frame(width, height, 14);
    // Compared with the last requested frame, not the window's present geometry, so a move still
    // under way to the same frame isn't requested again.
    const bool unchanged = m_targetFrame == frame;
    m_targetFrame = frame;
    if (m_visible) {
        if (!unchanged)
            placeWindow(frame, animated);
    } else {
        // A hidden window is put in place without animation before it is presented, so it doesn't
        // travel from where it was last shown.
        placeWindow(frame, false);
        m_window->present(animated, m_anchor->position);
    }
    // Must come before scheduleHide(), which starts no timer while the HUD counts as hidden.
    m_visible = true;
    scheduleHide(event.displayTime());
}

void DockStatusHUD::hide(bool animated)
{
    m_hideTask.cancel();
    if (!m_visible)
        return;
    m_visible = false;
    // Cleared here because a hover left over from this showing would keep scheduleHide() from
    // starting the timer of the next one.
    m_hovered = false;
    m_targetFrame.reset();
    if (m_window)
        m_window->dismiss(animated);
}

// Refreshes the output row without touching the deadline. A row that appears or goes changes the
// height between 52 and 66, so the frame is worked out again from the kept anchor.
void DockStatusHUD::updateShownVolume(const std::optional<DockHUDEvent>& output)
{
    if (!m_visible || m_currentEvent.kind != DockHUDEvent::Kind::volume)
        return;
    m_currentOutput = output;
    m_window->showLevel(DockHUDEvent::Level::volume, output, m_currentAccent, m_animated);
    if (!m_anchor)
        return;
    const Rect frame = m_anchor->frame(300, HUDLevel::viewHeight(output), 14);
    if (m_targetFrame == frame)
        return;
    m_targetFrame = frame;
    placeWindow(frame, m_animated);
}

void DockStatusHUD::refreshDeviceNotice(const DockHUDEvent& event, const DockPreferences& preferences)
{
    if (!m_visible)
        return;
    // A notice that is no device gives an empty name on one side and "-" on the other, so two such
    // events don't pass as the same device.
    const QString current = m_currentEvent.kind == DockHUDEvent::Kind::device ? m_currentEvent.name : QString();
    const QString incoming = event.kind == DockHUDEvent::Kind::device ? event.name : QStringLiteral("-");
    if (foldedDeviceName(current) != foldedDeviceName(incoming))
        return;
    if (!m_anchor || m_currentEvent.kind != DockHUDEvent::Kind::device || event.kind != DockHUDEvent::Kind::device
        || event.connected != m_currentEvent.connected)
        return;
    // A copy, because show() takes the anchor by reference and may assign m_anchor while using it.
    const DockHUDAnchor anchor = *m_anchor;
    show(event, anchor, preferences, std::nullopt);
}

void DockStatusHUD::setHovered(bool hovering)
{
    // Set before scheduleHide(), which checks it. When the pointer leaves, the event gets its full
    // display time again, not what was left of it.
    m_hovered = hovering;
    if (hovering)
        m_hideTask.cancel();
    else
        scheduleHide(m_currentEvent.displayTime());
}

void DockStatusHUD::scheduleHide(double duration)
{
    // The deadline moves even when no timer is started. A running timer is left alone and looks at
    // the new deadline when it fires, so held keys don't restart it on every repeat.
    m_hideDeadline = m_scheduler.clock().continuousSeconds() + duration;
    if (!m_visible || m_hovered || m_hideTask.isActive())
        return;
    runHideTimer();
}

void DockStatusHUD::runHideTimer()
{
    // With a deadline of 12 moved to 13 by a later show, the timer fires at 12, finds 1 second
    // left and runs once more. The 0.05 floor keeps a deadline that is nearly due or past from
    // rearming with a zero or negative delay.
    const double left = std::max(0.05, m_hideDeadline - m_scheduler.clock().continuousSeconds());
    m_hideTask.replace(m_scheduler.after(this, left, [this] {
        if (m_hovered)
            return;
        if (m_scheduler.clock().continuousSeconds() >= m_hideDeadline) {
            hide(m_animated);
            return;
        }
        runHideTimer(); // a later show moved the deadline
    }));
}

} // namespace morvick
