#pragma once

#include "dock/model/DockPreferences.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>

namespace morvick {

class DockInteractionState;

// The rounded window of one open card: frameless, above other windows, and it
// never grabs the pointer, so the dock keeps tracking hover while it shows.
class DockCardWindow final : public QWidget {
    Q_OBJECT
public:
    DockCardWindow(DockSurfaceStyle style, bool dark, QWidget* content);

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    DockSurfaceStyle m_style;
    bool m_dark;
};

// Presents a card anchored to a tile: above a bottom dock's tile, beside a
// side dock's, below a top dock's. While presented it counts as an open
// popover of the panel's interaction state. Main thread.
class DockCardAnchor final : public QObject {
    Q_OBJECT
public:
    explicit DockCardAnchor(DockInteractionState* interaction, QObject* parent = nullptr);
    ~DockCardAnchor() override;

    // Opens (or replaces) the card with `content` beside `tile` (Qt global
    // coordinates); the window takes ownership of the content.
    void present(QWidget* content, const QRect& tile, DockPosition position, DockSurfaceStyle style, bool dark);
    void dismiss();
    bool isPresented() const { return bool(m_window); }
    QWidget* window() const { return m_window; }
    // Where a card of `size` stands next to `tile` inside `screen`.
    static QRect placement(const QSize& size, const QRect& tile, DockPosition position, const QRect& screen);

    std::function<void()> onOpen;
    std::function<void()> onClose;

private:
    void closed();

    QPointer<DockInteractionState> m_interaction;
    QPointer<DockCardWindow> m_window;
};

// A plain card body: a title and rows that act when clicked.
class DockCardList final : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString text;
        QIcon icon;
        std::function<void()> action;
    };
    DockCardList(const QString& title, const QList<Row>& rows, const QString& emptyText = {}, QWidget* parent = nullptr);
};

} // namespace morvick
