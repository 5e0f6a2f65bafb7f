#pragma once

#include "system/windows/WindowPreviewService.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace morvick {

class Images;

// One window of the preview card: its thumbnail in a 176 × 110 area (a faint
// placeholder until captured, dimmed while the window is minimised and not
// hovered), an accent border while hovered, and its title below.
class WindowPreviewTile final : public QAbstractButton {
    Q_OBJECT
public:
    // How long a thumbnail takes to fade in or out, in milliseconds.
    static constexpr int thumbnailFadeMs = 180;

    WindowPreviewTile(const WindowPreview& preview, const QString& fallbackTitle, const QColor& accent,
                      const QColor& primary, const QImage& minimizedMarker, QWidget* parent = nullptr);

    // What the tile shows as its title, its tooltip and accessible name.
    static QString shownTitle(const WindowPreview& preview, const QString& fallbackTitle);
    static QString label(const WindowPreview& preview, const QString& fallbackTitle);
    static QString hint(const WindowPreview& preview);

    const WindowPreview& preview() const { return m_preview; }
    // The same window shown anew (its thumbnail arrived, its title changed):
    // the tile stays, hover and all; a thumbnail that comes or goes fades
    // when `animated`.
    void setPreview(const WindowPreview& preview, bool animated);
    bool hovered() const { return m_hovered; }
    // The opacity the thumbnail is drawn at now.
    double thumbnailOpacity() const { return m_preview.minimized && !m_hovered ? 0.7 : 1.0; }
    // How far the thumbnail has faded in: 1 when shown in full.
    double thumbnailFade() const { return m_fade; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    WindowPreview m_preview;
    QString m_fallbackTitle;
    QColor m_accent;
    QColor m_primary;
    QImage m_marker;
    bool m_hovered = false;
    // The thumbnail's fade, and the picture that fades out when it goes.
    double m_fade = 1;
    QImage m_outgoing;
    QVariantAnimation* m_fadeAnimation = nullptr;
};

// The content of the window preview card: a header with the application's
// icon, name and window count, then its windows four to a row, filling in
// as the preview service captures them. Choosing one calls `select`.
class WindowPreviewCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int columns = 4;

    struct Appearance {
        QImage icon;
        QColor accent;
        QColor primary = Qt::black;
        QColor secondary = Qt::gray;
        const Images* images = nullptr;
        // Thumbnails fade in as they arrive (animations on, no reduced motion).
        bool animated = true;
    };

    WindowPreviewCard(const DockApplication& application, WindowPreviewService& service,
                      std::function<void(const WindowPreview&)> select, Appearance appearance,
                      QWidget* parent = nullptr);

    // "N windows" for two or more, nothing for one.
    static QString countText(int count);
    QList<WindowPreviewTile*> tiles() const;
    QString headerCount() const;
    QString emptyText() const;

private:
    void rebuild();

    QString m_name;
    WindowPreviewService& m_service;
    std::function<void(const WindowPreview&)> m_select;
    Appearance m_appearance;
    QImage m_marker;
    QLabel* m_count = nullptr;
    QWidget* m_body = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QList<WindowPreview> m_shown;
    bool m_shownLoading = false;
};

} // namespace morvick
