#pragma once

#include "model/DockPreferences.h"
#include "system/audio_display/DockHUDEvent.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace morvick {

class PanelWindows;

// The battery gauge's width beside a notice's percentage.
inline constexpr double hudGaugeWidth = 26;

// The HUD's floating window: a rounded surface with either the level view
// (speaker symbol, slider, rolling percentage, output row) or the notice
// card (symbol, title, subtitle, battery gauge), on the widget tiles' glass.
// Never takes focus. With `panelWindows`, the window manager is told it is a
// dock panel, so it shows on every workspace above other windows.
class StatusHUDWindow final : public QWidget {
    Q_OBJECT
public:
    explicit StatusHUDWindow(PanelWindows* panelWindows = nullptr);
    ~StatusHUDWindow() override;

    void showLevel(DockHUDEvent::Level kind, const std::optional<DockHUDEvent>& output, const QColor& accent,
                   bool animated);
    void setLevel(bool muted, double level, bool animated);
    // A new notice, or the change from the level view, comes in on the dock's
    // spring when animated on screen: what changed cross-fades and a battery
    // group that comes or goes fades.
    void showNotice(const DockHUDEvent& event, bool animated = false);
    void setSurface(DockSurfaceStyle style, bool reduceTransparency);
    DockSurfaceStyle surfaceStyle() const { return m_surface; }
    bool reducesTransparency() const { return m_reduceTransparency; }
    void place(const QRect& frame, bool animated);
    void present(bool animated, DockPosition towards);
    void dismiss(bool animated);

    // How the speaker (or sun) symbol changes: at once, cross-fading its
    // waves (0.2 s), or replaced, sliding up (volume, silent or not) or down
    // (brightness).
    enum class SymbolTransition { none, fade, replaceUp, replaceDown };

    // What the window shows now, for tests and accessibility.
    bool showsLevel() const { return m_showsLevel; }
    double shownLevel() const { return m_level; }
    QString percentText() const { return m_percentText; }
    QString speakerSymbol() const { return m_speakerSymbol; }
    // The symbol as drawn (the speaker's waves by band) and how it came.
    QString speakerImage() const { return m_speakerImage; }
    SymbolTransition symbolTransition() const { return m_symbolTransition; }
    bool isSymbolChanging() const;
    // Where the window is heading while its frame glides (0.28 s).
    QRect targetGeometry() const { return m_targetGeometry; }
    bool isFrameAnimating() const;
    // The fill's and the knob's opacity as drawn (they fade).
    double fillOpacity() const { return m_fillOpacity; }
    double knobOpacity() const { return m_knobOpacity; }
    const std::optional<DockHUDEvent>& output() const { return m_output; }
    QColor accent() const { return m_accent; }
    QRectF trackRect() const;
    // 0…1 through the presence animation: opacity, and the scale from 0.9
    // about the middle of the edge facing the dock.
    double presence() const { return m_presence; }
    bool isPresenceAnimating() const;
    // 0…1 (the spring may overshoot) through a change of content, 1 at rest.
    double contentProgress() const { return m_contentProgress; }
    bool isContentChanging() const;
    // How strongly the shown notice's battery group is drawn; 0 without one.
    double batteryOpacity() const;

    // The slider's accessibility step: 5 % up or down from the level shown
    // (from 0 when none is known yet), reported through levelChanged only.
    void stepLevel(bool up);

    std::function<void(double)> levelChanged;
    std::function<void(bool)> hoverChanged;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void paintLevel(QPainter& painter);
    // How strongly each part of a notice card is drawn.
    struct NoticeLayers {
        double symbol = 1;
        double texts = 1;
        double battery = 1;
    };
    void paintNotice(QPainter& painter, const DockHUDEvent& event, const NoticeLayers& layers);
    void changeContent(bool animated);
    void paintPercent(QPainter& painter, const QRectF& area);
    void reportPointer(const QPointF& position);
    void setSymbol(const QString& image, SymbolTransition transition);
    void fadeTo(QVariantAnimation* animation, double& value, double target, int ms, bool animated);
    void setHovered(bool hovered);
    void setPresence(double presence);
    void showAsPanel();
    QPointF presenceAnchor() const;

    bool m_showsLevel = true;
    DockHUDEvent::Level m_kind = DockHUDEvent::Level::volume;
    std::optional<DockHUDEvent> m_output;
    bool m_configured = false;
    QColor m_accent{194, 150, 74};
    PanelWindows* m_panelWindows = nullptr;
    DockSurfaceStyle m_surface = DockSurfaceStyle::system;
    bool m_reduceTransparency = false;
    bool m_muted = false;
    double m_level = -1;
    double m_shownFill = -1; // the fill as drawn, springing towards m_level
    QString m_speakerSymbol = QStringLiteral("speaker.wave.3.fill");
    QString m_speakerImage;
    QString m_previousImage;
    double m_speakerBand = -1; // the band shown; -1 none yet
    bool m_speakerMuted = false;
    bool m_animated = true;
    SymbolTransition m_symbolTransition = SymbolTransition::none;
    double m_symbolProgress = 1;
    QVariantAnimation* m_symbolAnimation = nullptr;
    QRect m_targetGeometry;
    QVariantAnimation* m_frameAnimation = nullptr;
    double m_fillOpacity = 0;
    double m_knobOpacity = 0;
    QVariantAnimation* m_fillFade = nullptr;
    QVariantAnimation* m_knobFade = nullptr;
    QString m_percentText;
    QString m_previousPercent;
    int m_rollDirection = 1;
    double m_roll = 1; // 0…1 through the digits' roll
    bool m_hovered = false;
    DockHUDEvent m_notice = DockHUDEvent::device({}, QStringLiteral("speaker.wave.3.fill"), true);
    QVariantAnimation* m_fillAnimation = nullptr;
    QVariantAnimation* m_rollAnimation = nullptr;
    QVariantAnimation* m_fade = nullptr;
    // What was shown before a change of content that is playing.
    struct PreviousContent {
        bool level = false;
        DockHUDEvent notice;
    };
    std::optional<PreviousContent> m_previousContent;
    double m_contentProgress = 1;
    QVariantAnimation* m_contentAnimation = nullptr;
    double m_presence = 1;
    DockPosition m_towards = DockPosition::bottom;
};

} // namespace morvick
