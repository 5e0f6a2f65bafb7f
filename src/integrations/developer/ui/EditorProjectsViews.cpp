/*
 * Shows an editor's recent projects in two places: painted as up to two rows on a dock tile, and
 * built as a searchable list of buttons in a card. Both read from the store's
 * EditorProjectsService and open a project through EditorProjectsTile::openProject. The tile is a
 * snapshot: make fills its content once, and painting, hit testing, tooltips and control names
 * share the rectangles from rowRects, so what is drawn is what answers the pointer. The card is
 * live: it rebuilds when the service reports a change or the query is edited, and compares with
 * the list it last showed to spare its widgets.
 */
#include "integrations/developer/ui/EditorProjectsViews.h"

#include "dock/model/DockStore.h"
#include "integrations/claude_code/ui/ClaudeCodeCard.h"
#include "integrations/developer/EditorProjectsService.h"
#include "integrations/developer/ui/DeveloperCardParts.h"
#include "model/DockApplication.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QFontDatabase>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

// Looks the text up at run time. The literals are wrapped in QT_TRANSLATE_NOOP where they are
// used, because the translation tools can't see through this function; the context there must
// match the one here.
QString projectsText(const char* source) { return QCoreApplication::translate("EditorProjects", source); }

} // namespace

EditorProjectsTile::EditorProjectsTile(Content content, std::function<void(const EditorProject&)> open)
    : m_content(std::move(content))
    , m_open(std::move(open))
{
}

// The tile has room for two rows: one or two projects pass unchanged, and of five the first two
// are kept, in the order given.
QList<EditorProject> EditorProjectsTile::visibleProjects(const QList<EditorProject>& all)
{
    return all.size() < 3 ? all : all.mid(0, 2);
}

// The one path by which both tile and card open a project. The store's hook, if set, runs before
// the editor is asked to open. done may be empty; otherwise it gets no value on success and the
// error's message on failure.
void EditorProjectsTile::openProject(DockStore& store, const DockApplication& application,
                                     const EditorProject& project, std::function<void(std::optional<QString>)> done)
{
    if (store.willActivateExternalItem)
        store.willActivateExternalItem();
    store.editorProjects().open(project.url, application.url.toLocalFile(), application.bundleIdentifier.value_or(QString()),
                                [done = std::move(done)](std::optional<Error> error) {
                                    if (done)
                                        done(error ? std::optional<QString>(error->message) : std::nullopt);
                                });
}

std::shared_ptr<const DockWidgetView::LiveBody> EditorProjectsTile::make(DockStore& store,
                                                                         const DockApplication& application)
{
    EditorProjectsService& service = store.editorProjects();
    Content content{application.name, visibleProjects(service.projects(application.bundleIdentifier.value_or(QString()))),
                    service.home()};
    DockStore* storePointer = &store;
    // The callback keeps a plain pointer to the store, which must therefore outlive the tile, but
    // its own copy of the application, whose reference is only good for this call.
    return std::make_shared<EditorProjectsTile>(
        std::move(content), [storePointer, application](const EditorProject& project) {
            openProject(*storePointer, application, project);
        });
}

// Compares what is shown and leaves the open callback out, since functions can't be compared.
// Another kind of body fails the cast and counts as different.
bool EditorProjectsTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const EditorProjectsTile*>(&other);
    return tile && tile->m_content == m_content;
}

// Splits the height evenly after taking off the padding and the gaps. With a scaling of 1 and a
// body 44 high, two rows get (36 - 4) / 2 = 16 each, at 4 and 24 from the top; a single row gets
// 44 - 12 = 32. Row i belongs to project i, which the callers rely on. No projects means no rows.
QList<QRectF> EditorProjectsTile::rowRects(const QRectF& body, const DockWidgetMetrics& m) const
{
    const qsizetype count = m_content.projects.size();
    if (count == 0)
        return {};
    const double padding = m.scaled(count == 1 ? 6 : 4);
    const double spacing = m.scaled(4);
    const QRectF area = body.adjusted(0, padding, 0, -padding);
    const double height = (area.height() - spacing * double(count - 1)) / double(count);
    QList<QRectF> rows;
    for (qsizetype i = 0; i < count; ++i)
        rows.append(QRectF(area.left(), area.top() + double(i) * (height + spacing), area.width(), height));
    return rows;
}

// No value means no animation. A change in another part of the content, such as the application's
// name, doesn't animate, because just the project lists are compared.
std::optional<double> EditorProjectsTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const EditorProjectsTile*>(&earlier);
    if (!tile || tile->m_content.projects == m_content.projects)
        return std::nullopt;
    return DockTileAnimations::dockSpringSettlingDuration();
}

void EditorProjectsTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const auto* earlier = face.transition ? dynamic_cast<const EditorProjectsTile*>(face.transition->liveFrom.get()) : nullptr;
    if (!earlier) {
        paintList(painter, body, face);
        return;
    }
    // The earlier list fades as the new one fades in, rising into place on
    // the dock's spring (which may carry it a touch past before it settles).
    const double lift = DockTileAnimations::dockSpring(face.transition->elapsed);
    // Opacity needs the clamped value, while the offset below uses the raw one to keep the
    // overshoot. At a lift of 0.5 both lists are half opaque and the new one sits 3 scaled units
    // low; at 1.02 it is fully opaque and 0.12 above its place.
    const double t = std::clamp(lift, 0.0, 1.0);
    painter.save();
    // Multiplied with the painter's present opacity rather than set outright, so a fade already
    // applied to the whole tile is kept.
    painter.setOpacity(painter.opacity() * (1 - t));
    earlier->paintList(painter, body, face);
    painter.restore();
    painter.save();
    painter.setOpacity(painter.opacity() * t);
    painter.translate(0, (1 - lift) * DockWidgetView::metrics(face).scaled(6));
    paintList(painter, body, face);
    painter.restore();
}

// Draws one of three layouts: a title and prompt when there are no projects, one tall row with a
// summary line for a single project, or compact rows that may carry a branch.
void EditorProjectsTile::paintList(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_content.projects.isEmpty()) {
        const QFont title = DockWidgetFont{12, QFont::DemiBold}.font(m);
        const QString promptText
            = projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Open a folder in %1")).arg(m_content.applicationName);
        // Two lines at most, shrinking a little before it is cut.
        const QFont prompt = fitted(DockWidgetFont{10, QFont::Normal}.font(m), promptText, body.width(), 2);
        const double titleHeight = QFontMetricsF(title).height();
        const double promptHeight = QFontMetricsF(prompt).height() * 2;
        // Title, gap and prompt are centred as one block. The prompt counts as two lines even when
        // it fits on one, so the title's place doesn't depend on the length of the application's
        // name.
        const double top = body.center().y() - (titleHeight + m.scaled(2) + promptHeight) / 2;
        DeveloperTilePaint::drawLine(painter, QRectF(body.left(), top, body.width(), titleHeight), projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Recent projects")),
                 title, DeveloperTilePaint::primary(face.dark));
        painter.setFont(prompt);
        painter.setPen(DeveloperTilePaint::secondary(face.dark));
        painter.drawText(QRectF(body.left(), top + titleHeight + m.scaled(2), body.width(), promptHeight),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, promptText);
        painter.restore();
        return;
    }
    const bool tall = m_content.projects.size() == 1;
    const QList<QRectF> rows = rowRects(body, m);
    const QDateTime now = QDateTime::currentDateTime();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const EditorProject& project = m_content.projects[i];
        const QRectF row = rows[i];
        const double radius = m.scaled(tall ? 10 : 8);
        QColor fill = DeveloperTilePaint::primary(face.dark);
        // The row under the pointer lights up as the hover fades in and out.
        const double lit = face.hoveredControl == rowControlName(project) ? face.controlHover : 0;
        // Replaces the alpha of the primary colour, keeping just its hue. At rest the fill has 6.5
        // %, fully hovered 11 %, and halfway through the fade 8.75 %.
        fill.setAlphaF(0.065 + (0.11 - 0.065) * lit);
        QPainterPath shape;
        shape.addRoundedRect(row, radius, radius);
        painter.fillPath(shape, fill);
        const QRectF inner = row.adjusted(m.scaled(8), 0, -m.scaled(8), 0);
        const double iconValue = tall ? 11 : 9;
        // The column follows the icon's size but has a floor: with a text scale and zoom of 1 it
        // is at least 1.5 * 9 = 13.5 wide, however small the tile's scale.
        const double iconWidth = 1.5 * std::max(m.rounded(iconValue * m.textScale * m.scale), 9 * m.textScale) * m.zoom;
        // Insetting 17 % on both sides leaves 66 % of the column. As drawSymbol fits a square to
        // the shorter side, a 13.5 wide column gives a folder of about 8.9.
        DeveloperTilePaint::drawSymbol(painter, QStringLiteral("folder.fill"), QRectF(inner.left(), inner.top(), iconWidth, inner.height()).adjusted(iconWidth * 0.17, 0, -iconWidth * 0.17, 0),
                   face.accent, face.displayScale);
        const double textLeft = inner.left() + iconWidth + m.scaled(6);
        // On a narrow tile the icon can use up the row; the width then stops at 0 instead of
        // turning negative.
        const QRectF texts(textLeft, inner.top(), std::max(inner.right() - textLeft, 0.0), inner.height());
        if (tall) {
            // The name may shrink before it is cut, while the summary keeps its size and is simply
            // cut.
            const QFont name = fitted(DockWidgetFont{12, QFont::DemiBold}.font(m), project.name, texts.width(), 1);
            const QFont summary = DockWidgetFont{10, QFont::Normal}.font(m);
            const double nameHeight = QFontMetricsF(name).height();
            const double summaryHeight = QFontMetricsF(summary).height();
            const double top = texts.center().y() - (nameHeight + m.scaled(1) + summaryHeight) / 2;
            DeveloperTilePaint::drawLine(painter, QRectF(texts.left(), top, texts.width(), nameHeight), project.name, name, DeveloperTilePaint::primary(face.dark));
            DeveloperTilePaint::drawLine(painter, QRectF(texts.left(), top + nameHeight + m.scaled(1), texts.width(), summaryHeight),
                     projectSummary(project, now), summary, DeveloperTilePaint::secondary(face.dark));
            continue;
        }
        const QFont name = DockWidgetFont{11, QFont::DemiBold}.font(m);
        const QFont branch = DockWidgetFont{9, QFont::Medium, DockFontDesign::monospaced}.font(m);
        const double nameWidth = QFontMetricsF(name).horizontalAdvance(project.name);
        const double gap = m.scaled(5);
        // The condition below tests the branch again, so this 0 isn't mistaken for a branch that
        // fits.
        const double branchWidth = project.branch ? QFontMetricsF(branch).horizontalAdvance(*project.branch) : 0;
        // Name and branch side by side when both fit, else the name alone.
        if (project.branch && nameWidth + gap + branchWidth <= texts.width()) {
            // With a name of 60, a gap of 5 and a branch of 30, a row of 100 shows both and a row
            // of 90 drops the branch. The extra 1 on the widths keeps rounding from cutting a text
            // that was just measured to fit.
            DeveloperTilePaint::drawLine(painter, QRectF(texts.left(), texts.top(), nameWidth + 1, texts.height()), project.name, name,
                     DeveloperTilePaint::primary(face.dark));
            DeveloperTilePaint::drawLine(painter, QRectF(texts.left() + nameWidth + gap, texts.top(), branchWidth + 1, texts.height()),
                     *project.branch, branch, DeveloperTilePaint::secondary(face.dark));
        } else {
            DeveloperTilePaint::drawLine(painter, texts, project.name, name, DeveloperTilePaint::primary(face.dark));
        }
    }
    painter.restore();
}

// Too small for rows, so a folder alone stands for the list: at an icon size of 50 it is 21 on a
// side, centred in the tile.
void EditorProjectsTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    QRectF glyph(0, 0, 0.42 * face.iconSize, 0.42 * face.iconSize);
    glyph.moveCenter(tile.center());
    DeveloperTilePaint::drawSymbol(painter, QStringLiteral("folder.fill"), glyph, face.accent, face.displayScale);
}

// Says in words what the tile paints: the prompt when it is empty, otherwise the names of the
// visible projects, as in "alpha, beta".
QString EditorProjectsTile::accessibilityValue() const
{
    if (m_content.projects.isEmpty())
        return projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Open a folder in %1")).arg(m_content.applicationName);
    QStringList names;
    for (const EditorProject& project : m_content.projects)
        names.append(project.name);
    return names.join(QStringLiteral(", "));
}

// One action per visible project. They share the name "OpenProject" and are told apart by the
// project's name. The callbacks hold copies, so they stay usable after the tile has been replaced.
QList<DockWidgetView::LiveBody::Action> EditorProjectsTile::actions() const
{
    QList<Action> list;
    for (const EditorProject& project : m_content.projects) {
        auto open = m_open;
        list.append({QStringLiteral("OpenProject"), project.name, [open, project] {
                         if (open)
                             open(project);
                     }});
    }
    return list;
}

// Returns the action for the row under the point without running it. As with actions, it captures
// copies rather than the tile. A point in the padding or in the gap between two rows finds no row
// either.
std::function<void()> EditorProjectsTile::controlAt(const QRectF& body, const DockWidgetView::Face& face,
                                                    const QPointF& point) const
{
    const QList<QRectF> rows = rowRects(body, DockWidgetView::metrics(face));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (!rows[i].contains(point))
            continue;
        auto open = m_open;
        const EditorProject project = m_content.projects[i];
        return [open, project] {
            if (open)
                open(project);
        };
    }
    return {}; // the prompt: the tile's click opens the card
}

// Finds the largest of a few sizes at which the text fits in the given lines. The result may still
// be too wide, since the minimum size is returned without a check, so the caller has to cut or
// clip.
QFont EditorProjectsTile::fitted(const QFont& font, const QString& text, double width, int lines)
{
    const auto fits = [&](const QFont& candidate) {
        const QFontMetricsF metrics(candidate);
        if (lines <= 1)
            return metrics.horizontalAdvance(text) <= width;
        // Wrapped at word boundaries as the tile draws it; a word wider
        // than the line does not fit.
        QTextLayout layout(text, candidate);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        bool wide = false;
        // A line's width must be set before the next line is created, as it decides where that one
        // starts. Word wrap doesn't break inside a word, so an overlong word shows up as a natural
        // width beyond the line's.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            wide = wide || line.naturalTextWidth() > width;
            ++count;
        }
        layout.endLayout();
        return count <= lines && !wide;
    };
    // With no width nothing could fit, so the font comes back as it is instead of being shrunk to
    // the minimum for nothing.
    if (width <= 0 || fits(font))
        return font;
    // Shrink in small steps until the text fits, but not below the minimum.
    QFont smaller = font;
    // Steps are taken from the original size, not from the previous step: a 12-point font is tried
    // at 11.64, then 11.28, and so on.
    for (double scale = 0.97; scale > minimumTextScale; scale -= 0.03) {
        smaller.setPointSizeF(font.pointSizeF() * scale);
        if (fits(smaller))
            return smaller;
    }
    // The loop ends above the minimum, so the minimum itself is set here.
    smaller.setPointSizeF(font.pointSizeF() * minimumTextScale);
    return smaller;
}

// Names a row by its project rather than its position, so a hover stays with the project when the
// order changes. paintList compares this name with the hovered control, so it must be the same one
// that controlRects gives out.
QString EditorProjectsTile::rowControlName(const EditorProject& project)
{
    return QStringLiteral("project:") + project.id();
}

QList<std::pair<QString, QRectF>> EditorProjectsTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    const QList<QRectF> rows = rowRects(body, DockWidgetView::metrics(face));
    QList<std::pair<QString, QRectF>> named;
    for (qsizetype i = 0; i < rows.size(); ++i)
        named.append({rowControlName(m_content.projects[i]), rows[i]});
    return named;
}

// True over a row and false over the prompt, the padding and the gaps, matching where controlAt
// finds an action.
bool EditorProjectsTile::hoversAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const QList<QRectF> rows = rowRects(body, DockWidgetView::metrics(face));
    return std::any_of(rows.cbegin(), rows.cend(), [&point](const QRectF& row) { return row.contains(point); });
}

// Gives the project's path, shortened against the home folder held in the content. Off the rows
// the result is empty.
QString EditorProjectsTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const QList<QRectF> rows = rowRects(body, DockWidgetView::metrics(face));
    for (qsizetype i = 0; i < rows.size(); ++i)
        if (rows[i].contains(point))
            return abbreviatedPath(m_content.projects[i].url, m_content.home);
    return {};
}

// --- Card ---

struct EditorProjectsCard::Parts {
    // Not owned; callbacks of the card reach the store through it, so it has to outlive the card.
    DockStore* store = nullptr;
    DockApplication application;
    // The key under which the service keeps this application's projects and loading state; empty
    // when the application has no bundle identifier.
    QString id;
    QToolButton* refresh = nullptr;
    DockCardSearchField* search = nullptr;
    QWidget* list = nullptr;
    QWidget* failure = nullptr;
    QString query;
    // Kept beside the label because rebuild sets the failure line again from here; without it a
    // change in the service would wipe the message.
    std::optional<QString> failed;
    // The filtered projects the rows were last built from, which rebuild compares with the new
    // ones.
    QList<EditorProject> shown;
    // False until the first build, and set back to false to force one even though the list is the
    // same.
    bool built = false;
};

// Lays out the fixed frame of header, search field, list, failure line and footer; rebuild fills
// in what varies. The widgets in Parts must exist before the first rebuild, which uses them
// without checks.
EditorProjectsCard::EditorProjectsCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent)
    , m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.store = &store;
    p.application = application;
    p.id = application.bundleIdentifier.value_or(QString());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    const auto header = DeveloperCardParts::header(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Recent projects")), this);
    header.caption->setText(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Click one to open it in %1.")).arg(application.name));
    p.refresh = header.refresh;
    layout->addWidget(header.widget);
    EditorProjectsService* service = &store.editorProjects();
    const QString id = p.id;
    connect(p.refresh, &QToolButton::clicked, this, [service, id] { service->load(id, true); });
    p.search = new DockCardSearchField(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Search Projects")), this);
    layout->addWidget(p.search);
    connect(p.search, &DockCardSearchField::textChanged, this, [this](const QString& query) {
        m_parts->query = query;
        // The query can change what an empty list says without changing the list, so comparing
        // projects alone isn't enough here.
        m_parts->built = false;
        rebuild();
    });
    p.list = new QWidget(this);
    auto* listLayout = new QVBoxLayout(p.list);
    listLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(p.list);
    p.failure = DeveloperCardParts::failureLabel(this);
    layout->addWidget(p.failure);
    layout->addWidget(new DockCardRowDivider(this));
    DockStore* storePointer = &store;
    // Dismissing may end the card, so the footer's action holds a guarded pointer to it and its
    // own store pointer and application, and launches without going through m_parts.
    QPointer<EditorProjectsCard> self(this);
    layout->addWidget(DeveloperCardParts::footer(
        projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Open %1")).arg(application.name), [self, storePointer, application] {
            if (self)
                DockCardWindow::dismiss(self);
            storePointer->launchApplication(application);
        },
        this));
    connect(service, &Observable::changed, this, [this] { rebuild(); });
    // Builds from what the service already holds, so the card has content at once; the load that
    // follows reports back through the changed signal connected above.
    rebuild();
    service->load(id, false);
}

EditorProjectsCard::~EditorProjectsCard() = default;

// Matches the query against a project's name or its path. Spaces and tabs are taken off both ends
// but kept inside, so "  my app " looks for "my app". A blank query keeps the whole list, and the
// order doesn't change.
QList<EditorProject> EditorProjectsCard::filtered(const QList<EditorProject>& all, const QString& query)
{
    QString q = query;
    while (!q.isEmpty() && (q.front() == QLatin1Char(' ') || q.front() == QLatin1Char('\t')))
        q.remove(0, 1);
    while (!q.isEmpty() && (q.back() == QLatin1Char(' ') || q.back() == QLatin1Char('\t')))
        q.chop(1);
    if (q.isEmpty())
        return all;
    // Letter case and accents aside: "cafe" finds "Café".
    const auto folded = [](const QString& text) {
        QString plain;
        // Decomposing splits "é" into "e" and a combining accent, and the accent is then dropped
        // as a non-spacing mark. Folding the case comes last, on the plain letters. Query and
        // texts go through the same steps, so an accented query finds plain names too.
        for (const QChar c : text.normalized(QString::NormalizationForm_KD))
            if (c.category() != QChar::Mark_NonSpacing)
                plain.append(c);
        return plain.toCaseFolded();
    };
    const QString wanted = folded(q);
    QList<EditorProject> kept;
    for (const EditorProject& project : all)
        if (folded(project.name).contains(wanted) || folded(project.id()).contains(wanted))
            kept.append(project);
    return kept;
}

QString EditorProjectsCard::failure() const { return m_parts->failed.value_or(QString()); }

QList<EditorProject> EditorProjectsCard::shownProjects() const { return m_parts->shown; }

// Clears the previous failure first, so an old message doesn't stand while the new attempt runs.
// Success closes the card; a failure leaves it open with the reason.
void EditorProjectsCard::open(const EditorProject& project)
{
    m_parts->failed.reset();
    DeveloperCardParts::setFailure(m_parts->failure, std::nullopt);
    // The answer may come after the card has been closed and destroyed; the guarded pointer is
    // then null and the answer is dropped.
    QPointer<EditorProjectsCard> self(this);
    EditorProjectsTile::openProject(*m_parts->store, m_parts->application, project,
                                    [self](std::optional<QString> error) {
                                        if (!self)
                                            return;
                                        if (!error) {
                                            DockCardWindow::dismiss(self);
                                            return;
                                        }
                                        self->m_parts->failed = *error;
                                        DeveloperCardParts::setFailure(self->m_parts->failure, error);
                                    });
}

// Brings the card in line with the service. The button, search field and failure line are updated
// on each call, the list just when its projects differ or a build was forced.
void EditorProjectsCard::rebuild()
{
    Parts& p = *m_parts;
    EditorProjectsService& service = p.store->editorProjects();
    const QList<EditorProject> all = service.projects(p.id);
    const bool loading = service.loading().contains(p.id);
    p.refresh->setEnabled(!loading);
    // Counts the unfiltered projects. Counting the filtered ones would make the field vanish under
    // the user's typing as the matches dwindle.
    p.search->setVisible(all.size() >= searchThreshold);
    DeveloperCardParts::setFailure(p.failure, p.failed);
    const QList<EditorProject> projects = filtered(all, p.query);
    // An unchanged list keeps its widgets, so a change notice that doesn't concern these projects
    // leaves focus and scroll position alone.
    if (p.built && projects == p.shown && !(projects.isEmpty() && loading))
        return;
    p.built = true;
    p.shown = projects;
    // The cast relies on the constructor giving the list a QVBoxLayout; another kind of layout
    // there would break this.
    auto* listLayout = static_cast<QVBoxLayout*>(p.list->layout());
    // takeAt hands over the layout item, which doesn't own its widget, so both are disposed of.
    // deleteLater puts off the widget's end until control returns to the event loop, so a row
    // isn't destroyed inside the signal handler that led here.
    while (QLayoutItem* item = listLayout->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    if (projects.isEmpty()) {
        const DockCardEnvironment environment = DockCardEnvironment::of(this);
        auto* empty = new QWidget(p.list);
        empty->setMinimumHeight(72);
        auto* emptyLayout = new QHBoxLayout(empty);
        emptyLayout->setSpacing(8);
        emptyLayout->addStretch(1);
        auto* text = new QLabel(empty);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setFont(dockCardFont(11));
        DeveloperCardParts::setTextColour(text, environment.secondary());
        // The spinner is for having nothing at all yet. With ten projects known and a query that
        // finds none, a running load still says that nothing matches.
        if (loading && all.isEmpty()) {
            auto* spinner = new QProgressBar(empty);
            spinner->setObjectName(QStringLiteral("loading"));
            spinner->setRange(0, 0); // indeterminate
            spinner->setTextVisible(false);
            spinner->setFixedSize(40, 6);
            emptyLayout->addWidget(spinner, 0, Qt::AlignVCenter);
            // Next to the spinner the text should stay on one line; the longer messages below keep
            // their wrapping.
            text->setWordWrap(false);
            text->setText(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Loading projects…")));
        } else if (!p.query.isEmpty()) {
            text->setText(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "No projects match.")));
        } else {
            text->setText(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "No recent projects. Open a folder in %1 and it shows up here."))
                              .arg(p.application.name));
        }
        emptyLayout->addWidget(text, 1);
        emptyLayout->addStretch(1);
        listLayout->addWidget(empty);
        return;
    }
    auto* group = new DockCardGroup;
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    // Taken once, so the times in all rows are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QString home = service.home();
    for (qsizetype i = 0; i < projects.size(); ++i) {
        const EditorProject& project = projects[i];
        // Dividers go between rows and not around them: three projects get two.
        if (i > 0)
            group->addRow(new DockCardRowDivider(group));
        // The whole row is a real button, which gives it keyboard focus and a press without extra
        // code. The texts and icons laid out on it are mere children.
        auto* row = new QPushButton(group);
        row->setFlat(true);
        row->setMinimumHeight(40);
        row->setCursor(Qt::PointingHandCursor);
        row->setToolTip(abbreviatedPath(project.url, home));
        row->setAccessibleName(project.name);
        // The branch and time are separate labels inside the button, so the summary is attached to
        // the button itself for assistive technology.
        row->setAccessibleDescription(projectSummary(project, now));
        row->setWhatsThis(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Opens the project")));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(10, 6, 10, 6);
        rowLayout->setSpacing(10);
        auto* icon = new QLabel(row);
        icon->setFixedWidth(16);
        DeveloperCardParts::setSymbol(icon,
                                      project.isWorkspaceFile() ? QStringLiteral("square.stack.3d.up.fill")
                                                                : QStringLiteral("folder.fill"),
                                      12, environment.accent);
        icon->setAccessibleName(QString()); // decorative
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        rowLayout->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = DeveloperCardParts::cutLabel(project.name, Qt::ElideRight, row);
        name->setFont(dockCardFont(12, QFont::Medium));
        // The detail is cut at its end; a path at its start, so its last
        // folders stay in sight.
        auto* second = project.detail ? DeveloperCardParts::cutLabel(*project.detail, Qt::ElideRight, row)
                                      : DeveloperCardParts::cutLabel(abbreviatedPath(project.url, home), Qt::ElideLeft, row);
        second->setFont(dockCardFont(10));
        DeveloperCardParts::setTextColour(second, environment.secondary());
        for (QLabel* label : {name, second}) {
            // The row is the button: its texts let the press through.
            label->setTextInteractionFlags(Qt::NoTextInteraction);
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
            texts->addWidget(label);
        }
        rowLayout->addLayout(texts, 1);
        auto* trailing = new QVBoxLayout;
        trailing->setSpacing(3);
        if (project.branch) {
            // The branch beside its symbol, cut in the middle within 110 points.
            auto* branch = new QWidget(row);
            branch->setAttribute(Qt::WA_TransparentForMouseEvents);
            auto* branchLayout = new QHBoxLayout(branch);
            branchLayout->setContentsMargins(0, 0, 0, 0);
            branchLayout->setSpacing(3);
            auto* branchSymbol = new QLabel(branch);
            DeveloperCardParts::setSymbol(branchSymbol, QStringLiteral("arrow.triangle.branch"), 10, environment.secondary());
            branchSymbol->setAccessibleName(QString());
            QFont branchFont = dockCardFont(10, QFont::Medium);
            branchFont.setFamily(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
            auto* branchName = new QLabel(branch);
            branchName->setFont(branchFont);
            // What the symbol and spacing leave of the 110: a symbol 12 wide leaves 110 - 12 - 3 =
            // 95 for the name. The lower bound keeps the width positive whatever the symbol
            // measures.
            const int room = std::max(110 - branchSymbol->sizeHint().width() - branchLayout->spacing(), 1);
            // Cut once here rather than by a CutLabel, as the room doesn't change with the card's
            // width. The full name goes to the accessible name.
            branchName->setText(QFontMetrics(branchFont).elidedText(*project.branch, Qt::ElideMiddle, room));
            branchName->setAccessibleName(*project.branch);
            DeveloperCardParts::setTextColour(branchName, environment.secondary());
            branchLayout->addStretch(1);
            branchLayout->addWidget(branchSymbol);
            branchLayout->addWidget(branchName);
            branch->setMaximumWidth(110);
            trailing->addWidget(branch, 0, Qt::AlignRight);
        }
        auto* when = new QLabel(relativeTime(project.lastUsed, now), row);
        when->setFont(dockCardFont(10));
        when->setAlignment(Qt::AlignRight);
        when->setAttribute(Qt::WA_TransparentForMouseEvents);
        DeveloperCardParts::setTextColour(when, environment.tertiary());
        trailing->addWidget(when);
        rowLayout->addLayout(trailing);
        // Captures the project by value, because the lists it came from are replaced by later
        // rebuilds.
        connect(row, &QPushButton::clicked, this, [this, project] { open(project); });
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(row, &QWidget::customContextMenuRequested, this, [this, row, project](const QPoint& at) {
            // The menu lives on the stack: exec returns once it is closed, and the menu and its
            // actions go with it.
            QMenu menu(row);
            menu.addAction(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Open Project")), this, [this, project] { open(project); });
            menu.addAction(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Show in Files")), this, [this, project] {
                // The card goes first, then the hook runs, then the folder opens, so the file
                // manager doesn't come up behind the card. project.id() serves as the path here.
                DockCardWindow::dismiss(this);
                if (m_parts->store->willActivateExternalItem)
                    m_parts->store->willActivateExternalItem();
                ClaudeCodeCardActions::standard().openFolder(project.id());
            });
            menu.addAction(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Open in Terminal")), this, [this, project] {
                // A workspace file opens the folder that holds it.
                const QString folder
                    = project.isWorkspaceFile() ? QFileInfo(project.id()).absolutePath() : project.id();
                // Checked before the card is dismissed, so when the folder no longer exists the
                // card simply stays open.
                if (!QFileInfo(folder).isDir())
                    return;
                DockCardWindow::dismiss(this);
                if (m_parts->store->willActivateExternalItem)
                    m_parts->store->willActivateExternalItem();
                ClaudeCodeCardActions::standard().openTerminal(folder);
            });
            menu.addSeparator();
            // Copying leaves the card open, as no other program comes to the front. For a
            // workspace the path of the file itself is copied, not its folder's.
            menu.addAction(projectsText(QT_TRANSLATE_NOOP("EditorProjects", "Copy Path")), this,
                           [project] { ClaudeCodeCardActions::standard().copyText(project.id()); });
            menu.exec(row->mapToGlobal(at));
        });
        group->addRow(row);
    }
    listLayout->addWidget(new ContentSizedScrollView(320, group, p.list));
}

} // namespace morvick
