#pragma once

#include "dock/interaction/DockTooltipGeometry.h"
#include "dock/interaction/DockTooltipRequest.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QSize>
#include <QUuid>
#include <QWidget>
#include <optional>

class QPainter;
class QWindow;

namespace morvick {

class DockMagnifier;

// The one tooltip of the process: a small rounded label beside a dock tile,
// in a frameless window that takes no input and no focus and stands above
// the dock panel it belongs to. While it follows a magnified tile it rides the
// wave: each application of the wave moves the label within a window large
// enough for everywhere the label can reach, so the window itself moves only
// when that room changes. Drivers show and hide under their own identity; a
// hide from anyone but the last one to show is ignored. Main thread.
class DockTooltipWindow final : public QWidget, public DockTooltipPresenter {
    Q_OBJECT
public:
    static DockTooltipWindow& shared();
    // The shared window if something has shown a tooltip yet; none before.
    static DockTooltipWindow* existing();
    // The label's own surface: the system style's tile fill, whatever style
    // the dock asking for it wears, lightly translucent.
    static QColor labelFill(bool dark);

    DockTooltipWindow();
    ~DockTooltipWindow() override;

    void show(const DockTooltipRequest& request, QWindow* parent, const QUuid& owner,
              const std::optional<DockTooltipFollow>& follow, const Rect& anchor,
              const DesktopCoordinates& coordinates) override;
    void hide(const QUuid& owner) override;
    // The followed magnifier applied or cleared its wave.
    void magnifierDidChange(DockMagnifier* magnifier);
    // While no label shows: drops the labels and text sizes kept for the
    // next sweep. Answers whether anything went.
    bool releaseWhileHidden();

    const std::optional<QUuid>& owner() const { return m_owner; }
    const std::optional<DockTooltipRequest>& shown() const { return m_shown; }
    // Where the label is drawn now, screen coordinates.
    std::optional<Rect> labelFrame() const { return m_labelFrame; }
    // Where the label is drawn in the window's own coordinates; none while
    // no label shows.
    std::optional<QRect> labelInWindow() const
    {
        return m_labelFrame ? std::optional<QRect>(labelRect(*m_labelFrame).toAlignedRect()) : std::nullopt;
    }
    QSize labelSize() const { return m_labelSize; }
    double cornerRadius() const { return m_radius; }
    int renders() const { return m_renders; }
    // How often a label's image was drawn afresh.
    int labelDrawings() const { return m_labelDrawings; }
    // How many frames of the riding label went straight to the screen.
    int directPaints() const { return m_directPaints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void closeIfUnowned();
    bool paintNow(const QRect& rect);
    void paintLabel(QPainter& painter);
    void ride();
    void setFollowing(DockMagnifier* magnifier);
    // How the label follows the magnified tile; none without a magnifier.
    std::optional<DockTooltipGeometry::Follow> follow() const;
    std::optional<Rect> labelFrameFor(double offset, double scale,
                                      const std::optional<DockTooltipGeometry::Follow>& follow) const;

    std::optional<QUuid> m_owner;
    std::optional<DockTooltipRequest> m_shown;
    std::optional<Rect> m_restingAnchor;
    std::optional<DockTooltipFollow> m_follow;
    std::optional<Rect> m_restingFrame;
    QSize m_labelSize;
    double m_radius = 0;
    QPointer<QWindow> m_parent;
    DesktopCoordinates m_coordinates;
    std::optional<Rect> m_panelFrame; // screen coordinates
    std::optional<Rect> m_labelFrame;
    // The labels last drawn, newest first, and what each was drawn from: a
    // sweep back and forth along the dock draws each tile's label once.
    struct LabelImageKey {
        QString name;
        QSize pixels;
        bool dark = false;
        double radius = 0;
        double scale = 1;
        QFont font;
        bool operator==(const LabelImageKey&) const = default;
    };
    static constexpr int keptLabelImages = 16;
    QList<std::pair<LabelImageKey, QImage>> m_labelImages;
    // The text sizes of the names shown in `m_textSizesFont`: a sweep lays
    // each name out once.
    QHash<QString, QSizeF> m_textSizes;
    QFont m_textSizesFont;
    int m_labelDrawings = 0;
    int m_directPaints = 0;
    QRectF labelRect(const Rect& frame) const;
    QImage labelImage(const QSizeF& size, double scale);
    QMetaObject::Connection m_following;
    int m_renders = 0;
};

} // namespace morvick
