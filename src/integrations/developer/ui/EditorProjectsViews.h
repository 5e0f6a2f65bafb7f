#pragma once

#include "integrations/developer/EditorProjects.h"
#include "widgets/framework/ui/DockWidgetView.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace morvick {

class DockStore;
class EditorProjectsService;
struct DockApplication;

// The projects tile's live face: the editor's two newest projects as rows
// that open them, or a prompt that opens the card while there are none.
class EditorProjectsTile final : public DockWidgetView::LiveBody {
public:
    struct Content {
        QString applicationName;
        QList<EditorProject> projects; // at most two
        QString home;
        bool operator==(const Content&) const = default;
    };
    EditorProjectsTile(Content content, std::function<void(const EditorProject&)> open);
    static std::shared_ptr<const DockWidgetView::LiveBody> make(DockStore& store, const DockApplication& application);
    // The first two of an editor's list, or all of a shorter one.
    static QList<EditorProject> visibleProjects(const QList<EditorProject>& all);
    // Opens a project in the editor of `application`, as a row click does.
    static void openProject(DockStore& store, const DockApplication& application, const EditorProject& project,
                            std::function<void(std::optional<QString>)> done = {});

    const Content& content() const { return m_content; }
    // The rows' rectangles in the body, in order.
    QList<QRectF> rowRects(const QRectF& body, const DockWidgetMetrics& metrics) const;

    bool sameAs(const LiveBody& other) const override;
    void paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const override;
    void paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const override;
    QString accessibilityValue() const override;
    QList<Action> actions() const override;
    std::function<void()> controlAt(const QRectF& body, const DockWidgetView::Face& face,
                                    const QPointF& point) const override;
    QString toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    // Each row is a named control, and the one under the pointer lights up.
    QList<std::pair<QString, QRectF>> controlRects(const QRectF& body, const DockWidgetView::Face& face) const override;
    bool hoversAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const override;
    static QString rowControlName(const EditorProject& project);
    // The font a text may shrink to (down to 85 % of its size, no further)
    // so that it fits `width` in at most `lines` wrapped lines.
    static constexpr double minimumTextScale = 0.85;
    static QFont fitted(const QFont& font, const QString& text, double width, int lines);
    std::optional<double> timelineInterval() const override { return 60.0; }
    // A changed list replaces the earlier one for as long as the dock's spring takes.
    std::optional<double> transitionFrom(const LiveBody& earlier) const override;

private:
    void paintList(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const;

    Content m_content;
    std::function<void(const EditorProject&)> m_open;
};

// The projects card: every recent project of the editor, searchable from
// seven on; open, show in the file manager, open in a terminal, copy path.
class EditorProjectsCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchThreshold = 7;

    EditorProjectsCard(const DockApplication& application, DockStore& store, QWidget* parent = nullptr);
    ~EditorProjectsCard() override;

    // The projects whose name or path holds the query (blank: all).
    static QList<EditorProject> filtered(const QList<EditorProject>& all, const QString& query);
    QString failure() const;
    QList<EditorProject> shownProjects() const;

private:
    void rebuild();
    void open(const EditorProject& project);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace morvick
