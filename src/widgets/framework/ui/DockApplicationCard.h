#pragma once

#include "model/DockApplication.h"
#include "model/DockWidgetKind.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QToolButton;
class QVBoxLayout;

namespace morvick {

class DockInteractionState;
class DockStore;

// A widget tile drawn inside a card: the live preview of kinds without a card
// of their own. It takes no clicks.
class DockWidgetPreview final : public QWidget {
    Q_OBJECT
public:
    explicit DockWidgetPreview(const DockWidgetView::Face& face, double width, QWidget* parent = nullptr);
    const DockWidgetView::Face& face() const { return m_face; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DockWidgetView::Face m_face;
    double m_width;
};

// The card of an application tile: a header that opens the application and
// chooses what its tile shows (the plain icon or one of its widgets), and
// under it the card of the application's widget kind, or a live preview of
// the widget tile. It follows the store: choosing a kind swaps the content at
// once and keeps the card open. Main thread.
class DockApplicationCard final : public QWidget {
    Q_OBJECT
public:
    DockApplicationCard(const DockApplication& application, DockStore& store,
        DockInteractionState* interaction, QWidget* parent = nullptr);

    std::optional<DockWidgetKind> widgetKind() const { return m_kind; }
    QToolButton* openButton() const { return m_open; }
    QToolButton* widgetTypeButton() const { return m_widgetType; }
    QWidget* kindContent() const { return m_content; }
    // Opens the application: the card closes first.
    void openApplication();
    // What the widget type menu does.
    void chooseWidget(std::optional<DockWidgetKind> kind);

private:
    void rebuild();
    void rebuildMenu();
    QWidget* makeContent();

    DockApplication m_application;
    DockStore& m_store;
    DockInteractionState* m_interaction;
    std::optional<DockWidgetKind> m_kind;
    bool m_built = false;
    QVBoxLayout* m_layout;
    QToolButton* m_open;
    QToolButton* m_widgetType;
    QWidget* m_content = nullptr;
};

} // namespace morvick
