/*
 * Drives a first-run guide in one window: a fixed header with step pills, a scroll area holding
 * the current step, and a fixed footer of buttons. Pills, buttons and the Return key end in
 * goToStep, which writes the step to the shared state; the state's changed signal then calls
 * rebuild, which throws the old page away and builds the new one. The access and ready pages also
 * rebuild themselves when the services they show report a change, and while one of them is visible
 * a timer keeps asking for fresh permission states. Nothing on a page is updated in place by the
 * window.
 */
#include "onboarding/ui/WelcomeWindow.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "integrations/calendar/CalendarEventsService.h"
#include "onboarding/WelcomeShowcase.h"
#include "onboarding/WelcomeState.h"
#include "onboarding/WelcomeSummary.h"
#include "onboarding/ui/WelcomeAppShowcase.h"
#include "onboarding/ui/WelcomeKit.h"
#include "platform/Appearance.h"
#include "platform/ApplicationBundles.h"
#include "platform/LocationAuthorization.h"
#include "platform/Workspace.h"
#include "settings/ui/IntegrationPermissionsView.h"
#include "settings/ui/SettingsKit.h"
#include "system/connectivity/SystemSettingsServices.h"
#include "system/shell/LoginItemService.h"
#include "system/workspace/PermissionsCenter.h"
#include "system/workspace/ui/NetworkAccessWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QScrollArea>
#include <QScrollBar>
#include <QKeyEvent>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace morvick {

namespace {

// Must stay equal to the context literal in the QT_TRANSLATE_NOOP calls below: lupdate files those
// strings under that literal, and a lookup under another context would not find them.
constexpr const char* welcomeContext = "morvick::WelcomeWindow";
// The spring the steps change with.
constexpr double stepResponse = 0.42;
// The leaving picture and the arriving page are given the same response and damping, so the two
// halves of a step change run together.
constexpr double stepDamping = 0.9;

// The welcome step's mark: the brand icon over a soft gold glow.
class WelcomeBrandMark final : public QWidget {
public:
    WelcomeBrandMark(const QImage& icon, QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(190);
        // 220 is the width of the glow painted below, twice its radius of 110, so the glow fits
        // from side to side.
        setMinimumWidth(220);
        auto* centred = new QVBoxLayout(this);
        centred->setContentsMargins(0, 0, 0, 0);
        m_icon = new QLabel(this);
        m_icon->setFixedSize(104, 104);
        m_icon->setScaledContents(true);
        // Without an icon the label stays empty but keeps its fixed 104 by 104 size, so the layout
        // and the glow do not change.
        if (!icon.isNull())
            m_icon->setPixmap(QPixmap::fromImage(icon));
        // The icon's own shape casts the shadow, soft and a little below it.
        auto* shadow = new QGraphicsDropShadowEffect(m_icon);
        shadow->setColor(QColor(0, 0, 0, 46));
        shadow->setBlurRadius(14 * 2);
        shadow->setOffset(0, 8);
        // The label takes ownership of the effect here, and the effect is deleted with it.
        m_icon->setGraphicsEffect(shadow);
        centred->addWidget(m_icon, 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = QRectF(rect()).center();
        QRadialGradient glow(centre, 110);
        QColor inner = WelcomeLook::gold();
        inner.setAlphaF(0.32f);
        // The outer stop is the same gold at zero opacity, so the glow thins out without shifting
        // towards another hue on the way.
        QColor outer = WelcomeLook::gold();
        outer.setAlphaF(0);
        // The stops are fractions of the radius: the inner colour holds from the centre to 8
        // pixels out, then fades until nothing is left at 110.
        glow.setColorAt(8.0 / 110.0, inner);
        glow.setColorAt(1, outer);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(centre, 110, 110);
    }

private:
    QLabel* m_icon = nullptr;
};

// The footer's band: the sidebar colour with a hairline along its top.
class WelcomeFooterBand final : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The palette is looked up on every paint, so a switch between light and dark shows with the
    // next repaint and no colour has to be stored.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const SettingsPalette colors = SettingsPalette::of(this);
        painter.fillRect(rect(), colors.sidebar);
        // Half a logical pixel comes to one device pixel on a display with a scale of 2.
        painter.fillRect(QRectF(0, 0, width(), 0.5), colors.divider);
    }
};

// The ready step's check mark on its soft disc.
class WelcomeCheckBadge final : public QWidget {
public:
    // The size is fixed because the check mark in paintEvent uses absolute coordinates inside this
    // 96 by 96 square. Changing one means changing the other.
    explicit WelcomeCheckBadge(QWidget* parent) : QWidget(parent) { setFixedSize(96, 96); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = WelcomeLook::success(WelcomeLook::isDark(this));
        QColor disc = color;
        disc.setAlphaF(0.12f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(rect());
        painter.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // The three points span 31 to 66 across and 36 to 61 down. Both ranges have their middle
        // at 48.5, which puts the mark in the middle of the disc, whose centre is at 48.
        QPainterPath check;
        check.moveTo(31, 49);
        check.lineTo(43, 61);
        check.lineTo(66, 36);
        painter.drawPath(check);
    }
};

// Builds a wrapping label in the given size and weight. An alpha below 1 replaces the opacity of
// the label's current text colour, which gives the secondary texts their paler look; at 1 the
// palette is left alone and the label goes on inheriting its colour.
QLabel* welcomeText(const QString& text, double points, int weight, QWidget* parent, double alpha = 1)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    WelcomeLook::setFont(label, points, weight);
    if (alpha < 1) {
        QPalette palette = label->palette();
        QColor color = palette.color(QPalette::WindowText);
        color.setAlphaF(float(alpha));
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

// A small label with a leading symbol, in the secondary style.
QWidget* welcomeNote(const QString& symbol, const QString& text, double points, QWidget* parent,
                     Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* note = new QWidget(parent);
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // A centred note gets a stretch here and another after the text, and the two share the spare
    // width equally.
    if (alignment == Qt::AlignHCenter)
        row->addStretch(1);
    const QIcon icon = WelcomeLook::symbol(symbol);
    // An unknown symbol adds no glyph at all, so the text then starts at the row's edge instead of
    // after a gap.
    if (!icon.isNull()) {
        auto* glyph = new QLabel(note);
        glyph->setPixmap(icon.pixmap(12, 12));
        row->addWidget(glyph, 0, Qt::AlignTop);
    }
    QLabel* line = welcomeText(text, points, 400, note, 0.62);
    // A centred note is one line; a leading one wraps in the full width.
    line->setWordWrap(alignment != Qt::AlignHCenter);
    // A leading note takes all the remaining width so that it has room to wrap. A centred one
    // keeps its natural width, otherwise the stretches beside it would have nothing to share.
    row->addWidget(line, alignment == Qt::AlignHCenter ? 0 : 1);
    if (alignment == Qt::AlignHCenter)
        row->addStretch(1);
    return note;
}

// Takes untranslated source strings. Callers have to wrap both literals in QT_TRANSLATE_NOOP,
// because lupdate collects strings from marked literals and cannot see what is passed through this
// helper.
QString welcomeWords(const char* simulated, const char* thisDesktop)
{
    return desktopText(welcomeContext, simulated, thisDesktop);
}

} // namespace

// Builds the parts that last as long as the window and leaves the step itself to rebuild at the
// very end. The state, store and services in the dependencies are used from signal handlers for
// the window's whole life, so they have to outlive it.
WelcomeWindow::WelcomeWindow(Dependencies dependencies, std::function<void()> finish)
    : QWidget(nullptr, Qt::Window), m_deps(std::move(dependencies)), m_finish(std::move(finish))
{
    setObjectName(QStringLiteral("MorvickWelcomeWindow"));
    setMinimumSize(700, 600);
    setAutoFillBackground(true);
    {
        QPalette canvas = palette();
        canvas.setColor(QPalette::Window, SettingsPalette::of(this).canvas);
        setPalette(canvas);
    }
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);

    // Header: the brand and the step pills.
    auto* header = new QHBoxLayout;
    header->setContentsMargins(24, 14, 24, 18);
    header->setSpacing(10);
    auto* brand = new QLabel(this);
    // The image is scaled to device pixels and then squeezed into a label of 26 logical pixels. At
    // a ratio of 2 that is a 52 pixel picture shown at 26, which stays sharp.
    if (!m_deps.brandIcon.isNull())
        brand->setPixmap(QPixmap::fromImage(m_deps.brandIcon.scaled(QSize(26, 26) * devicePixelRatioF(),
                                                                    Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    brand->setFixedSize(26, 26);
    brand->setScaledContents(true);
    header->addWidget(brand);
    m_brandName = new QLabel(QStringLiteral("Morvick"), this);
    WelcomeLook::setFont(m_brandName, 14, 600);
    header->addWidget(m_brandName);
    header->addSpacing(16);
    header->addStretch(1);
    // Names and symbols are matched by position, and the position is the step number handed to
    // goToStep. Both lists need welcomeStepCount entries in step order, since the loop indexes
    // them without a check.
    const QStringList names = stepNames();
    const QStringList symbols = {QStringLiteral("hand.wave"), QStringLiteral("cursorarrow.click.2"),
                                 QStringLiteral("lock.shield"), QStringLiteral("square.grid.2x2"),
                                 QStringLiteral("checkmark.seal")};
    QList<WelcomeProgress::Step> steps;
    for (int i = 0; i < welcomeStepCount; ++i)
        steps.append({names[i], symbols[i]});
    m_progress = new WelcomeProgress(steps, [this](int step) { goToStep(step); }, this);
    header->addWidget(m_progress);
    frame->addLayout(header);

    // The step, scrolling between the fixed header and footer.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("welcomeStepArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The page is resized with the viewport, so its texts wrap to the window's width. That is
    // needed because the horizontal scroll bar is switched off.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // An unfilled viewport lets the window's canvas colour show through behind the step.
    m_scroll->viewport()->setAutoFillBackground(false);
    frame->addWidget(m_scroll, 1);

    // Footer: Back, Set up later, and the main button.
    auto* footer = new WelcomeFooterBand(this);
    auto* buttons = new QHBoxLayout(footer);
    buttons->setContentsMargins(28, 14, 28, 14);
    buttons->setSpacing(12);
    m_back = new QPushButton(footer);
    m_back->setObjectName(QStringLiteral("welcomeBack"));
    m_back->setIcon(WelcomeLook::symbol(QStringLiteral("chevron.left")));
    m_back->setMinimumHeight(34);
    WelcomeLook::setFont(m_back, 13, 500);
    m_later = new QPushButton(footer);
    m_later->setObjectName(QStringLiteral("welcomeLater"));
    m_later->setFlat(true);
    WelcomeLook::setFont(m_later, 12);
    m_primary = new QPushButton(footer);
    m_primary->setObjectName(QStringLiteral("welcomePrimary"));
    m_primary->setMinimumHeight(36);
    m_primary->setLayoutDirection(Qt::RightToLeft); // the symbol after the title
    makeProminent(m_primary);
    WelcomeLook::setFont(m_primary, 13, 600);
    buttons->addWidget(m_back);
    buttons->addWidget(m_later);
    buttons->addStretch(1);
    buttons->addWidget(m_primary);
    frame->addWidget(footer);

    // Stepping back from the first step is harmless: the target of -1 is clamped to 0, which
    // equals the current step, and goToStep returns.
    connect(m_back, &QPushButton::clicked, this, [this] { goToStep(m_deps.state.step() - 1); });
    // Leaving early runs the same finish callback as the last step's main button and does not
    // touch the stored step.
    connect(m_later, &QPushButton::clicked, this, [this] {
        if (m_finish)
            m_finish();
    });
    connect(m_primary, &QPushButton::clicked, this, [this] { primaryAction(); });

    // The simulated desktop's Location card reads and asks through controls of its own.
    if (!m_deps.realDesktop && m_deps.network)
        if (const auto controls = m_deps.network->controlsDependencies())
            m_network = std::make_unique<SystemSettingsControls>(*controls);

    // Created stopped; updatePolling starts and stops it. It has to exist before the rebuild at
    // the end of the constructor, which calls updatePolling.
    m_poll = new QTimer(this);
    m_poll->setInterval(2000);
    // The tick asks for permissions alone. The login item is read again when polling starts, when
    // the application becomes active and when a check is asked for.
    connect(m_poll, &QTimer::timeout, this, [this] { refreshPermissions(); });
    // Coming back from the desktop's settings shows what changed there.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A hidden window skips the refresh, since showing it brings updatePolling into play
        // anyway.
        if (state == Qt::ApplicationActive && isVisible())
            refreshStatuses();
    });
    // This connection is what turns a change of state into a new page. goToStep does not call
    // rebuild itself, so a step set from elsewhere is shown in the same way.
    connect(&m_deps.state, &Observable::changed, this, [this] { rebuild(true); });
    // Runs last because rebuild uses the scroll area, the pills, the footer buttons and the timer,
    // and the access step reads m_network. The first page appears without motion.
    rebuild(false);
}

// Defined here, where SystemSettingsControls is a complete type, because destroying the unique_ptr
// in m_network requires that.
WelcomeWindow::~WelcomeWindow() = default;

// Translates anew on every call, so changeEvent can use it again after a language change. The
// order is the step order that the pills rely on.
QStringList WelcomeWindow::stepNames() const
{
    return {tr("Welcome"), tr("Try it"),
            welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Mac access"),
                         QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Access")),
            tr("Apps"), tr("Ready")};
}

// Motion needs the user's own preference to be on and the system's reduced motion to be off; with
// no appearance source, motion counts as not reduced. It is asked at the moment of use, so a
// changed setting applies from the next step change.
bool WelcomeWindow::motionAllowed() const
{
    const bool reduced = m_deps.appearance && m_deps.appearance->current().reduceMotion;
    return m_deps.store.preferences().animationsEnabled && !reduced;
}

void WelcomeWindow::goToStep(int target)
{
    // An out-of-range target lands on the nearest end. With five steps a target of 5 becomes 4,
    // and if 4 is already shown the next check ends the call without a signal.
    target = std::clamp(target, 0, welcomeStepCount - 1);
    if (target == m_deps.state.step())
        return;
    // Set before setStep, because the state's signal leads to rebuild, which reads m_forward to
    // choose the side the pages slide to.
    m_forward = m_deps.state.step() < target;
    m_deps.state.setStep(target);
}

// Shared by the main button and the Return key. A stored number that matches no step is treated as
// the welcome step, so it moves on and does not finish.
void WelcomeWindow::primaryAction()
{
    if (welcomeStepFromRawValue(m_deps.state.step()).value_or(WelcomeStep::welcome) == WelcomeStep::ready) {
        if (m_finish)
            m_finish();
        return;
    }
    goToStep(m_deps.state.step() + 1);
}

// Reports the flag that updatePolling keeps in line with the timer.
bool WelcomeWindow::isPolling() const { return m_polling; }

// Replaces the whole page with a fresh one for the current step, then brings pills, footer and
// polling into line. The order matters: scroll position and picture are taken from the old page
// before it is removed, and the motion starts once the new page is in place.
void WelcomeWindow::rebuild(bool animate)
{
    // The old page lives on until its deferred deletion. Cutting its source connections now keeps
    // a late signal from it from asking for yet another rebuild.
    for (const QMetaObject::Connection& connection : std::as_const(m_stepConnections))
        disconnect(connection);
    m_stepConnections.clear();
    const WelcomeStep step = welcomeStepFromRawValue(m_deps.state.step()).value_or(WelcomeStep::welcome);
    QWidget* content = nullptr;
    // The page is used straight after the switch without a null check, so a step added to the enum
    // needs a case here.
    switch (step) {
    case WelcomeStep::welcome: content = welcomeStep(); break;
    case WelcomeStep::practice: content = practiceStep(); break;
    case WelcomeStep::access: content = accessStep(); break;
    case WelcomeStep::apps: content = appsStep(); break;
    case WelcomeStep::ready: content = readyStep(); break;
    }
    content->setObjectName(QStringLiteral("welcomeStep_%1").arg(int(step)));
    content->setMaximumWidth(640);

    // The step inset and centred in the full width, at most 640 wide.
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* centring = new QHBoxLayout(page);
    centring->setContentsMargins(32, 8, 32, 28);
    // The stretches have factor 0 and the content has 1, so the content grows first, up to its
    // maximum, and the stretches share what is left. In a viewport 900 wide the margins leave 836:
    // 640 for the content and 98 on either side.
    centring->addStretch(0);
    centring->addWidget(content, 1, Qt::AlignTop);
    centring->addStretch(0);
    // A refresh of the same step keeps the place the user scrolled to.
    const bool sameStep = int(step) == m_shownStep;
    // Read before the old page is taken out, as the scroll bar's range and value belong to that
    // page. A different step starts at the top.
    const int scrolled = sameStep ? m_scroll->verticalScrollBar()->value() : 0;
    // Motion needs an actual change of step. The first page has no predecessor, and a refresh of
    // the same step, such as a permission that was just granted, is swapped in without any
    // sliding.
    const bool moving = animate && !sameStep && m_shownStep >= 0 && motionAllowed();
    // The step that leaves fades out as a picture while the new one comes in.
    const QPixmap leaving = moving && m_scroll->widget() ? m_scroll->viewport()->grab() : QPixmap();
    m_shownStep = int(step);
    // Old content goes once the event that changed the step has finished.
    // It stays the window's meanwhile, so it never outlives the window.
    if (QWidget* old = m_scroll->takeWidget()) {
        // takeWidget hands the page to the caller, so from here on it would leak without a new
        // parent and a deletion.
        old->hide();
        old->setParent(this);
        old->deleteLater();
    }
    // The scroll area now owns the page, and through it the content.
    m_scroll->setWidget(page);
    m_content = content;
    if (!leaving.isNull()) {
        // The picture lies on the viewport and not on the page, so scrolling or sliding the new
        // page does not carry it along. Mouse events pass through it, which leaves the new step
        // usable during the fade.
        auto* ghost = new QLabel(m_scroll->viewport());
        ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
        ghost->setPixmap(leaving);
        ghost->setGeometry(m_scroll->viewport()->rect());
        auto* fade = new QGraphicsOpacityEffect(ghost);
        ghost->setGraphicsEffect(fade);
        ghost->show();
        ghost->raise();
        // Going forward, the old page drifts 18 pixels to the left while the new one comes in from
        // 28 pixels to the right; going back mirrors both.
        const int away = m_forward ? -18 : 18;
        QVariantAnimation* out = WelcomeLook::spring(ghost, stepResponse, stepDamping, [ghost, fade, away](double progress) {
            // A spring with damping below 1 can run slightly past its end, so the opacity is held
            // between 0 and 1. The position may overshoot.
            fade->setOpacity(std::clamp(1 - progress, 0.0, 1.0));
            ghost->move(int(std::lround(away * progress)), 0);
        });
        // Deleting the picture also deletes the opacity effect it owns.
        connect(out, &QVariantAnimation::finished, ghost, &QObject::deleteLater);
    }
    if (scrolled > 0) {
        QPointer<QScrollArea> area(m_scroll);
        // The scroll bar's range is settled when the new page has been laid out. Setting the value
        // now could clamp it to a shorter range, so it waits for the next turn of the event loop.
        QTimer::singleShot(0, m_scroll, [area, scrolled] {
            if (area)
                area->verticalScrollBar()->setValue(scrolled);
        });
    }

    if (moving) {
        auto* fade = new QGraphicsOpacityEffect(content);
        // Starts fully transparent so that the new page does not flash at full strength before the
        // first animation step.
        fade->setOpacity(0);
        content->setGraphicsEffect(fade);
        const int offset = m_forward ? 28 : -28;
        // The motion belongs to the content: it ends with it.
        QVariantAnimation* motion
            = WelcomeLook::spring(content, stepResponse, stepDamping, [fade, centring, offset](double progress) {
                  fade->setOpacity(std::clamp(progress, 0.0, 1.0));
                  // The slide shifts the margins against each other. With an offset of 28 and
                  // progress at 0.5 the shift is 14, giving margins of 46 and 18; they still add
                  // up to 64, so the content keeps its width and its text does not wrap anew.
                  const int shift = int(std::lround(offset * (1 - progress)));
                  centring->setContentsMargins(32 + shift, 8, 32 - shift, 28);
              });
        // Removing the effect deletes it, and the content paints directly again. The animation
        // step above holds a plain pointer to the effect, so this has to wait until the animation
        // has finished.
        connect(motion, &QVariantAnimation::finished, content, [content] { content->setGraphicsEffect(nullptr); });
    }
    // The pills get the same flag as the pages, so they move when the pages move and jump when the
    // pages jump.
    m_progress->setCurrent(int(step), moving);
    updateFooter();
    updatePolling();
}

// Sets every footer text again on each call, which is why it serves a language change as well as a
// step change.
void WelcomeWindow::updateFooter()
{
    const WelcomeStep step = welcomeStepFromRawValue(m_deps.state.step()).value_or(WelcomeStep::welcome);
    m_back->setText(tr("Back"));
    m_back->setVisible(m_deps.state.step() >= 1);
    m_later->setText(tr("Set up later"));
    // On the last step this button would do the same as the main one, so it is hidden there.
    m_later->setVisible(step != WelcomeStep::ready);
    QString primary;
    switch (step) {
    case WelcomeStep::welcome: primary = tr("Get started"); break;
    // The title names the step that the button leads to, so the practice step speaks of access and
    // the access step of apps.
    case WelcomeStep::practice:
        primary = welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Choose Mac access"),
                               QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Review access"));
        break;
    case WelcomeStep::access: primary = tr("Connect apps"); break;
    case WelcomeStep::apps: primary = tr("Continue"); break;
    case WelcomeStep::ready: primary = tr("Start using Morvick"); break;
    }
    m_primary->setText(primary);
    m_primary->setIcon(WelcomeLook::symbol(step == WelcomeStep::ready ? QStringLiteral("checkmark")
                                                                      : QStringLiteral("arrow.right")));
    setWindowTitle(tr("Welcome to Morvick", "Welcome window"));
}

// Brings the timer into line with the shown step and the window's visibility. It runs after each
// rebuild and on show and hide events, and a call that changes nothing returns early, so the
// timer's interval is not restarted.
void WelcomeWindow::updatePolling()
{
    const WelcomeStep step = welcomeStepFromRawValue(m_deps.state.step()).value_or(WelcomeStep::welcome);
    // Access and ready are the two steps that display permission states; on the others a regular
    // check would have nothing to update.
    const bool wanted = isVisible() && (step == WelcomeStep::access || step == WelcomeStep::ready);
    if (wanted == m_polling)
        return;
    // Set before the refresh calls below. A change they report leads to a rebuild that comes back
    // here, finds the flag already right and returns.
    m_polling = wanted;
    if (!wanted) {
        m_poll->stop();
        return;
    }
    // Reads everything at once, so the page does not show old states until the first tick two
    // seconds later.
    m_deps.loginItem.refreshStatus();
    refreshPermissions();
    m_poll->start();
}

// The full check, login item included. It serves the return to the application and the Check again
// buttons.
void WelcomeWindow::refreshStatuses()
{
    m_deps.loginItem.refreshStatus();
    refreshPermissions();
}

// Shows nothing itself. A change reaches the page through the connections made by followSources,
// which rebuild the step.
void WelcomeWindow::refreshPermissions() { m_deps.store.permissions().refresh(); }

// Opens the location request behind the Wi-Fi card. Without controls it does nothing, in line with
// the card's button, which is disabled in that case.
void WelcomeWindow::showNetworkAccess()
{
    if (!m_network)
        return;
    if (!m_network->networkAccessWindowPresented())
        m_network->setNetworkAccessWindowPresented(true);
    // This dereference relies on the constructor, which creates m_network only when the network
    // dependency is present.
    const SystemSettingsServices& s = *m_deps.network;
    // The access window needs all four services. If one is missing, the request is made directly
    // without that window.
    if (s.scheduler && s.workspace && s.appearance && s.images)
        NetworkAccessWindow::shared({*s.scheduler, *s.workspace, *s.appearance, *s.images}).show(*m_network);
    else
        m_network->requestNetworkAccess();
}

void WelcomeWindow::showEvent(QShowEvent* event)
{
    // The window already counts as visible when this event arrives, so updatePolling can rely on
    // isVisible to start the timer.
    QWidget::showEvent(event);
    updatePolling();
}

void WelcomeWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // When the window has been hidden, isVisible is false by now, and the timer stops until it is
    // shown again.
    updatePolling();
}

void WelcomeWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The pills survive a rebuild and so need their new names here. The page's texts were
        // translated when it was built, so the page is built again, without motion.
        m_progress->setNames(stepNames());
        updateFooter();
        rebuild(false);
    } else if (event->type() == QEvent::PaletteChange) {
        QPalette canvas = palette();
        const QColor wanted = SettingsPalette::of(this).canvas;
        // setPalette sends another PaletteChange event to this same handler. The comparison ends
        // that second round; without it the handler would keep calling itself.
        if (canvas.color(QPalette::Window) != wanted) {
            canvas.setColor(QPalette::Window, wanted);
            setPalette(canvas);
        }
    }
    QWidget::changeEvent(event);
}

void WelcomeWindow::keyPressEvent(QKeyEvent* event)
{
    // Return presses the main button wherever the keyboard is in the window:
    // the buttons here are no dialog's, so they pass it on to the window.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Takes the same path as a click on the button, so on the last step Return finishes the
        // guide. With a modifier such as Shift held, the key goes to the base class instead.
        primaryAction();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void WelcomeWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Runs after the base class has handled the event, so a close that was refused does not notify
    // the owner. Closing does not call the finish callback here.
    if (event->isAccepted() && willClose)
        willClose();
}

// Rebuilds the given step whenever one of the sources changes. The connections have the page as
// context, so they end with it at the latest, and they are also stored so that rebuild can cut
// them earlier, while the old page still awaits deletion.
void WelcomeWindow::followSources(QWidget* content, WelcomeStep shown, const QList<QObject*>& sources)
{
    QPointer<WelcomeWindow> self(this);
    auto again = [self, shown] {
        // Rebuilt after the event that changed the state, never inside a click.
        QTimer::singleShot(0, self, [self, shown] {
            // The user may have moved on before the timer fires. Comparing the step keeps a late
            // signal from rebuilding a page that it has nothing to do with.
            if (self && welcomeStepFromRawValue(self->m_deps.state.step()) == shown)
                self->rebuild(false);
        });
    };
    for (QObject* source : sources) {
        // A source that is null or not an Observable is passed over, since the cast then gives
        // null.
        if (auto* observed = qobject_cast<Observable*>(source))
            m_stepConnections.append(connect(observed, &Observable::changed, content, again));
    }
}

// --- Steps ---

QWidget* WelcomeWindow::stepHeading(const QString& title, const QString& subtitle)
{
    // Has no parent yet; the layout it is added to gives it one.
    auto* heading = new QWidget;
    auto* column = new QVBoxLayout(heading);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(6);
    QLabel* titleLabel = welcomeText(title, 26, 600, heading);
    // The welcome and ready steps give their titles this same object name, so the title can be
    // found by one name whichever step is shown.
    titleLabel->setObjectName(QStringLiteral("welcomeStepTitle"));
    titleLabel->setAccessibleName(title);
    column->addWidget(titleLabel);
    column->addWidget(welcomeText(subtitle, 13, 400, heading, 0.62));
    return heading;
}

// The text on this page depends on no service, so it follows no sources and stays until the state
// or the language changes.
QWidget* WelcomeWindow::welcomeStep()
{
    auto* step = new QWidget;
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 6, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WelcomeBrandMark(m_deps.brandIcon, step), 0, Qt::AlignHCenter);
    QLabel* title = welcomeText(tr("Welcome to Morvick", "Welcome window"), 32, 600, step);
    title->setObjectName(QStringLiteral("welcomeStepTitle"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(8);
    QLabel* subtitle = welcomeText(
        welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                       "A familiar Dock with live widgets for the apps you use every day."),
                     QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                       "A dock with live widgets for the apps you use every day.")),
        14, 400, step, 0.62);
    subtitle->setAlignment(Qt::AlignHCenter);
    // A fixed width lets the wrapped lines take the height they need.
    subtitle->setFixedWidth(440);
    column->addWidget(subtitle, 0, Qt::AlignHCenter);
    column->addSpacing(28);
    auto* features = new QHBoxLayout;
    features->setSpacing(12);
    features->addWidget(new WelcomeFeature(
        QStringLiteral("rectangle.3.group"), tr("Live widgets"),
        welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                       "Music, Calendar, browser tabs, Xcode builds and more, right in your Dock."),
                     QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                       "Music, calendars, browser tabs, terminals and more, right in your dock.")),
        step));
    features->addWidget(new WelcomeFeature(QStringLiteral("rectangle.split.3x1"), tr("Any edge, any display"),
                                           tr("Bottom, top or sides, with its own position on every monitor."), step));
    features->addWidget(new WelcomeFeature(QStringLiteral("lock.shield"), tr("Private by design"),
                                           tr("Access is optional, granted per app and checked without prompts."),
                                           step));
    column->addLayout(features);
    column->addSpacing(20);
    column->addWidget(welcomeNote(QStringLiteral("clock"),
                                  tr("Setup takes about a minute. You can change everything later in Settings."), 11,
                                  step, Qt::AlignHCenter));
    column->addStretch(1);
    return step;
}

// Shows a working sample of the dock's widgets. The showcase receives functions rather than
// finished lists and flags, so it can ask for the samples, the motion setting and the running
// state when it needs them.
QWidget* WelcomeWindow::practiceStep()
{
    auto* step = new QWidget;
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(stepHeading(
        tr("Try a live widget"),
        welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "This is exactly how it looks in your Dock, with your "
                                                                 "style. The preview never changes your apps."),
                     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "This is exactly how it looks in your dock, with your "
                                                                 "style. The preview never changes your apps."))));
    // Copied into locals so that the functions below can hold these pointers themselves and need
    // no pointer to the window.
    Workspace* workspace = m_deps.workspace;
    ApplicationBundles* bundles = m_deps.bundles;
    const bool real = m_deps.realDesktop;
    // The real desktop chooses from the applications found on disk, the simulated one by looking
    // identifiers up in the workspace. If the service for the chosen path is absent, the list is
    // empty.
    auto samples = [workspace, bundles, real]() -> QList<WelcomePreviewApp> {
        if (real) {
            if (!bundles)
                return {};
            QList<std::pair<QString, QString>> installed;
            // An application without a bundle identifier is kept in the list with an empty one;
            // leaving it out here would hide it from the code that chooses the samples.
            for (const QString& path : bundles->installedApplications())
                installed.append({path, ApplicationBundles::bundleIdentifier(path).value_or(QString())});
            return WelcomeShowcase::desktopSamples(installed, [](const QString& path) {
                return ApplicationBundles::bundleName(path);
            });
        }
        if (!workspace)
            return {};
        return WelcomeShowcase::simulatedSamples(
            [workspace](const QString& identifier) { return workspace->urlForApplication(identifier); });
    };
    // The showcase keeps this function, so it goes through a guarded pointer: with the window gone
    // it answers that motion is not allowed.
    QPointer<WelcomeWindow> self(this);
    auto* showcase = new WelcomeAppShowcase(
        m_deps.store, samples, 56, [self] { return self && self->motionAllowed(); }, step);
    // Running as the desktop sees it, whether or not the dock lists the application.
    showcase->setRunning([workspace](const QString& bundleIdentifier) {
        // An empty identifier counts as not running, and so does every application when there is
        // no workspace to ask.
        return workspace && !bundleIdentifier.isEmpty() && !workspace->runningApplications(bundleIdentifier).isEmpty();
    });
    // The showcase is the receiver, so these connections end with the page. They keep the running
    // marks current without a rebuild.
    if (workspace) {
        connect(workspace, &Workspace::didLaunch, showcase, &WelcomeAppShowcase::runningChanged);
        connect(workspace, &Workspace::didTerminate, showcase, &WelcomeAppShowcase::runningChanged);
    }
    column->addWidget(showcase);
    auto* tips = new QHBoxLayout;
    tips->setSpacing(10);
    tips->addWidget(new WelcomeTip(
        QStringLiteral("option"),
        welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                       "Option-click an app to switch between its icon and widgets."),
                     QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                       "Shift-click an app to switch between its icon and widgets.")),
        step));
    tips->addWidget(new WelcomeTip(QStringLiteral("cursorarrow.click"),
                                   tr("Click a widget to open its card with full controls."), step));
    column->addLayout(tips);
    column->addStretch(1);
    return step;
}

// Collects the cards for the current kind of desktop in one list, derives the count from that
// list, and then creates the widgets in the same order. Any change in a followed service builds
// the whole page again, so states, texts and buttons are all worked out from one reading.
QWidget* WelcomeWindow::accessStep()
{
    DockStore& store = m_deps.store;
    // The button handlers below hold references to these services, not copies, so the services
    // must outlive the page.
    PermissionsCenter& permissions = store.permissions();
    CalendarEventsService& calendar = store.calendar();
    LoginItemService& loginItem = m_deps.loginItem;
    const bool real = m_deps.realDesktop;

    auto* step = new QWidget;
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (real)
        column->addWidget(stepHeading(tr("What Morvick uses on this desktop"),
                                      tr("Your desktop asks no permission for most of what the dock does. Here is "
                                         "what Morvick reads and how it stands now; change it later in Settings.")));
    else
        column->addWidget(stepHeading(tr("Choose your Mac access"),
                                      tr("Morvick asks only for what a feature uses. Each item is optional and can be "
                                         "changed later in Settings → Integrations.")));

    // Creates a card's button with the step as its parent, so it has an owner even before a card
    // receives it. The handler is tied to the button and goes away with it.
    auto button = [step](const QString& title, bool prominent, std::function<void()> run) {
        auto* action = new QPushButton(title, step);
        action->setObjectName(QStringLiteral("welcomeCardAction"));
        if (prominent)
            makeProminent(action);
        WelcomeLook::setFont(action, 12);
        QObject::connect(action, &QPushButton::clicked, action, [run] { run(); });
        return action;
    };
    QPointer<WelcomeWindow> self(this);
    auto checkAgain = [self] {
        if (self)
            self->refreshStatuses();
    };

    // The calendar: on this desktop its data server answers for it; the
    // simulated one follows the permissions centre once it has an entry.
    PermissionAccess calendarState = PermissionAccess::notRequested;
    // Both desktops are reduced to the same set of access values. Here an authorised calendar is
    // allowed, an unavailable server is not running, and everything else counts as not requested;
    // the cards below need no other distinction.
    if (real)
        calendarState = calendar.authorized() ? PermissionAccess::allowed
                        : calendar.authorization() == CalendarAuthorization::unavailable
                            ? PermissionAccess::notRunning
                            : PermissionAccess::notRequested;
    else
        calendarState = WelcomeSummary::calendarAccess(permissions.access(IntegrationPermission::calendar),
                                                       calendar.authorized());
    // An entry that still awaits approval does not count as on, so its card stays open with a
    // button.
    const bool loginOn = loginItem.status() == LoginItem::Status::Enabled;
    // An autostart entry on this desktop waits for nobody's approval, and
    // there is no Login Items pane to send the user to.
    const bool needsApproval = !real && loginItem.status() == LoginItem::Status::RequiresApproval;

    // The order of appending is the order on screen. The contents are filled by position, so a
    // field added to the struct in the middle would shift the values in every entry.
    QList<WelcomePermissionCard::Content> cards;
    if (real) {
        // Once granted, this card has no button, as there is nothing left to check or to ask for.
        // The window pictures card follows the same rule.
        cards.append({QStringLiteral("accessibility"), tr("Window control"), {}, permissions.accessibility(),
                      permissions.accessibility()
                          ? tr("The window manager lets Morvick list, raise, minimise and arrange windows; your "
                               "desktop asks no permission for it.")
                          : tr("The window manager does not answer Morvick's window requests."),
                      permissions.accessibility() ? nullptr : button(tr("Check again"), false, checkAgain), {}});
        cards.append({QStringLiteral("rectangle.dashed.badge.record"), tr("Window pictures"), tr("Optional"),
                      permissions.screenRecording(),
                      permissions.screenRecording()
                          ? tr("Window previews and the minimise animation read window pictures from the X server.")
                          : tr("The X server refuses window pictures to Morvick, so previews show window titles "
                               "only."),
                      permissions.screenRecording() ? nullptr : button(tr("Check again"), false, checkAgain), {}});
        // Tells a server that is not running from one that runs without granting access. This
        // changes the explanation alone; the button is created either way.
        const bool running = calendarState != PermissionAccess::notRunning;
        cards.append({QStringLiteral("calendar"), tr("Calendar"), {}, calendarState == PermissionAccess::allowed,
                      running ? tr("Shows your events from the desktop's calendar server (Evolution Data Server) "
                                   "and creates or edits events only when you ask.")
                              : tr("The desktop's calendar server (Evolution Data Server) is not running. It starts "
                                   "with your calendar app; then your events show here."),
                      button(tr("Check again"), false,
                             [self, &calendar] {
                                 // The calendar has to be refreshed on its own, because
                                 // refreshStatuses covers just the login item and the permissions.
                                 calendar.refresh();
                                 if (self)
                                     self->refreshStatuses();
                             }),
                      {}});
    } else {
        cards.append({QStringLiteral("accessibility"), tr("Accessibility"), tr("Recommended"),
                      permissions.accessibility(),
                      tr("Manages windows, mirrors notification badges, pastes from Clipboard History and reads "
                         "ChatGPT, Calculator and terminal windows."),
                      button(tr("Open Accessibility"), true, [&permissions] { permissions.requestAccessibility(); }),
                      tr("In System Settings, turn on Morvick, then come back here.")});
        QPushButton* calendarAction = nullptr;
        // After a refusal macOS does not show its prompt again, so the button opens the privacy
        // settings, where the user can change the answer.
        if (calendarState == PermissionAccess::denied) {
            calendarAction = button(tr("Open Settings…"), false,
                                    [&permissions] { permissions.openPrivacySettings(QStringLiteral("Calendars")); });
        } else {
            calendarAction = button(tr("Allow Calendar"), false, [&permissions] {
                // The answer may come long after the click, so the centre is held by a guarded
                // pointer and checked before it is refreshed.
                QPointer<PermissionsCenter> centre(&permissions);
                permissions.request(IntegrationPermission::calendar, [centre] {
                    if (centre)
                        centre->refresh();
                });
            });
            // While another request is under way the button is built disabled, which prevents a
            // second prompt on top of the first. A later rebuild evaluates this again.
            calendarAction->setEnabled(!permissions.busy().has_value());
        }
        cards.append({QStringLiteral("calendar"), tr("Calendar"), {}, calendarState == PermissionAccess::allowed,
                      tr("Shows your events in the Calendar widget and creates or edits events only when you ask."),
                      calendarAction, {}});
        // Always one of the five; without controls it stays off and cannot ask.
        SystemSettingsControls* network = m_network.get();
        QPushButton* locationAction = button(tr("Allow location"), false, [self] {
            if (self)
                self->showNetworkAccess();
        });
        // Matches the null check in showNetworkAccess: where the click could do nothing, the
        // button cannot be pressed.
        locationAction->setEnabled(network != nullptr);
        cards.append({QStringLiteral("wifi"), tr("Location for Wi-Fi"), tr("Optional"),
                      network && network->networkAccessEnabled(),
                      tr("macOS shows nearby Wi-Fi names only to apps with location access. Morvick never reads "
                         "your coordinates."),
                      locationAction, {}});
        cards.append({QStringLiteral("trash"), tr("Full Disk Access"), tr("Optional"), permissions.fullDiskAccess(),
                      tr("macOS keeps the Trash folder private. With access, the Trash fills and empties the instant "
                         "you move something, like the native Dock; without it, Morvick asks Finder every second."),
                      button(tr("Open Full Disk Access…"), false,
                             [&permissions] { permissions.openPrivacySettings(QStringLiteral("AllFiles")); }),
                      tr("Turn on Morvick in the list. macOS may ask to reopen Morvick to apply it.")});
    }
    QPushButton* loginAction = nullptr;
    // Approval can be given only by the user in the system's Login Items pane, so in that state
    // the button leads there; turning the item on again would not replace the approval.
    if (needsApproval) {
        loginAction = button(tr("Open Login Items…"), false, [&store] {
            store.openLink(QUrl(QStringLiteral("x-apple.systempreferences:com.apple.LoginItems-Settings.extension")));
        });
    } else {
        loginAction = button(tr("Turn on"), false, [&loginItem] { loginItem.setEnabled(true); });
    }
    cards.append({QStringLiteral("power"), tr("Start at login"), tr("Optional"), loginOn,
                  needsApproval ? tr("Allow Morvick in Login Items to finish enabling startup.")
                                : welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                                                 "Keeps your Dock ready every time you sign in."),
                                               QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                                                 "Keeps your dock ready every time you sign in.")),
                  loginAction, {}});

    // Gathered before the loop below moves the contents into their widgets. With five cards of
    // which two are granted, the line reads "2 of 5 enabled".
    QList<bool> granted;
    for (const WelcomePermissionCard::Content& card : std::as_const(cards))
        granted.append(card.granted);
    auto* progress = new QHBoxLayout;
    QLabel* count = welcomeText(tr("%1 of %2 enabled", "Welcome access progress")
                                    .arg(WelcomeSummary::enabledCount(granted))
                                    .arg(granted.size()),
                                11, 600, step, 0.62);
    count->setObjectName(QStringLiteral("welcomeAccessCount"));
    progress->addWidget(count);
    progress->addStretch(1);
    progress->addWidget(welcomeText(tr("Updates automatically"), 11, 400, step, 0.45));
    column->addLayout(progress);
    // Takes each entry by reference because it is moved into its card. The list must not be read
    // after this loop.
    for (WelcomePermissionCard::Content& card : cards)
        column->addWidget(new WelcomePermissionCard(std::move(card), step));
    column->addSpacing(4);
    if (real)
        column->addWidget(welcomeNote(
            QStringLiteral("hand.raised"),
            tr("Location and Full Disk Access are not needed here: this desktop shows Wi-Fi names and the Trash to "
               "Morvick without asking. Checking access never shows a dialog."),
            11, step));
    else
        column->addWidget(welcomeNote(QStringLiteral("hand.raised"),
                                      tr("Bluetooth is requested only when you open the Bluetooth panel. Checking "
                                         "access never shows a dialog."),
                                      11, step));
    column->addStretch(1);

    // The cards follow the services that own their states.
    QList<QObject*> sources = {&permissions, &calendar, &loginItem};
    // The location card's state lives in these controls, so they are followed as well when they
    // exist.
    if (m_network && !real)
        sources.append(m_network.get());
    followSources(step, WelcomeStep::access, sources);
    return step;
}

// The embedded view shows the connections by itself, and the step registers no sources. The window
// therefore does not rebuild it while the user is working in it, unless the state or the language
// changes.
QWidget* WelcomeWindow::appsStep()
{
    auto* step = new QWidget;
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_deps.realDesktop)
        column->addWidget(stepHeading(tr("Connect the apps you use"),
                                      tr("Music players, calendars and mail share what their widgets show with the "
                                         "desktop on their own, so they need nothing here. The coding agent "
                                         "connects through hooks on this computer.")));
    else
        column->addWidget(stepHeading(tr("Connect the apps you use"),
                                      tr("Automation lets a widget talk to its app — play music, read tabs or create "
                                         "notes. macOS asks once per app, and only when you click Enable.")));
    // The settings window's list, without the desktop permissions (they had
    // their own step) and without the one application that has no widget yet.
    auto* connections = new IntegrationPermissionsView(m_deps.store, true, {IntegrationPermission::jwLibrary}, step);
    connections->setObjectName(QStringLiteral("welcomeConnections"));
    column->addWidget(connections);
    column->addStretch(1);
    return step;
}

// Sums up what was granted, read anew from the services and not carried over from the earlier
// steps. It stays current because polling also runs on this step.
QWidget* WelcomeWindow::readyStep()
{
    DockStore& store = m_deps.store;
    PermissionsCenter& permissions = store.permissions();
    CalendarEventsService& calendar = store.calendar();
    const bool real = m_deps.realDesktop;

    auto* step = new QWidget;
    auto* column = new QVBoxLayout(step);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    column->addWidget(new WelcomeCheckBadge(step), 0, Qt::AlignHCenter);
    column->addSpacing(16);
    QLabel* title = welcomeText(tr("You're all set"), 28, 600, step);
    title->setObjectName(QStringLiteral("welcomeStepTitle"));
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(6);
    QLabel* subtitle = welcomeText(
        welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Morvick is in your Dock. A few things worth knowing:"),
                     QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                       "Morvick is on your desktop. A few things worth knowing:")),
        13, 400, step, 0.62);
    subtitle->setAlignment(Qt::AlignHCenter);
    column->addWidget(subtitle);
    column->addSpacing(22);

    // Applies the same rule as the calendar card of the access step, so the two pages cannot
    // disagree about the same state.
    const bool calendarOn
        = real ? calendar.authorized()
               : WelcomeSummary::calendarAccess(permissions.access(IntegrationPermission::calendar),
                                                calendar.authorized())
                     == PermissionAccess::allowed;
    const int connected = WelcomeSummary::connectedAppCount(permissions.access());
    // One has a string of its own because the wording changes with the number: 3 gives "3 apps
    // connected", 1 gives "1 app connected", and 0 says that none are connected yet.
    const QString appsLabel = connected > 1    ? tr("%1 apps connected", "Welcome summary").arg(connected)
                              : connected == 1 ? tr("1 app connected", "Welcome summary")
                                               : tr("No apps connected yet");
    auto* box = new WelcomeCardFrame(16, 0.75, step);
    box->setObjectName(QStringLiteral("welcomeSummary"));
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(16, 6, 16, 6);
    rows->setSpacing(0);
    const bool dark = WelcomeLook::isDark(this);
    // Captures the locals by reference, which is fine as long as it is called within this method.
    // It must not be stored or connected to a signal.
    auto summaryRow = [&](const QString& symbol, const QString& label, bool on, const QString& name) {
        auto* row = new QWidget(box);
        row->setObjectName(name);
        // Stores the state on the row as a property, where it can be read by the row's object name
        // without depending on the translated status text.
        row->setProperty("enabled-state", on);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 9, 0, 9);
        line->setSpacing(12);
        auto* glyph = new QLabel(row);
        // The fixed width keeps the labels in one column even when a symbol is missing or narrower
        // than the others.
        glyph->setFixedWidth(24);
        const QIcon icon = WelcomeLook::symbol(symbol);
        if (!icon.isNull())
            glyph->setPixmap(icon.pixmap(14, 14));
        line->addWidget(glyph);
        line->addWidget(welcomeText(label, 13, 400, row));
        line->addStretch(1);
        // An enabled row gets full opacity here and the success colour just below; the others keep
        // the paler secondary look.
        QLabel* status = welcomeText(on ? tr("Enabled") : tr("Not enabled"), 11, 500, row, on ? 1 : 0.62);
        if (on) {
            QPalette palette = status->palette();
            palette.setColor(QPalette::WindowText, WelcomeLook::success(dark));
            status->setPalette(palette);
        }
        line->addWidget(status);
        rows->addWidget(row);
    };
    summaryRow(QStringLiteral("accessibility"), real ? tr("Window control") : tr("Accessibility"),
               permissions.accessibility(), QStringLiteral("welcomeSummaryAccessibility"));
    rows->addWidget(new SettingsDivider(box));
    summaryRow(QStringLiteral("calendar"), tr("Calendar"), calendarOn, QStringLiteral("welcomeSummaryCalendar"));
    rows->addWidget(new SettingsDivider(box));
    // The apps row counts as enabled from the first connected app onwards.
    summaryRow(QStringLiteral("square.grid.2x2"), appsLabel, connected >= 1, QStringLiteral("welcomeSummaryApps"));
    column->addWidget(box);
    column->addSpacing(14);

    auto* tips = new QGridLayout;
    tips->setHorizontalSpacing(10);
    tips->setVerticalSpacing(10);
    tips->addWidget(new WelcomeTip(QStringLiteral("option"),
                                   welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                                                  "Option-click an app to cycle its widgets."),
                                                QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                                                  "Shift-click an app to cycle its widgets.")),
                                   step),
                    0, 0);
    tips->addWidget(new WelcomeTip(QStringLiteral("contextualmenu.and.cursorarrow"),
                                   welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                                                  "Right-click the Dock for position and settings."),
                                                QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                                                  "Right-click the dock for position and settings.")),
                                   step),
                    0, 1);
    tips->addWidget(new WelcomeTip(QStringLiteral("hand.draw"), tr("Drag apps, folders and files to pin them."), step),
                    1, 0);
    tips->addWidget(new WelcomeTip(QStringLiteral("menubar.rectangle"),
                                   welcomeWords(QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                                                  "Open Settings anytime from the menu bar icon."),
                                                QT_TRANSLATE_NOOP("morvick::WelcomeWindow",
                                                                  "Open Settings anytime from the tray icon.")),
                                   step),
                    1, 1);
    column->addLayout(tips);
    column->addStretch(1);

    // The login item is left out because no row on this page shows it, so following it would cause
    // rebuilds that change nothing.
    followSources(step, WelcomeStep::ready, {&permissions, &calendar});
    return step;
}

} // namespace morvick
