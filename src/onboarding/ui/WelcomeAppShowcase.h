#pragma once

#include "model/DockApplication.h"
#include "onboarding/WelcomeShowcase.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QHash>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <memory>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace morvick {

class DockStore;

// The try-out dock's single tile: the sample's icon or one of its live
// widgets, drawn as the user's dock draws it, on the dock's own surface. It
// takes no pointer input and opens no card.
class WelcomePreviewDock final : public QWidget {
    Q_OBJECT
public:
    WelcomePreviewDock(DockStore& store, double iconSize, QWidget* parent = nullptr);
    // With `animate` the tile shown before fades out over the new one.
    void showApplication(const std::optional<DockApplication>& application, std::optional<DockWidgetKind> kind,
                         bool animate = false);
    const std::optional<DockWidgetKind>& kind() const { return m_kind; }
    const std::optional<DockApplication>& application() const { return m_application; }
    // The tile's face while a widget shows.
    std::optional<DockWidgetView::Face> face() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double tileWidth() const;

    DockStore& m_store;
    double m_iconSize;
    std::optional<DockApplication> m_application;
    std::optional<DockWidgetKind> m_kind;
    std::shared_ptr<DockWidgetView::LiveState> m_liveState;
    QPixmap m_leaving; // the tile shown before, while it fades
    double m_leavingOpacity = 0;
};

// The practice step's panel: a row of sample applications found on this
// machine, a "More apps" menu for the rest, and a card with the chosen one's
// tile in a preview dock, its widget picker and the icon/widget switch. The
// choices live here only; the user's dock is never changed.
class WelcomeAppShowcase final : public QWidget {
    Q_OBJECT
public:
    // `samples` finds the samples once, the first time the panel shows;
    // `motionAllowed` says whether changes may animate.
    WelcomeAppShowcase(DockStore& store, std::function<QList<WelcomePreviewApp>()> samples, double iconSize,
                       std::function<bool()> motionAllowed, QWidget* parent = nullptr);

    // Whether an application with this identifier runs now, read each time
    // the preview is drawn; without one nothing shows as running.
    void setRunning(std::function<bool(const QString& bundleIdentifier)> running) { m_running = std::move(running); }
    // An application started or ended: the preview reads the running state again.
    void runningChanged() { updatePreview(); }

    WelcomeShowcase& model() { return m_model; }
    WelcomePreviewDock* previewDock() const { return m_preview; }
    QList<QToolButton*> tiles() const { return m_tiles; }
    QToolButton* moreButton() const { return m_more; }
    QComboBox* kindPicker() const { return m_picker; }
    QPushButton* toggleButton() const { return m_toggle; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void updatePreview();
    std::optional<DockApplication> previewApplication(const WelcomePreviewApp& sample);

    DockStore& m_store;
    std::function<QList<WelcomePreviewApp>()> m_samples;
    double m_iconSize;
    std::function<bool()> m_motionAllowed;
    std::function<bool(const QString&)> m_running;
    WelcomeShowcase m_model;
    bool m_loaded = false;
    QHash<QString, DockApplication> m_made; // icons rendered once per sample
    QLabel* m_heading = nullptr;
    QWidget* m_row = nullptr;
    QHBoxLayout* m_rowLayout = nullptr;
    QWidget* m_detail = nullptr;
    QLabel* m_detailTitle = nullptr;
    QComboBox* m_picker = nullptr;
    QPushButton* m_toggle = nullptr;
    QToolButton* m_more = nullptr;
    QList<QToolButton*> m_tiles;
    WelcomePreviewDock* m_preview = nullptr;
};

} // namespace morvick
