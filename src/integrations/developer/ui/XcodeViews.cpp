#include "integrations/developer/ui/XcodeViews.h"

#include "dock/model/DockStore.h"
#include "foundation/Clock.h"
#include "integrations/developer/ui/DeveloperCardParts.h"
#include "model/DockApplication.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QEasingCurve>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace morvick {

namespace {

QString xcodeText(const char* text)
{
    return QCoreApplication::translate("XcodeViews", text);
}

QColor dockPaleGold()
{
    return QColor::fromRgbF(0.94f, 0.83f, 0.58f);
}

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// The badge's colours: green for a running app or a success, red for a failure.
QColor badgeColour(const QString& name, const QColor& secondary)
{
    if (name == QLatin1String("green"))
        return QColor(52, 199, 89);
    if (name == QLatin1String("red"))
        return QColor(Qt::red);
    return secondary;
}

// The target picker's title: small and regular, so the actions below lead.
constexpr DockWidgetFont xcodePickerFont{9, QFont::Normal};

std::optional<QString> xcodeApplicationID(DockStore& store)
{
    for (const DockApplication& application : store.applications()) {
        if (application.bundleIdentifier == QLatin1String(XcodeSession::bundleIdentifier))
            return application.id;
    }
    return std::nullopt;
}

} // namespace

// --- Feedback ---

XcodeTileFeedback::XcodeTileFeedback(XcodeSession& session, Scheduler& scheduler, QObject* parent)
    : Observable(parent)
    , m_session(session)
    , m_scheduler(scheduler)
    , m_wasBusy(XcodeSession::isBusy(session.activity()))
    , m_completions(session.completionCount())
    , m_failures(session.failureCount())
    , m_error(session.error())
{
    m_displayedProgress = session.progress().value_or(0);
    connect(&session, &Observable::changed, this, [this] { sessionChanged(); });
}

XcodeTileFeedback& XcodeTileFeedback::of(DockStore& store)
{
    // It lives and goes with the session it follows (the store frees a
    // session nothing holds).
    XcodeSession& session = store.xcode();
    auto* feedback = session.findChild<XcodeTileFeedback*>(QString(), Qt::FindDirectChildrenOnly);
    if (!feedback) {
        feedback = new XcodeTileFeedback(session, store.scheduler(), &session);
        // Once an action of Xcode has ended, Xcode is read again at once.
        DockStore* owner = &store;
        auto wasBusy = std::make_shared<bool>(false);
        connect(&store.appActions(), &Observable::changed, feedback, [owner, wasBusy] {
            const std::optional<QString> id = xcodeApplicationID(*owner);
            const bool busy = id && owner->appActions().busy().contains(*id);
            if (*wasBusy && !busy)
                owner->xcode().refresh(false, true);
            *wasBusy = busy;
        });
        connect(feedback, &XcodeTileFeedback::showCardRequested, &store, [owner] {
            if (const std::optional<QString> id = xcodeApplicationID(*owner))
                owner->requestApplicationCard(*id);
        });
    }
    return *feedback;
}

void XcodeTileFeedback::sessionChanged()
{
    bool changed = false;
    const auto update = [&changed](auto& field, auto value) {
        if (field != value) {
            field = value;
            changed = true;
        }
    };
    const bool busy = XcodeSession::isBusy(m_session.activity());
    if (busy && !m_wasBusy) {
        // A new busy period: any confirmation still showing gives way.
        m_completionTask.cancel();
        update(m_completing, false);
        update(m_failed, false);
        update(m_fading, false);
        update(m_displayedProgress, m_session.progress().value_or(0));
    }
    m_wasBusy = busy;
    if (const auto progress = m_session.progress())
        update(m_displayedProgress, std::clamp(*progress, 0.0, 1.0));
    if (changed)
        notifyChanged();
    if (m_session.completionCount() != m_completions) {
        m_completions = m_session.completionCount();
        flash(true);
        finish(false);
    }
    if (m_session.failureCount() != m_failures) {
        m_failures = m_session.failureCount();
        flash(false);
        finish(true);
    }
    if (m_session.error() != m_error) {
        m_error = m_session.error();
        if (m_error && m_actedAt
            && m_scheduler.clock().continuousSeconds() - *m_actedAt < errorShowsCardSeconds)
            emit showCardRequested();
    }
}

void XcodeTileFeedback::acted()
{
    m_actedAt = m_scheduler.clock().continuousSeconds();
}

void XcodeTileFeedback::flash(bool succeeded)
{
    set(m_outcome, std::optional<bool>(succeeded));
    m_outcomeTask.replace(m_scheduler.after(this, succeeded ? successFlashSeconds : failureFlashSeconds,
                                            [this] { set(m_outcome, std::optional<bool>()); }));
}

void XcodeTileFeedback::finish(bool failed)
{
    m_failed = failed;
    m_completing = true;
    m_fading = false;
    if (!failed)
        m_displayedProgress = 1;
    notifyChanged();
    m_completionTask.replace(m_scheduler.after(this, failed ? failureHoldSeconds : successHoldSeconds, [this] {
        set(m_fading, true);
        m_completionTask.replace(m_scheduler.after(this, removeSeconds, [this] {
            m_completing = false;
            m_failed = false;
            m_fading = false;
            notifyChanged();
        }));
    }));
}

void XcodeTileFeedback::clicked(XcodeSession::Action action)
{
    acted();
    m_clicks[int(action)] += 1;
    notifyChanged();
}

// --- Target picker ---

QString XcodeTargetPicker::displayName(const QString& name)
{
    for (const char* suffix : {".xcodeproj", ".xcworkspace"}) {
        if (name.endsWith(QLatin1String(suffix)))
            return name.chopped(qsizetype(qstrlen(suffix)));
    }
    return name;
}

QString XcodeTargetPicker::title(const XcodeSession& session)
{
    const XcodeWorkspaceSnapshot& snapshot = session.snapshot();
    QString scheme;
    for (const XcodeScheme& s : snapshot.schemes) {
        if (s.id == snapshot.activeSchemeID) {
            scheme = s.name;
            break;
        }
    }
    if (scheme.isEmpty())
        //: Xcode target
        scheme = xcodeText("Select Target");
    const auto current = session.currentWorkspace();
    if (snapshot.workspaces.size() > 1 && current) {
        const QString project = displayName(current->name);
        return project == scheme ? scheme : project + QStringLiteral(" \u203a ") + scheme;
    }
    return scheme;
}

void XcodeTargetPicker::fill(QMenu& menu, XcodeSession& session, const std::function<void()>& acted)
{
    XcodeSession* s = &session;
    const auto act = [acted] {
        if (acted)
            acted();
    };
    const XcodeWorkspaceSnapshot& snapshot = session.snapshot();
    if (!session.connected())
        menu.addAction(xcodeText("Connect Xcode"), [s, act] {
            act();
            s->refresh(true, true);
        });
    const auto checked = [](QAction* action, bool on) {
        action->setCheckable(true);
        action->setChecked(on);
    };
    if (snapshot.workspaces.size() >= 2) {
        menu.addSection(xcodeText("Project"));
        for (const XcodeWorkspace& workspace : snapshot.workspaces) {
            QAction* item = menu.addAction(displayName(workspace.name), [s, act, workspace] {
                act();
                s->chooseWorkspace(workspace);
            });
            checked(item, workspace.id == snapshot.workspace);
        }
        QAction* follow = menu.addAction(xcodeText("Follow Xcode's active project"), [s, act] {
            act();
            s->chooseWorkspace(std::nullopt);
        });
        checked(follow, !session.chosenWorkspace());
    }
    menu.addSection(xcodeText("Scheme"));
    for (const XcodeScheme& scheme : snapshot.schemes) {
        QAction* item = menu.addAction(scheme.name, [s, act, scheme] {
            act();
            s->selectScheme(scheme);
        });
        checked(item, scheme.id == snapshot.activeSchemeID);
    }
    menu.addSeparator();
    menu.addAction(xcodeText("Refresh"), [s, act] {
        act();
        s->refresh(true, true);
    });
}

// --- Actions ---

ApplicationActionService::Action serviceAction(XcodeSession::Action action)
{
    using A = ApplicationActionService::Action;
    switch (action) {
    case XcodeSession::Action::build: return A::build;
    case XcodeSession::Action::archive: return A::archive;
    case XcodeSession::Action::organizer: return A::organizer;
    case XcodeSession::Action::run: return A::run;
    case XcodeSession::Action::pause: return A::pause;
    case XcodeSession::Action::resume: return A::resume;
    case XcodeSession::Action::stop: return A::stop;
    case XcodeSession::Action::test: break;
    }
    return A::test;
}

QList<XcodeSession::Action> tileActions(const XcodeSession& session)
{
    using A = XcodeSession::Action;
    if (session.state() == XcodeSession::RunState::idle)
        return {A::build, A::archive, A::organizer, A::run};
    return {A::build, A::stop, session.runAction()};
}

QList<XcodeSession::Action> cardActions(const XcodeSession& session)
{
    using A = XcodeSession::Action;
    if (session.state() == XcodeSession::RunState::idle)
        return {A::build, A::run, A::archive, A::organizer};
    return {A::build, session.runAction(), A::stop, A::organizer};
}

namespace {

void performXcodeAction(DockStore& store, const DockApplication& application, XcodeSession::Action action)
{
    store.xcode().willPerform(action);
    store.appActions().perform(serviceAction(action), application);
}

QString actionTitle(XcodeSession::Action action)
{
    return ApplicationActionService::localizedTitle(serviceAction(action));
}

QString actionSymbol(XcodeSession::Action action)
{
    return ApplicationActionService::symbolName(serviceAction(action));
}

} // namespace

// --- Tile ---

XcodeTileContent XcodeTileContent::of(DockStore& store, const DockApplication& application)
{
    return of(store.xcode(), XcodeTileFeedback::of(store), !store.appActions().busy().contains(application.id));
}

XcodeTileContent XcodeTileContent::of(const XcodeSession& session, const XcodeTileFeedback& feedback, bool actionsEnabled)
{
    XcodeTileContent content;
    content.target = XcodeTargetPicker::title(session);
    content.hasError = session.error().has_value();
    content.state = session.state();
    content.activity = session.activity();
    content.outcome = feedback.outcome();
    content.actions = tileActions(session);
    for (const XcodeSession::Action action : content.actions)
        content.clicks.append(feedback.clicks(action));
    content.actionsEnabled = actionsEnabled;
    const bool busy = XcodeSession::isBusy(session.activity());
    content.completing = feedback.completing();
    content.band = busy || content.completing;
    if (content.band && (session.progress() || content.completing))
        content.fill = feedback.displayedProgress();
    content.failed = content.completing && feedback.failed();
    content.fading = content.completing && feedback.fading();
    return content;
}

XcodeTile::XcodeTile(XcodeTileContent content, Controls controls)
    : m_content(std::move(content)), m_controls(std::move(controls))
{
}

std::shared_ptr<const DockWidgetView::LiveBody> XcodeTile::make(DockStore& store, const DockApplication& application)
{
    Controls controls;
    DockStore* owner = &store;
    controls.perform = [owner, application](XcodeSession::Action action) {
        XcodeTileFeedback::of(*owner).clicked(action);
        performXcodeAction(*owner, application, action);
    };
    controls.pickTarget = [owner] {
        // The menu goes when closed; every choice goes to the session.
        auto* menu = new QMenu;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        XcodeTargetPicker::fill(*menu, owner->xcode(), [owner] { XcodeTileFeedback::of(*owner).acted(); });
        menu->popup(QCursor::pos());
    };
    return std::make_shared<XcodeTile>(XcodeTileContent::of(store, application), std::move(controls));
}

XcodeTile::Layout XcodeTile::layout(const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    Layout parts;
    const double rowHeight = QFontMetricsF(xcodePickerFont.font(m)).height();
    const double buttonHeight = m.scaled(26);
    const double top = body.center().y() - (rowHeight + buttonHeight) / 2;
    const double gap = m.scaled(4);
    const double badgeSide = m.textSize(11);
    double right = body.right();
    parts.badge = QRectF(right - badgeSide, top + (rowHeight - badgeSide) / 2, badgeSide, badgeSide);
    right = parts.badge.left() - gap;
    if (m_content.hasError) {
        parts.error = QRectF(right - badgeSide, parts.badge.top(), badgeSide, badgeSide);
        right = parts.error.left() - gap;
    }
    parts.target = QRectF(body.left(), top, std::max(right - body.left(), 0.0), rowHeight);
    const qsizetype count = m_content.actions.size();
    const double spacing = m.scaled(8);
    const double width = count > 0 ? (body.width() - spacing * double(count - 1)) / double(count) : 0;
    for (qsizetype i = 0; i < count; ++i)
        parts.buttons.append(QRectF(body.left() + double(i) * (width + spacing), top + rowHeight, std::max(width, 0.0), buttonHeight));
    return parts;
}

bool XcodeTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const XcodeTile*>(&other);
    return tile && tile->m_content == m_content;
}

std::optional<std::pair<QString, QString>> XcodeTile::badgeSymbol(const XcodeTileContent& content)
{
    if (content.outcome)
        return *content.outcome ? std::pair(QStringLiteral("checkmark.circle.fill"), QStringLiteral("green"))
                                : std::pair(QStringLiteral("xmark.octagon.fill"), QStringLiteral("red"));
    if (content.state == XcodeSession::RunState::running)
        return std::pair(QStringLiteral("play.circle.fill"), QStringLiteral("green"));
    if (content.state == XcodeSession::RunState::paused)
        return std::pair(QStringLiteral("pause.circle.fill"), QStringLiteral("secondary"));
    return std::nullopt;
}

void XcodeTile::paintBand(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face, double width,
                          double opacity) const
{
    if (!m_content.band || opacity <= 0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    const QColor tint = m_content.failed ? QColor(Qt::red) : face.accent;
    if (m_content.fill) {
        const double w = frame.width() * std::clamp(width, 0.0, 1.0);
        painter.fillRect(QRectF(frame.left(), frame.top(), w, frame.height()), withAlpha(tint, m_content.completing ? 0.25 : 0.17));
        const QColor line = m_content.completing && !m_content.failed ? dockPaleGold() : tint;
        painter.fillRect(QRectF(frame.left(), frame.bottom() - 2 * face.zoom, w, 2 * face.zoom), withAlpha(line, 0.65));
    } else {
        // No measurable progress: a soft light travels across the tile.
        const double period = shimmerPeriod * 1000;
        const double phase = face.time.isValid() ? std::fmod(double(face.time.toMSecsSinceEpoch()), period) / period : 0.5;
        const double centre = frame.left() + (phase * 1.6 - 0.3) * frame.width();
        QLinearGradient gradient(centre - frame.width() * 0.3, 0, centre + frame.width() * 0.3, 0);
        gradient.setColorAt(0, withAlpha(tint, 0));
        gradient.setColorAt(0.5, withAlpha(tint, 0.22));
        gradient.setColorAt(1, withAlpha(tint, 0));
        painter.fillRect(frame, gradient);
    }
    painter.restore();
}

void XcodeTile::paintBackground(QPainter& painter, const QRectF& frame, const DockWidgetView::Face& face) const
{
    if (face.inCard)
        return;
    const double opacity = m_content.fading ? 0 : 1;
    const double width = m_content.fill.value_or(0);
    const auto* earlier = face.transition && face.transition->liveFrom
        ? dynamic_cast<const XcodeTile*>(face.transition->liveFrom.get())
        : nullptr;
    if (!earlier) {
        paintBand(painter, frame, face, width, opacity);
        return;
    }
    const double t = face.transition->progress;
    const double fromOpacity = earlier->m_content.band ? (earlier->m_content.fading ? 0 : 1) : 0;
    if (earlier->m_content.fill && m_content.fill) {
        const double from = *earlier->m_content.fill;
        // The width keeps the band's own curve over its own time; the
        // opacity follows the face's change.
        const double seconds = from != width ? transitionFrom(*earlier).value_or(0) : 0;
        const double glided = seconds > 0 ? glideCurve(face.transition->elapsed / seconds) : t;
        paintBand(painter, frame, face, from + (width - from) * glided, fromOpacity + (opacity - fromOpacity) * t);
        return;
    }
    // The band comes, goes, or trades the shimmer for the fill.
    earlier->paintBand(painter, frame, face, earlier->m_content.fill.value_or(0), fromOpacity * (1 - t));
    paintBand(painter, frame, face, width, opacity * t);
}

double XcodeTile::glideCurve(double fraction)
{
    static const QEasingCurve curve = [] {
        QEasingCurve made(QEasingCurve::BezierSpline);
        made.addCubicBezierSegment(QPointF(0.3, 0.2), QPointF(0.4, 1.0), QPointF(1, 1));
        return made;
    }();
    return curve.valueForProgress(std::clamp(fraction, 0.0, 1.0));
}

std::optional<double> XcodeTile::transitionFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const XcodeTile*>(&earlier);
    if (!tile)
        return std::nullopt;
    const XcodeTileContent& before = tile->m_content;
    if (before.fading != m_content.fading)
        return XcodeTileFeedback::fadeSeconds;
    if (before.band != m_content.band || before.fill.has_value() != m_content.fill.has_value())
        return shrinkSeconds;
    if (before.fill && m_content.fill && *before.fill != *m_content.fill) {
        if (*m_content.fill < *before.fill)
            return shrinkSeconds;
        return m_content.completing ? confirmSeconds : growSeconds;
    }
    if (answersClickFrom(earlier))
        return bounceSeconds;
    if (before.actions != m_content.actions || before.outcome != m_content.outcome || before.state != m_content.state)
        return 0.25;
    return std::nullopt;
}

int XcodeTile::clicks(XcodeSession::Action action) const
{
    const qsizetype index = m_content.actions.indexOf(action);
    return index >= 0 && index < m_content.clicks.size() ? m_content.clicks[index] : 0;
}

bool XcodeTile::answersClickFrom(const LiveBody& earlier) const
{
    const auto* tile = dynamic_cast<const XcodeTile*>(&earlier);
    if (!tile)
        return false;
    return std::ranges::any_of(m_content.actions, [&](XcodeSession::Action action) { return tile->clicks(action) < clicks(action); });
}

std::optional<double> XcodeTile::timelineInterval() const
{
    // The shimmer moves while Xcode works without a measurable progress.
    if (m_content.band && !m_content.fill)
        return 1.0 / 30;
    return std::nullopt;
}

void XcodeTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const Layout parts = layout(body, face);
    const QFont targetFont = xcodePickerFont.font(m);
    const QColor primary = DockWidgetView::primaryText(face.dark);
    const QColor secondary = DockWidgetView::secondaryText(face.dark);
    painter.save();
    painter.setFont(targetFont);
    painter.setPen(primary);
    const double chevron = QFontMetricsF(targetFont).height() * 0.55;
    const double textWidth = std::max(parts.target.width() - chevron - m.scaled(3), 0.0);
    const QString title = QFontMetricsF(targetFont).elidedText(m_content.target, Qt::ElideMiddle, textWidth);
    const double drawn = std::min(QFontMetricsF(targetFont).horizontalAdvance(title), textWidth);
    painter.drawText(QRectF(parts.target.left(), parts.target.top(), textWidth, parts.target.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    DeveloperTilePaint::drawSymbol(painter, QStringLiteral("chevron.down"),
                                   QRectF(parts.target.left() + drawn + m.scaled(2), parts.target.top(), chevron, parts.target.height()),
                                   primary, face.displayScale);
    if (m_content.hasError)
        DeveloperTilePaint::drawSymbol(painter, QStringLiteral("exclamationmark.circle"), parts.error, secondary, face.displayScale);
    if (const auto badge = badgeSymbol(m_content)) {
        DeveloperTilePaint::drawSymbol(painter, badge->first, parts.badge, badgeColour(badge->second, secondary), face.displayScale);
    }
    const double side = m.baseFontSize();
    // One action's symbol in its slot, grown or shrunk about its centre.
    const auto drawButton = [&](XcodeSession::Action action, const QRectF& slot, double scale, double opacity) {
        if (opacity <= 0 || scale <= 0)
            return;
        QColor colour = action == XcodeSession::Action::stop ? withAlpha(QColor(Qt::red), 0.9) : primary;
        if (!m_content.actionsEnabled)
            colour = withAlpha(colour, colour.alphaF() * 0.4);
        colour = withAlpha(colour, colour.alphaF() * opacity);
        const double width = side * (action == XcodeSession::Action::build ? 0.88 : 1.0);
        QRectF box(0, 0, width * scale, side * scale);
        box.moveCenter(slot.center());
        if (action == XcodeSession::Action::archive) {
            // A stylised letter A: two slanted strokes and a cross bar.
            QPen pen(colour, m.scaled(1.8) * scale);
            pen.setCapStyle(Qt::RoundCap);
            painter.setPen(pen);
            const auto at = [&box](double x, double y) { return QPointF(box.left() + x * box.width(), box.top() + y * box.height()); };
            painter.drawLine(at(0.2, 0.85), at(0.59, 0.15));
            painter.drawLine(at(0.44, 0.15), at(0.82, 0.85));
            painter.drawLine(at(0.14, 0.65), at(0.7, 0.65));
        } else {
            DeveloperTilePaint::drawSymbol(painter, actionSymbol(action), box, colour, face.displayScale);
        }
    };
    const auto* earlier = face.transition && face.transition->liveFrom
        ? dynamic_cast<const XcodeTile*>(face.transition->liveFrom.get())
        : nullptr;
    const double t = earlier ? std::clamp(face.transition->progress, 0.0, 1.0) : 1.0;
    const Layout before = earlier ? earlier->layout(body, face) : Layout{};
    for (qsizetype i = 0; i < parts.buttons.size(); ++i) {
        const XcodeSession::Action action = m_content.actions[i];
        const qsizetype was = earlier ? earlier->m_content.actions.indexOf(action) : -1;
        if (earlier && was < 0) {
            // A button that comes grows from 0.6 as it fades in.
            drawButton(action, parts.buttons[i], 0.6 + 0.4 * t, t);
            continue;
        }
        QRectF slot = parts.buttons[i];
        double scale = 1;
        if (was >= 0 && was < before.buttons.size()) {
            const QRectF from = before.buttons[was];
            slot.moveCenter(from.center() + (slot.center() - from.center()) * t);
            // A click the user just made: the symbol bounces.
            if (earlier->clicks(action) < clicks(action))
                scale = 1 + bounceLift * std::sin(M_PI * t);
        }
        drawButton(action, slot, scale, 1);
    }
    if (earlier) {
        // A button that goes shrinks to 0.6 as it fades out.
        for (qsizetype i = 0; i < before.buttons.size(); ++i) {
            const XcodeSession::Action action = earlier->m_content.actions[i];
            if (!m_content.actions.contains(action))
                drawButton(action, before.buttons[i], 1 - 0.4 * t, 1 - t);
        }
    }
    painter.restore();
}

void XcodeTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    const double s = face.iconSize;
    QRectF icon(0, 0, 0.6 * s, 0.6 * s);
    icon.moveCenter(tile.center());
    painter.drawImage(icon, face.icon);
    if (const auto badge = badgeSymbol(m_content)) {
        QRectF mark(0, 0, 0.26 * s, 0.26 * s);
        mark.moveBottomRight(icon.bottomRight() + QPointF(0.06 * s, 0.04 * s));
        DeveloperTilePaint::drawSymbol(painter, badge->first, mark,
                                       badgeColour(badge->second, DockWidgetView::secondaryText(face.dark)), face.displayScale);
    }
}

QString XcodeTile::accessibilityValue() const
{
    QString state = XcodeSession::activityText(m_content.activity);
    if (m_content.outcome)
        state = *m_content.outcome ? xcodeText("Build succeeded") : xcodeText("Build failed");
    if (m_content.fill && m_content.band && !m_content.completing)
        state += QStringLiteral(" ") + QString::number(int(std::lround(*m_content.fill * 100))) + QStringLiteral("%");
    return m_content.target + QStringLiteral(", ") + state;
}

QList<DockWidgetView::LiveBody::Action> XcodeTile::actions() const
{
    QList<Action> list;
    list.append({QStringLiteral("XcodeTarget"), xcodeText("Select Target"), m_controls.pickTarget});
    if (!m_content.actionsEnabled)
        return list;
    for (const XcodeSession::Action action : m_content.actions) {
        const auto perform = m_controls.perform;
        list.append({QStringLiteral("Xcode.") + ApplicationActionService::rawValue(serviceAction(action)), actionTitle(action),
                     [perform, action] {
                         if (perform)
                             perform(action);
                     }});
    }
    return list;
}

std::function<void()> XcodeTile::controlAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face);
    if (parts.target.contains(point))
        return m_controls.pickTarget;
    for (qsizetype i = 0; i < parts.buttons.size(); ++i) {
        if (!parts.buttons[i].contains(point))
            continue;
        if (!m_content.actionsEnabled)
            return [] {}; // taken, but nothing starts while an action runs
        const auto perform = m_controls.perform;
        const XcodeSession::Action action = m_content.actions[i];
        return [perform, action] {
            if (perform)
                perform(action);
        };
    }
    // The error button and everything else open the card.
    return {};
}

QList<std::pair<QString, QRectF>> XcodeTile::controlRects(const QRectF& body, const DockWidgetView::Face& face) const
{
    const Layout parts = layout(body, face);
    QList<std::pair<QString, QRectF>> rects{{QStringLiteral("target"), parts.target}};
    if (!parts.error.isEmpty())
        rects.append({QStringLiteral("error"), parts.error});
    for (qsizetype i = 0; i < parts.buttons.size() && i < m_content.actions.size(); ++i)
        rects.append({ApplicationActionService::rawValue(serviceAction(m_content.actions[i])), parts.buttons[i]});
    return rects;
}

QString XcodeTile::toolTipAt(const QRectF& body, const DockWidgetView::Face& face, const QPointF& point) const
{
    const Layout parts = layout(body, face);
    if (parts.error.contains(point))
        return xcodeText("Show Controls");
    if (parts.badge.contains(point) && badgeSymbol(m_content)) {
        if (m_content.outcome)
            return *m_content.outcome ? xcodeText("Build succeeded") : xcodeText("Build failed");
        return XcodeSession::activityText(m_content.activity);
    }
    if (parts.target.contains(point))
        return xcodeText("Select Target");
    for (qsizetype i = 0; i < parts.buttons.size(); ++i) {
        if (parts.buttons[i].contains(point))
            return actionTitle(m_content.actions[i]);
    }
    return {};
}

// --- Feedback row ---

struct ApplicationActionFeedback::Parts {
    DockApplication application;
    ApplicationActionService* service = nullptr;
    std::function<void(const QUrl&)> openURL;
    QLabel* message = nullptr;
    QPushButton* settings = nullptr;
};

ApplicationActionFeedback::ApplicationActionFeedback(const DockApplication& application, ApplicationActionService& service,
                                                     std::function<void(const QUrl&)> openURL, QWidget* parent)
    : QWidget(parent), m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.application = application;
    p.service = &service;
    p.openURL = std::move(openURL);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    p.message = new QLabel(this);
    p.message->setWordWrap(true);
    p.message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    p.message->setFont(dockCardFont(11));
    layout->addWidget(p.message);
    p.settings = new QPushButton(xcodeText("Open System Settings"), this);
    p.settings->setFlat(true);
    p.settings->setFont(dockCardFont(11));
    p.settings->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layout->addWidget(p.settings, 0, Qt::AlignLeft);
    connect(p.settings, &QPushButton::clicked, this, [this] {
        if (const auto address = settingsAddress(*m_parts->service, m_parts->application.id); address && m_parts->openURL)
            m_parts->openURL(*address);
    });
    connect(&service, &Observable::changed, this, [this] { rebuild(); });
    rebuild();
}

ApplicationActionFeedback::~ApplicationActionFeedback() = default;

namespace {
const char* const privacySettingsAddress = "x-apple.systempreferences:com.apple.preference.security?";
}

QUrl ApplicationActionFeedback::accessibilitySettingsAddress()
{
    return QUrl(QLatin1String(privacySettingsAddress) + QStringLiteral("Privacy_Accessibility"));
}

std::optional<QUrl> ApplicationActionFeedback::settingsAddress(const ApplicationActionService& service, const QString& id)
{
    const bool accessibility = service.accessibilityRequired().contains(id);
    if (!accessibility && !service.automationRequired().contains(id))
        return std::nullopt;
    const QUrl url = accessibility ? accessibilitySettingsAddress()
                                   : QUrl(QLatin1String(privacySettingsAddress) + QStringLiteral("Privacy_Automation"));
    return url.isValid() ? std::optional(url) : std::nullopt;
}

void ApplicationActionFeedback::rebuild()
{
    Parts& p = *m_parts;
    const QString error = p.service->errors().value(p.application.id);
    p.message->setText(error);
    p.message->setVisible(!error.isEmpty());
    p.settings->setVisible(settingsAddress(*p.service, p.application.id).has_value());
}

// --- Card ---

struct XcodeApplicationCard::Parts {
    DockStore* store = nullptr;
    DockApplication application;
    QLabel* badge = nullptr;
    QToolButton* picker = nullptr;
    QWidget* activityBlock = nullptr;
    QLabel* activitySymbol = nullptr;
    QLabel* activityText = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* error = nullptr;
    QLabel* note = nullptr;
    QWidget* grid = nullptr;
    DeveloperCardSpring* activitySpring = nullptr;
    DeveloperCardSpring* gridSpring = nullptr;
    QVariantAnimation progressGlide;
    QList<XcodeSession::Action> shown;
    std::optional<XcodeSession::Activity> activity;
    bool built = false;
};

XcodeApplicationCard::XcodeApplicationCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent), m_parts(std::make_unique<Parts>())
{
    Parts& p = *m_parts;
    p.store = &store;
    p.application = application;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* title = new QLabel(xcodeText("Developer Actions"), this);
    title->setFont(dockCardFont(13, QFont::DemiBold));
    header->addWidget(title);
    header->addStretch(1);
    p.badge = new QLabel(this);
    p.badge->setFixedSize(16, 16);
    header->addWidget(p.badge);
    layout->addLayout(header);

    p.picker = new QToolButton(this);
    p.picker->setPopupMode(QToolButton::InstantPopup);
    p.picker->setToolButtonStyle(Qt::ToolButtonTextOnly);
    p.picker->setAccessibleName(xcodeText("Select Target"));
    p.picker->setFont(dockCardFont(11));
    p.picker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    p.picker->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 10px;"
                                           " padding: 4px 10px; text-align: left; }")
                                .arg(DeveloperCardParts::styleColour(DockCardEnvironment::of(this).wash(0.05))));
    auto* menu = new QMenu(p.picker);
    XcodeSession* session = &store.xcode();
    connect(menu, &QMenu::aboutToShow, menu, [menu, session] {
        menu->clear();
        XcodeTargetPicker::fill(*menu, *session, {});
    });
    p.picker->setMenu(menu);
    layout->addWidget(p.picker);

    p.activityBlock = new QWidget(this);
    auto* activityLayout = new QVBoxLayout(p.activityBlock);
    activityLayout->setContentsMargins(0, 0, 0, 0);
    activityLayout->setSpacing(8);
    auto* activityLine = new QHBoxLayout;
    activityLine->setSpacing(6);
    p.activitySymbol = new QLabel(p.activityBlock);
    p.activitySymbol->setFixedSize(14, 14);
    p.activityText = new QLabel(p.activityBlock);
    p.activityText->setFont(dockCardFont(12));
    activityLine->addWidget(p.activitySymbol);
    activityLine->addWidget(p.activityText, 1);
    activityLayout->addLayout(activityLine);
    p.progress = new QProgressBar(p.activityBlock);
    p.progress->setTextVisible(false);
    p.progress->setMaximumHeight(6);
    p.progressGlide.setDuration(600);
    p.progressGlide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&p.progressGlide, &QVariantAnimation::valueChanged, p.progress,
            [bar = p.progress](const QVariant& value) { bar->setValue(value.toInt()); });
    activityLayout->addWidget(p.progress);
    layout->addWidget(p.activityBlock);
    p.activitySpring = new DeveloperCardSpring(p.activityBlock);

    p.error = new QLabel(this);
    p.error->setWordWrap(true);
    p.error->setFont(dockCardFont(11));
    layout->addWidget(p.error);
    p.note = new QLabel(this);
    p.note->setWordWrap(true);
    p.note->setFont(dockCardFont(11));
    layout->addWidget(p.note);

    p.grid = new QWidget(this);
    auto* grid = new QGridLayout(p.grid);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(10);
    layout->addWidget(p.grid);
    p.gridSpring = new DeveloperCardSpring(p.grid);

    layout->addWidget(new ApplicationActionFeedback(
        application, store.appActions(), [owner = &store](const QUrl& url) { owner->openLink(url); }, this));

    connect(session, &Observable::changed, this, [this] { rebuild(); });
    connect(&store.appActions(), &Observable::changed, this, [this] { rebuild(); });
    connect(&XcodeTileFeedback::of(store), &Observable::changed, this, [this] { rebuild(); });
    rebuild();
}

XcodeApplicationCard::~XcodeApplicationCard() = default;

QList<XcodeSession::Action> XcodeApplicationCard::shownActions() const
{
    return m_parts->shown;
}

bool XcodeApplicationCard::springing() const
{
    return m_parts->activitySpring->playing() || m_parts->gridSpring->playing();
}

void XcodeApplicationCard::rebuild()
{
    Parts& p = *m_parts;
    XcodeSession& session = p.store->xcode();
    const QColor accent = DockCardEnvironment::of(this).accent;
    const QColor secondary = palette().color(QPalette::PlaceholderText);

    XcodeTileContent badgeContent;
    badgeContent.state = session.state();
    badgeContent.outcome = XcodeTileFeedback::of(*p.store).outcome();
    if (const auto badge = XcodeTile::badgeSymbol(badgeContent)) {
        DeveloperCardParts::setSymbol(p.badge, badge->first, 16, badgeColour(badge->second, secondary));
        p.badge->setToolTip(badgeContent.outcome ? (*badgeContent.outcome ? xcodeText("Build succeeded") : xcodeText("Build failed"))
                                                 : XcodeSession::activityText(session.activity()));
    } else {
        p.badge->clear();
        p.badge->setToolTip({});
    }

    p.picker->setText(XcodeTargetPicker::title(session));

    const XcodeSession::Activity activity = session.activity();
    const bool moves = DeveloperCardParts::cardMoves(this, p.store->preferences().animationsEnabled);
    const int activityFrom = p.activitySpring->standingHeight();
    const QString symbol = session.state() == XcodeSession::RunState::running ? QStringLiteral("play.fill")
        : session.state() == XcodeSession::RunState::paused                   ? QStringLiteral("pause.fill")
                                                                               : QStringLiteral("hammer.fill");
    DeveloperCardParts::setSymbol(p.activitySymbol, symbol, 12, secondary);
    p.activityText->setText(XcodeSession::activityText(activity));
    const bool busy = XcodeSession::isBusy(activity);
    p.progress->setVisible(busy);
    if (busy) {
        QPalette bar = p.progress->palette();
        bar.setColor(QPalette::Highlight, accent);
        p.progress->setPalette(bar);
        if (const auto progress = session.progress()) {
            const int value = int(std::lround(std::clamp(*progress, 0.0, 1.0) * 1000));
            const bool determinate = p.progress->maximum() == 1000;
            p.progress->setRange(0, 1000);
            // A new value glides there with an ease-out over 0.6 s.
            if (moves && determinate && p.progress->isVisible() && value != p.progress->value()) {
                if (p.progressGlide.endValue().toInt() != value || p.progressGlide.state() != QAbstractAnimation::Running) {
                    p.progressGlide.stop();
                    p.progressGlide.setStartValue(p.progress->value());
                    p.progressGlide.setEndValue(value);
                    p.progressGlide.start();
                }
            } else if (p.progressGlide.state() != QAbstractAnimation::Running || p.progressGlide.endValue().toInt() != value) {
                p.progressGlide.stop();
                p.progress->setValue(value);
            }
        } else {
            p.progressGlide.stop();
            p.progress->setRange(0, 0); // indeterminate
        }
    }
    const bool showsActivity = activity != XcodeSession::Activity::idle;
    if (p.activity && *p.activity != activity && moves)
        p.activitySpring->play(activityFrom, showsActivity, false);
    else if (!p.activitySpring->playing() || p.activitySpring->showing() != showsActivity)
        p.activitySpring->settle(showsActivity);
    p.activity = activity;

    p.error->setText(session.error().value_or(QString()));
    p.error->setVisible(session.error().has_value());
    p.note->setText(session.snapshot().workspaces.size() < 2
                        ? xcodeText("Uses the active project, scheme and destination in Xcode.")
                        : xcodeText("Uses the project chosen above, with its active scheme and destination."));

    const QList<XcodeSession::Action> actions = cardActions(session);
    const bool enabled = !p.store->appActions().busy().contains(p.application.id);
    p.grid->setEnabled(enabled);
    if (p.built && actions == p.shown)
        return;
    const bool springs = p.built && moves;
    const int gridFrom = p.gridSpring->standingHeight();
    p.built = true;
    p.shown = actions;
    auto* grid = static_cast<QGridLayout*>(p.grid->layout());
    while (QLayoutItem* item = grid->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    DockStore* store = p.store;
    const DockApplication application = p.application;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const XcodeSession::Action action = actions[i];
        auto* button = new DeveloperPressButton(actionTitle(action), [this, store] {
            return DeveloperCardParts::cardMoves(this, store->preferences().animationsEnabled);
        }, p.grid);
        button->setObjectName(QStringLiteral("xcode-action:") + ApplicationActionService::rawValue(serviceAction(action)));
        const bool stop = action == XcodeSession::Action::stop;
        const QString symbolName = action == XcodeSession::Action::archive ? QStringLiteral("archivebox.fill") : actionSymbol(action);
        button->setIcon(QIcon(dockCardSymbolPixmap(symbolName, 13, stop ? QColor(Qt::red) : palette().color(QPalette::WindowText), button)));
        button->setFont(dockCardFont(13, QFont::Medium));
        // Full width, the label at the leading edge, on a faint rounded fill; Stop in red.
        button->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 10px;"
                                             " padding: 12px; text-align: left; %2 }")
                                  .arg(DeveloperCardParts::styleColour(DockCardEnvironment::of(this).wash(0.05)),
                                       stop ? QStringLiteral("color: red;") : QString()));
        connect(button, &QPushButton::clicked, this, [store, application, action] { performXcodeAction(*store, application, action); });
        grid->addWidget(button, int(i / 2), int(i % 2));
    }
    if (springs)
        p.gridSpring->play(gridFrom, true, true);
}

} // namespace morvick
