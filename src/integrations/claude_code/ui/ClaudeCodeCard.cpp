#include "integrations/claude_code/ui/ClaudeCodeCard.h"

#include "dock/model/DockStore.h"
#include "integrations/claude_code/ui/AgentActivityPainter.h"
#include "integrations/claude_code/ui/ClaudeCodeViewModel.h"
#include "dock/view/DockTileAnimations.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <cmath>
#include "widgets/framework/ui/DockCardControls.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QHash>
#include <QIcon>
#include <QShowEvent>
#include <QVariantAnimation>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace morvick {

namespace {

QString cardText(const char* source)
{
    return QCoreApplication::translate("ClaudeCodeCard", source);
}

QLabel* label(const QString& text, double points, QWidget* parent, QFont::Weight weight = QFont::Normal,
    bool secondary = false)
{
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText); // session content is shown as it came, never as markup
    l->setWordWrap(true);
    l->setFont(dockCardFont(points, weight));
    if (secondary) {
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, DockCardEnvironment::of(parent).secondary());
        l->setPalette(palette);
    }
    return l;
}

QPushButton* button(const QString& title, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(title, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The agent glyph at a fixed size, over an optional tinted circle. Its
// symbol swaps with a shrink-and-grow, and it bounces when a turn finishes
// (or the next begins). Decorative: assistive technology reads the text
// beside it.
class GlyphView final : public QWidget {
public:
    GlyphView(AgentActivityPainter::Flags flags, int side, QColor accent, double fill, QWidget* parent)
        : QWidget(parent), m_flags(flags), m_from(flags), m_accent(std::move(accent)), m_fill(fill)
    {
        setFixedSize(side, side);
        setAccessibleName(QString());
        setProperty("symbol", AgentActivityPainter::glyphSymbol(flags));
    }

    // Plays the change from `from` to this glyph's flags: the swap, and the
    // bounce when asked.
    void play(const AgentActivityPainter::Flags& from, bool bounce)
    {
        m_from = from;
        const bool swaps = !AgentActivityPainter::sameGlyph(from, m_flags);
        if (!swaps && !bounce)
            return;
        m_bounces = bounce;
        // What this glyph played, for whoever checks the card.
        setProperty("bounced", bounce);
        setProperty("swapped", swaps);
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(std::max(bounce ? AgentActivityPainter::bounceSeconds : 0.0,
            AgentActivityPainter::completionSwapSeconds));
        animation->setDuration(int(std::lround(animation->endValue().toDouble() * 1000)));
        QObject::connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_elapsed = value.toDouble();
            update();
        });
        QObject::connect(animation, &QVariantAnimation::finished, this, [this] {
            m_elapsed = -1;
            update();
        });
        m_elapsed = 0;
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_fill > 0) {
            QColor fill = m_accent;
            fill.setAlphaF(float(m_fill));
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(rect());
        }
        const double inset = m_fill > 0 ? width() * 0.3 : 0;
        const QRectF square = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        if (m_elapsed < 0) {
            AgentActivityPainter::paintGlyph(painter, square, m_flags, m_accent);
            return;
        }
        AgentActivityPainter::paintGlyphChange(painter, square, m_from, m_flags, m_accent,
            AgentActivityPainter::glyphProgress(m_from, m_flags, m_elapsed),
            m_bounces ? AgentActivityPainter::bounceScale(m_elapsed) : 1);
    }

private:
    AgentActivityPainter::Flags m_flags;
    AgentActivityPainter::Flags m_from;
    QColor m_accent;
    double m_fill;
    double m_elapsed = -1; // seconds into a change; -1 at rest
    bool m_bounces = false;
};

// A borderless button on a capsule of the primary colour at `opacity`.
QString capsuleStyle(const DockCardEnvironment& environment, double opacity, int verticalPadding, int radius)
{
    const QColor fill = environment.wash(opacity);
    const QColor text = environment.primary();
    return QStringLiteral("QPushButton { background: rgba(%1, %2, %3, %4); color: rgba(%5, %6, %7, %8); border: none;"
                          " border-radius: %9px; padding: %10px 8px; }")
        .arg(fill.red())
        .arg(fill.green())
        .arg(fill.blue())
        .arg(fill.alpha())
        .arg(text.red())
        .arg(text.green())
        .arg(text.blue())
        .arg(text.alpha())
        .arg(radius)
        .arg(verticalPadding);
}

// The hero's detail line: the session's title and, after a dot, its folder,
// each on one line. A folder too long for the line loses its beginning, so
// its last components stay in view. Reads as the whole text.
class DetailLine final : public QLabel {
public:
    DetailLine(QString title, std::optional<QString> subtitle, QString separator, QWidget* parent)
        : QLabel(parent), m_title(std::move(title)), m_subtitle(std::move(subtitle)), m_separator(std::move(separator))
    {
        setTextFormat(Qt::PlainText);
        setWordWrap(false);
        setText(m_subtitle ? m_title + QStringLiteral("  ") + m_separator + QStringLiteral("  ") + *m_subtitle : m_title);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

    // What each part shows in a line `width` wide.
    std::pair<QString, QString> shown(int width) const
    {
        const QFontMetricsF metrics(font());
        if (!m_subtitle)
            return {metrics.elidedText(m_title, Qt::ElideRight, width), {}};
        const QString gap = QStringLiteral("  ") + m_separator + QStringLiteral("  ");
        const double room = std::max(0.0, width - metrics.horizontalAdvance(gap));
        // The title keeps what it needs up to half the line; the folder the rest.
        const double titleWidth = std::min(metrics.horizontalAdvance(m_title),
            std::max(room / 2, room - metrics.horizontalAdvance(*m_subtitle)));
        const QString title = metrics.elidedText(m_title, Qt::ElideRight, titleWidth + 0.5);
        return {title + gap,
            metrics.elidedText(*m_subtitle, Qt::ElideLeft, room - metrics.horizontalAdvance(title) + 0.5)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const auto [title, subtitle] = shown(width());
        const QRectF line = contentsRect();
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title + subtitle);
    }

private:
    QString m_title;
    std::optional<QString> m_subtitle;
    QString m_separator;
};

// A named symbol as a small picture, for labels and buttons of the card.
QLabel* symbolLabel(const QString& name, double points, const QColor& colour, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(dockCardSymbolPixmap(name, points, colour, parent));
    l->setProperty("symbol", name);
    l->setAccessibleName(QString()); // decorative
    return l;
}

void setSymbol(QPushButton* button, const QString& name, double points, const QColor& colour)
{
    button->setIcon(QIcon(dockCardSymbolPixmap(name, points, colour, button)));
    button->setIconSize(QSize(int(std::lround(points)), int(std::lround(points))));
    button->setProperty("symbol", name);
}

// A rounded fill behind a block of the card.
class Block final : public QWidget {
public:
    Block(QColor fill, double radius, QWidget* parent) : QWidget(parent), m_fill(std::move(fill)), m_radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_fill);
        painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    }

private:
    QColor m_fill;
    double m_radius;
};

// Draws its widget faded and shifted while a change plays in.
class FadeMoveEffect final : public QGraphicsEffect {
public:
    FadeMoveEffect(double rise, QObject* parent) : QGraphicsEffect(parent), m_rise(rise) {}
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override
    {
        return rect.adjusted(0, -std::abs(m_rise), 0, std::abs(m_rise));
    }
    void draw(QPainter* painter) override
    {
        painter->save();
        painter->setOpacity(painter->opacity() * std::clamp(m_progress, 0.0, 1.0));
        painter->translate(0, m_rise * (1 - m_progress));
        drawSource(painter);
        painter->restore();
    }

private:
    double m_rise;
    double m_progress = 0;
};

// Plays `widget` in: it fades in while moving `rise` points into place
// (positive: from below, negative: from above), then drops the effect.
void playIn(QWidget* widget, double rise, int milliseconds, QEasingCurve curve)
{
    auto* effect = new FadeMoveEffect(rise, widget);
    widget->setGraphicsEffect(effect);
    auto* animation = new QVariantAnimation(widget);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(milliseconds);
    animation->setEasingCurve(curve);
    QObject::connect(animation, &QVariantAnimation::valueChanged, effect,
        [effect](const QVariant& value) { effect->setProgress(value.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, widget,
        [widget] { widget->setGraphicsEffect(nullptr); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// The dock spring (0.5 s response, a bounce of 0.1) as an easing curve over
// the time it takes to come to rest.
qreal cardSpringEasing(qreal progress)
{
    return DockTileAnimations::dockSpring(progress * DockTileAnimations::dockSpringSettlingDuration());
}

QEasingCurve dockSpringCurve()
{
    QEasingCurve curve;
    curve.setCustomType(cardSpringEasing);
    return curve;
}

int dockSpringMilliseconds()
{
    return int(std::lround(DockTileAnimations::dockSpringSettlingDuration() * 1000));
}

// What a change took away, drawn from a picture of it as it leaves: it fades
// while moving `travel` points (down when positive, up when negative) and,
// when it sits in a layout, gives its height back as it goes.
class LeavingSnapshot final : public QWidget {
public:
    LeavingSnapshot(QPixmap picture, double travel, bool collapses, QWidget* parent)
        : QWidget(parent), m_picture(std::move(picture)), m_travel(travel), m_collapses(collapses)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAccessibleName(QString()); // gone already, for assistive technology
        const QSize size = (QSizeF(m_picture.size()) / m_picture.devicePixelRatio()).toSize();
        m_height = size.height();
        setFixedSize(size);
        if (m_collapses)
            setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void play(int milliseconds, const QEasingCurve& curve)
    {
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(milliseconds);
        animation->setEasingCurve(curve);
        QObject::connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_progress = std::clamp(value.toDouble(), 0.0, 1.0);
            if (m_collapses)
                setFixedHeight(int(std::lround(m_height * (1 - m_progress))));
            update();
        });
        QObject::connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        show();
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setClipRect(rect());
        painter.setOpacity(1 - m_progress);
        // A collapsing picture keeps its leading edge where it shrinks to.
        const double shift = m_travel * m_progress - (m_collapses && m_travel < 0 ? m_height * m_progress : 0);
        painter.drawPixmap(QPointF(0, shift), m_picture);
    }

private:
    QPixmap m_picture;
    double m_travel;
    bool m_collapses;
    int m_height = 0;
    double m_progress = 0;
};

// The ring that swells and fades behind the badge while the agent works: to
// 1.35 times its size while fading from 0.8 to nothing, and back, every 2.8 s.
// Clicks pass through it.
class PulsingRing final : public QWidget {
public:
    static constexpr double swell = 1.35;
    PulsingRing(QColor colour, QWidget* badge)
        : QWidget(badge->parentWidget()), m_colour(std::move(colour)), m_badge(badge)
    {
        setObjectName(QStringLiteral("pulsingRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->installEventFilter(this);
        m_pulse.setStartValue(0.0);
        m_pulse.setEndValue(1.0);
        m_pulse.setDuration(1400);
        m_pulse.setEasingCurve(QEasingCurve::OutCubic);
        m_pulse.setLoopCount(-1);
        QObject::connect(&m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_phase = value.toDouble();
            update();
        });
        // Auto-reversing: every other pass runs backwards.
        QObject::connect(&m_pulse, &QVariantAnimation::currentLoopChanged, this, [this](int loop) {
            m_pulse.setDirection(loop % 2 ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
        });
        follow();
        show();
        m_pulse.start();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_badge && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
            follow();
        return false;
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = 1 + (swell - 1) * m_phase;
        painter.setOpacity(0.8 * (1 - m_phase));
        painter.setPen(QPen(m_colour, 1.5));
        painter.setBrush(Qt::NoBrush);
        const QSizeF side = QSizeF(m_badge->size()) * scale - QSizeF(1.5, 1.5);
        QRectF ring(QPointF(), side);
        ring.moveCenter(QRectF(rect()).center());
        painter.drawEllipse(ring);
    }

private:
    void follow()
    {
        const int margin = int(std::ceil(m_badge->width() * (swell - 1) / 2)) + 2;
        setGeometry(m_badge->geometry().adjusted(-margin, -margin, margin, margin));
        raise();
    }

    QColor m_colour;
    QWidget* m_badge;
    QVariantAnimation m_pulse;
    double m_phase = 0;
};

QColor accentAt(const QWidget* widget, double opacity)
{
    QColor colour = DockCardEnvironment::of(widget).accent;
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

// --- Outside actions ---

const QStringList& ClaudeCodeCardActions::terminalCandidates()
{
    static const QStringList candidates {QStringLiteral("ghostty"), QStringLiteral("kitty"),
        QStringLiteral("wezterm"), QStringLiteral("alacritty"), QStringLiteral("foot"), QStringLiteral("ptyxis"),
        QStringLiteral("kgx"), QStringLiteral("gnome-terminal"), QStringLiteral("konsole"),
        QStringLiteral("xfce4-terminal"), QStringLiteral("tilix"), QStringLiteral("terminator"),
        QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm")};
    return candidates;
}

void ClaudeCodeCardActions::openFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

std::optional<QString> ClaudeCodeCardActions::chooseTerminal(const QStringList& running, const QStringList& installed)
{
    // A terminal's process may carry a suffix ("gnome-terminal-server",
    // "wezterm-gui", or a name cut to 15 characters: "gnome-terminal-").
    const auto runs = [&running](const QString& candidate) {
        return std::any_of(running.cbegin(), running.cend(), [&candidate](const QString& name) {
            return name == candidate || name.startsWith(candidate + QLatin1Char('-'));
        });
    };
    for (const QString& candidate : terminalCandidates())
        if (installed.contains(candidate) && runs(candidate))
            return candidate;
    for (const QString& candidate : terminalCandidates())
        if (installed.contains(candidate))
            return candidate;
    return std::nullopt;
}

void ClaudeCodeCardActions::openTerminal(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return;
    QStringList installed;
    for (const QString& candidate : terminalCandidates())
        if (!QStandardPaths::findExecutable(candidate).isEmpty())
            installed.append(candidate);
    // The user's terminal is the one already open: the process names say which.
    QStringList running;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (pid.front().isDigit() && comm.open(QIODevice::ReadOnly))
            running.append(QString::fromUtf8(comm.readAll()).trimmed());
    }
    const std::optional<QString> chosen = chooseTerminal(running, installed);
    if (!chosen)
        return;
    // Started directly with the folder as its working directory: the path
    // never passes through a shell.
    QProcess::startDetached(QStandardPaths::findExecutable(*chosen), {}, path);
}

void ClaudeCodeCardActions::copyText(const QString& text)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(text);
    }
}

ClaudeCodeCardActions& ClaudeCodeCardActions::standard()
{
    static ClaudeCodeCardActions actions;
    return actions;
}

// --- The card ---

ClaudeCodeCard::ClaudeCodeCard(Dependencies dependencies, QWidget* parent)
    : QWidget(parent)
    , m_deps(std::move(dependencies))
    , m_layout(new QVBoxLayout(this))
    , m_tick(new QTimer(this))
{
    if (!m_deps.now) {
        const ClaudeCodeService* service = &m_deps.service;
        m_deps.now = [service] { return service->now(); };
    }
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(14);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &ClaudeCodeCard::updateCountdown);
    connect(&m_deps.service, &Observable::changed, this, [this] {
        // Several fields change in one go: build once, after them all (and
        // so once per change, which is what plays in).
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_rebuildQueued = false;
            rebuild();
        }, Qt::QueuedConnection);
    });
    m_deps.service.start();
    rebuild();
}

bool ClaudeCodeCard::motionAllowed() const
{
    const DockCardWindow* window = DockCardWindow::of(this);
    const bool reduceMotion = window && window->anchor() && window->anchor()->reducesMotion();
    return m_deps.animationsEnabled && !reduceMotion;
}

void ClaudeCodeCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Built before it reached its card: built again with the card's look and
    // motion setting (only the glyph plays, as it appears).
    if (m_builtInCard || !DockCardWindow::of(this))
        return;
    m_builtInCard = true;
    m_shownHeadline.clear();
    m_shownSteps.clear();
    m_shownPermission.reset();
    m_shownHeroGlyph.reset();
    m_heroBounceTrigger = false;
    m_shownRowGlyphs.clear();
    rebuild();
}

ClaudeCodeCard* ClaudeCodeCard::make(const DockApplication& application, DockStore& store, QWidget* parent)
{
    DockStore* storePointer = &store;
    // The settings file sits at ".claude/settings.json" in the home folder.
    const QString homeFolder = QFileInfo(QFileInfo(store.claudeCode().settingsPath()).absolutePath()).absolutePath();
    return new ClaudeCodeCard(
        Dependencies {
            .service = store.claudeCode(),
            .launchApplication = [storePointer, application] { storePointer->launchApplication(application); },
            .willActivateExternalItem =
                [storePointer] {
                    if (storePointer->willActivateExternalItem)
                        storePointer->willActivateExternalItem();
                },
            .actions = ClaudeCodeCardActions::standard(),
            .homeFolder = homeFolder,
            .animationsEnabled = store.preferences().animationsEnabled,
        },
        parent);
}

void ClaudeCodeCard::rebuild()
{
    m_heroBuilt = false;
    m_tick->stop();
    m_countdown = nullptr;
    m_elapsed = nullptr;
    m_finished = nullptr;
    // Pictures of what may leave, taken while it is still on screen.
    m_departing = {};
    if (m_body && isVisible() && motionAllowed()) {
        if (QWidget* headline = m_body->findChild<QWidget*>(QStringLiteral("headline")))
            m_departing.headline = {headline->grab(), QRect(headline->mapTo(this, QPoint()), headline->size())};
        for (QWidget* step : m_body->findChildren<QWidget*>(QStringLiteral("step")))
            m_departing.steps.append(step->grab());
        if (QWidget* panel = m_body->findChild<QWidget*>(QStringLiteral("permissionPanel")))
            m_departing.permissionPanel = panel->grab();
    }
    if (m_body) {
        m_layout->removeWidget(m_body);
        delete m_body;
    }
    m_body = new QWidget(this);
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(14);
    m_layout->addWidget(m_body);

    const ClaudeCodeService& service = m_deps.service;
    // Header: the title and, while connected, the endpoint's dot.
    auto* header = new QWidget(m_body);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->addWidget(label(QStringLiteral("Claude Code"), 13, header, QFont::DemiBold));
    headerRow->addStretch();
    if (service.installed()) {
        auto* dot = new Block(service.listening() ? QColor(0x34, 0xc7, 0x59) : DockCardEnvironment::of(this).secondary(),
            3, header);
        dot->setObjectName(QStringLiteral("statusDot"));
        dot->setFixedSize(6, 6);
        dot->setAccessibleName(service.listening() ? cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Connected")) : cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Not connected")));
        headerRow->addWidget(dot);
    }
    m_bodyLayout->addWidget(header);

    if (service.installed())
        buildConnectedBody();
    else
        buildConnectScreen();

    if (service.error()) {
        QLabel* error = label(*service.error(), 10, m_body, QFont::Normal, true);
        error->setObjectName(QStringLiteral("errorLine"));
        m_bodyLayout->addWidget(error);
    }
    m_departing = {};
    if (!m_heroBuilt) {
        // The glyph went: shown again, it appears afresh.
        m_shownHeroGlyph.reset();
        m_heroBounceTrigger = false;
    }
    updateCountdown();
}

void ClaudeCodeCard::buildConnectScreen()
{
    m_bodyLayout->addWidget(label(
        cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Follow running tasks, questions and permission requests through Claude Code’s native hooks.")), 11,
        m_body, QFont::Normal, true));
    m_bodyLayout->addWidget(label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Connect adds Morvick’s local hooks to Claude Code settings and preserves your existing hooks. New sessions report their activity automatically.")),
        10, m_body, QFont::Normal, true));
    QPushButton* connectButton = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Connect Claude Code")), QStringLiteral("connect"), m_body);
    connect(connectButton, &QPushButton::clicked, this, [this] { m_deps.service.setHooksInstalled(true); });
    m_bodyLayout->addWidget(connectButton);
}

void ClaudeCodeCard::buildConnectedBody()
{
    const QList<ClaudeCodeActivity> shown = m_deps.service.displayedSessions();
    if (shown.isEmpty())
        m_bodyLayout->addWidget(label(
            cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Start a new Claude Code session to see its activity here.")), 11, m_body, QFont::Normal, true));
    else
        buildSessions(shown);

    auto* group = new DockCardGroup(m_body);
    auto* toggle = new QCheckBox(group);
    toggle->setObjectName(QStringLiteral("answersPermissions"));
    toggle->setChecked(m_deps.service.answersPermissions());
    toggle->setAccessibleName(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Answer permission requests here")));
    connect(toggle, &QCheckBox::toggled, this, [this](bool on) { m_deps.service.setAnswersPermissions(on); });
    group->addRow(new DockCardFormRow(QStringLiteral("checkmark.shield"), cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Answer permission requests here")),
        std::nullopt, toggle, group));
    m_bodyLayout->addWidget(group);
    m_bodyLayout->addWidget(label(
        cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Claude Code waits for your answer in this card, for up to 100 seconds, then asks in the terminal.")),
        9.5, m_body, QFont::Normal, true));

    auto* row = new QWidget(m_body);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    if (!m_deps.service.listening()) {
        QPushButton* retry = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Retry")), QStringLiteral("retry"), row);
        connect(retry, &QPushButton::clicked, this, [this] {
            m_deps.service.stop();
            m_deps.service.start();
        });
        buttons->addWidget(retry);
    }
    buttons->addStretch();
    QPushButton* disconnect = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Disconnect")), QStringLiteral("disconnect"), row);
    connect(disconnect, &QPushButton::clicked, this, [this] { m_deps.service.setHooksInstalled(false); });
    buttons->addWidget(disconnect);
    // Quiet text buttons: the endpoint's upkeep, not the card's business.
    for (QPushButton* b : row->findChildren<QPushButton*>()) {
        b->setFlat(true);
        b->setFont(dockCardFont(11, QFont::Medium));
    }
    QPalette quiet = disconnect->palette();
    quiet.setColor(QPalette::ButtonText, DockCardEnvironment::of(this).secondary());
    disconnect->setPalette(quiet);
    m_bodyLayout->addWidget(row);
}

void ClaudeCodeCard::buildSessions(const QList<ClaudeCodeActivity>& shown)
{
    const ClaudeCodeActivity& h = shown.first();
    const ClaudeCodeViewModel::Hero hero = ClaudeCodeViewModel::hero(h, m_deps.homeFolder);

    // The hero: badge, headline, title and folder, time, request, steps, button.
    auto* heroBlock = new Block(DockCardEnvironment::of(this).wash(DockCardEnvironment::cardFill), 14, m_body);
    heroBlock->setObjectName(QStringLiteral("hero"));
    auto* heroLayout = new QVBoxLayout(heroBlock);
    heroLayout->setContentsMargins(14, 14, 14, 14);
    heroLayout->setSpacing(12);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    const bool motion = motionAllowed();
    // Something shown before: what changed since plays in.
    const bool playing = motion && !m_shownHeadline.isEmpty();
    const AgentActivityPainter::Flags heroFlags {hero.working, hero.needsAttention, hero.completed};
    auto* badge = new GlyphView(heroFlags, 42, DockCardEnvironment::of(this).accent,
        hero.needsAttention ? 0.22 : 0.13, heroBlock);
    badge->setObjectName(QStringLiteral("heroGlyph"));
    top->addWidget(badge);
    {
        // The glyph bounces when it appears on a finished turn, and whenever
        // the turn finishes or the next one begins.
        const bool trigger = motion && hero.completed;
        if (motion)
            badge->play(m_shownHeroGlyph.value_or(heroFlags), trigger != m_heroBounceTrigger);
        m_shownHeroGlyph = heroFlags;
        m_heroBounceTrigger = trigger;
        m_heroBuilt = true;
    }
    if (hero.working && !hero.needsAttention && motion)
        new PulsingRing(accentAt(this, 0.5), badge);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* headline = label(hero.headline, 15, heroBlock, QFont::DemiBold);
    headline->setObjectName(QStringLiteral("headline"));
    titles->addWidget(headline);
    if (playing && m_shownHeadline != hero.headline) {
        playIn(headline, 4, dockSpringMilliseconds(), dockSpringCurve());
        // The old headline sinks and fades where it stood.
        if (m_departing.headline) {
            auto* leaving = new LeavingSnapshot(m_departing.headline->first, 4, false, this);
            leaving->setObjectName(QStringLiteral("leavingHeadline"));
            leaving->move(m_departing.headline->second.topLeft());
            leaving->raise();
            leaving->play(dockSpringMilliseconds(), dockSpringCurve());
        }
    }
    m_shownHeadline = hero.headline;
    auto* detailLine = new DetailLine(hero.title,
        hero.subtitle && !hero.subtitle->isEmpty() ? hero.subtitle : std::nullopt,
        cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "·")), heroBlock);
    detailLine->setFont(dockCardFont(11));
    QPalette detailPalette = detailLine->palette();
    detailPalette.setColor(QPalette::WindowText, DockCardEnvironment::of(this).secondary());
    detailLine->setPalette(detailPalette);
    detailLine->setObjectName(QStringLiteral("detailLine"));
    titles->addWidget(detailLine);
    top->addLayout(titles, 1);
    const QDateTime now = m_deps.now();
    if (hero.working && !hero.needsAttention && hero.started) {
        m_elapsed = label(ClaudeCodeViewModel::durationText(hero.started->secsTo(now)), 12, heroBlock,
            QFont::Medium, true);
        m_elapsed->setObjectName(QStringLiteral("elapsed"));
        m_started = *hero.started;
        top->addWidget(m_elapsed);
        m_tick->start();
    } else if (hero.completed && hero.updated) {
        // How long ago the turn ended, kept current by the card's clock.
        m_finishedAt = *hero.updated;
        m_finished = label(ClaudeCodeViewModel::relativeText(m_finishedAt, now), 11, heroBlock, QFont::Normal, true);
        m_finished->setObjectName(QStringLiteral("finished"));
        m_finished->setWordWrap(false);
        top->addWidget(m_finished);
        m_tick->start();
    }
    heroLayout->addLayout(top);
    if (hero.request && hero.needsAttention) {
        auto* request = new Block(accentAt(this, 0.12), 10, heroBlock);
        auto* requestLayout = new QVBoxLayout(request);
        requestLayout->setContentsMargins(10, 10, 10, 10);
        QLabel* text = label(*hero.request, 12, request);
        text->setObjectName(QStringLiteral("request"));
        // At most five lines; the whole text is in the agent's own window.
        text->setMaximumHeight(int(std::ceil(QFontMetricsF(text->font()).lineSpacing() * 5)));
        requestLayout->addWidget(text);
        heroLayout->addWidget(request);
    }
    QVBoxLayout* stepsLayout = nullptr;
    if (!hero.steps.isEmpty()) {
        auto* steps = new QWidget(heroBlock);
        stepsLayout = new QVBoxLayout(steps);
        stepsLayout->setContentsMargins(0, 0, 0, 0);
        stepsLayout->setSpacing(5);
        heroLayout->addWidget(steps);
    }
    for (qsizetype i = 0; i < hero.steps.size(); ++i) {
        // The current step (the last, while working) in the accent and the
        // primary colour; the earlier ones quiet.
        const bool current = hero.working && i == hero.steps.size() - 1;
        auto* step = new QWidget(heroBlock);
        step->setObjectName(QStringLiteral("step"));
        auto* stepRow = new QHBoxLayout(step);
        stepRow->setContentsMargins(2, 0, 0, 0);
        stepRow->setSpacing(8);
        QColor dotColour = DockCardEnvironment::of(this).secondary();
        dotColour.setAlphaF(dotColour.alphaF() * 0.45f);
        auto* dot = new Block(current ? DockCardEnvironment::of(this).accent : dotColour, 2.5, step);
        dot->setFixedSize(5, 5);
        stepRow->addWidget(dot);
        QLabel* text = label(hero.steps[i], 11, step, current ? QFont::Medium : QFont::Normal, !current);
        text->setWordWrap(false);
        stepRow->addWidget(text, 1);
        stepsLayout->addWidget(step);
        // Rows are known by their place: one at a new place enters from below.
        if (playing && i >= m_shownSteps.size())
            playIn(step, 6, dockSpringMilliseconds(), dockSpringCurve());
    }
    // Rows past the new list's end leave toward the bottom edge.
    if (playing) {
        for (qsizetype i = hero.steps.size(); i < m_departing.steps.size(); ++i) {
            if (!stepsLayout) {
                auto* steps = new QWidget(heroBlock);
                stepsLayout = new QVBoxLayout(steps);
                stepsLayout->setContentsMargins(0, 0, 0, 0);
                stepsLayout->setSpacing(0);
                heroLayout->addWidget(steps);
            }
            const QPixmap& picture = m_departing.steps[i];
            auto* leaving = new LeavingSnapshot(picture, picture.height() / picture.devicePixelRatio(), true, heroBlock);
            leaving->setObjectName(QStringLiteral("leavingStep"));
            stepsLayout->addWidget(leaving);
            leaving->play(dockSpringMilliseconds(), dockSpringCurve());
        }
    }
    m_shownSteps = hero.steps;
    QPushButton* primary = button(hero.primaryTitle, QStringLiteral("heroPrimary"), heroBlock);
    primary->setFont(dockCardFont(12, QFont::DemiBold));
    if (hero.needsAttention) {
        // The brand's amber with its ink: the one button that asks for the user.
        primary->setStyleSheet(QStringLiteral("QPushButton { background: rgb(194, 150, 74); color: rgb(31, 23, 9);"
                                              " border: none; border-radius: 14px; padding: 7px; }"));
    } else {
        primary->setStyleSheet(capsuleStyle(DockCardEnvironment::of(this), 0.07, 7, 14));
    }
    const std::optional<QString> heldID = h.permission ? std::optional(h.permission->requestID) : std::nullopt;
    connect(primary, &QPushButton::clicked, this, [this, heldID] {
        // Let the held request go first, so the agent asks in its own window.
        if (heldID)
            m_deps.service.dismiss(*heldID);
        if (m_deps.willActivateExternalItem)
            m_deps.willActivateExternalItem();
        m_deps.launchApplication();
    });
    heroLayout->addWidget(primary);
    m_bodyLayout->addWidget(heroBlock);

    if (playing && m_departing.permissionPanel && m_shownPermission
        && (!h.permission || h.permission->requestID != *m_shownPermission)) {
        // Answered, let go or run out: the panel rises away as it fades.
        auto* leaving = new LeavingSnapshot(*m_departing.permissionPanel, -12, true, m_body);
        leaving->setObjectName(QStringLiteral("leavingPermissionPanel"));
        m_bodyLayout->addWidget(leaving);
        leaving->play(350, QEasingCurve::OutCubic);
    }
    if (h.permission) {
        buildPermissionPanel(h);
        if (playing && m_shownPermission != h.permission->requestID)
            if (QWidget* panel = m_body->findChild<QWidget*>(QStringLiteral("permissionPanel")))
                playIn(panel, -12, 350, QEasingCurve::OutCubic); // in from the top edge
    }
    m_shownPermission = h.permission ? std::optional(h.permission->requestID) : std::nullopt;
    if (!h.permission && (h.state == ClaudeCodeActivity::State::completed || h.state == ClaudeCodeActivity::State::ended)
        && h.reply) {
        buildReplyBox(*h.reply);
    }
    if (!h.project.isEmpty())
        buildProjectRow(h.project);

    QHash<QString, std::pair<AgentActivityPainter::Flags, bool>> rowGlyphs;
    if (shown.size() > 1) {
        auto* list = new Block(DockCardEnvironment::of(this).wash(0.03), 10, m_body);
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (qsizetype i = 1; i < shown.size(); ++i) {
            const ClaudeCodeActivity& session = shown[i];
            auto* row = new QPushButton(list);
            row->setObjectName(QStringLiteral("sessionRow"));
            row->setFlat(true);
            row->setAutoDefault(false);
            row->setAccessibleName(session.title);
            row->setAccessibleDescription(ClaudeCodeViewModel::sessionRowStatus(session));
            auto* rowLayout = new QHBoxLayout(row);
            rowLayout->setContentsMargins(10, 8, 10, 8);
            rowLayout->setSpacing(10);
            const AgentActivityPainter::Flags flags {session.state == ClaudeCodeActivity::State::working,
                session.needsAttention(), session.state == ClaudeCodeActivity::State::completed};
            auto* glyph = new GlyphView(flags, 18, DockCardEnvironment::of(this).accent, 0, row);
            glyph->setObjectName(QStringLiteral("rowGlyph"));
            rowLayout->addWidget(glyph);
            const bool trigger = motion && flags.completed;
            const auto shownRow = m_shownRowGlyphs.constFind(session.id);
            if (motion)
                glyph->play(shownRow == m_shownRowGlyphs.cend() ? flags : shownRow->first,
                    trigger != (shownRow == m_shownRowGlyphs.cend() ? false : shownRow->second));
            rowGlyphs.insert(session.id, {flags, trigger});
            QLabel* title = label(session.title, 12, row, QFont::Medium);
            title->setWordWrap(false);
            rowLayout->addWidget(title, 1);
            QLabel* status = label(ClaudeCodeViewModel::sessionRowStatus(session), 11, row, QFont::Normal,
                !session.needsAttention());
            if (session.needsAttention()) {
                QPalette palette = status->palette();
                palette.setColor(QPalette::WindowText, DockCardEnvironment::of(this).accent);
                status->setPalette(palette);
            }
            status->setWordWrap(false);
            rowLayout->addWidget(status);
            rowLayout->addWidget(
                symbolLabel(QStringLiteral("arrow.up.right"), 9, DockCardEnvironment::of(this).tertiary(), row));
            row->setMinimumHeight(rowLayout->sizeHint().height());
            connect(row, &QPushButton::clicked, this, [this] { m_deps.launchApplication(); });
            rows->addWidget(row);
            if (i + 1 < shown.size())
                rows->addWidget(new DockCardRowDivider(list));
        }
        m_bodyLayout->addWidget(list);
    }
    m_shownRowGlyphs = std::move(rowGlyphs);
}

void ClaudeCodeCard::buildPermissionPanel(const ClaudeCodeActivity& session)
{
    const ClaudeCodePermission& permission = *session.permission;
    auto* panel = new Block(accentAt(this, 0.1), 12, m_body);
    panel->setObjectName(QStringLiteral("permissionPanel"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    const ClaudeCodeViewModel::Summary summary = ClaudeCodeViewModel::permissionSummary(permission);
    auto* summaryBox = new Block(DockCardEnvironment::of(this).wash(0.06), 10, panel);
    auto* summaryLayout = new QVBoxLayout(summaryBox);
    summaryLayout->setContentsMargins(10, 10, 10, 10);
    QLabel* summaryText = label(summary.text, 11.5, summaryBox);
    summaryText->setObjectName(QStringLiteral("summary"));
    QFont mono = summaryText->font();
    mono.setFamily(QStringLiteral("monospace"));
    mono.setStyleHint(QFont::Monospace);
    summaryText->setFont(mono);
    summaryText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    summaryLayout->addWidget(summaryText);
    if (summary.cut) {
        // Said in words too, so nobody allows something they could not see whole.
        QLabel* cut = label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Shortened — the full request is in Claude Code.")), 9.5, summaryBox,
            QFont::Normal, true);
        cut->setObjectName(QStringLiteral("summaryCut"));
        summaryLayout->addWidget(cut);
    }
    layout->addWidget(summaryBox);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    QPushButton* deny = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Deny")), QStringLiteral("deny"), panel);
    deny->setStyleSheet(QStringLiteral("QPushButton { color: rgb(215, 58, 50); }")); // the destructive choice
    row->addWidget(deny);
    row->addStretch();
    const ClaudeCodeActivity copy = session;
    connect(deny, &QPushButton::clicked, this, [this, copy] { m_deps.service.answer(copy, ClaudeCodeDecision::deny); });
    if (permission.canAlwaysAllow) {
        QPushButton* always = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Always Allow")), QStringLiteral("alwaysAllow"), panel);
        always->setToolTip(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Allow it and add Claude Code's suggested rule, so it is not asked again")));
        connect(always, &QPushButton::clicked, this,
            [this, copy] { m_deps.service.answer(copy, ClaudeCodeDecision::alwaysAllow); });
        row->addWidget(always);
    }
    QPushButton* allow = button(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Allow")), QStringLiteral("allow"), panel);
    allow->setDefault(true); // Return presses it
    allow->setShortcut(QKeySequence(Qt::Key_Return));
    connect(allow, &QPushButton::clicked, this, [this, copy] { m_deps.service.answer(copy, ClaudeCodeDecision::allow); });
    row->addWidget(allow);
    layout->addLayout(row);

    m_deadline = session.updated.addMSecs(qint64(ClaudeCodeService::holdSeconds * 1000));
    if (ClaudeCodeViewModel::countdownSeconds(session.updated, m_deps.now())) {
        m_countdown = label(QString(), 9.5, panel, QFont::Normal, true);
        m_countdown->setObjectName(QStringLiteral("countdown"));
        layout->addWidget(m_countdown);
        m_tick->start();
    }
    m_bodyLayout->addWidget(panel);
}

void ClaudeCodeCard::updateCountdown()
{
    if (m_elapsed)
        m_elapsed->setText(ClaudeCodeViewModel::durationText(m_started.secsTo(m_deps.now())));
    if (m_finished)
        m_finished->setText(ClaudeCodeViewModel::relativeText(m_finishedAt, m_deps.now()));
    if (!m_countdown)
        return;
    const auto left = ClaudeCodeViewModel::countdownSeconds(
        m_deadline.addMSecs(-qint64(ClaudeCodeService::holdSeconds * 1000)), m_deps.now());
    if (!left) {
        m_countdown->hide();
        if (!m_elapsed && !m_finished)
            m_tick->stop();
        return;
    }
    m_countdown->setText(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Claude Code asks in its own window in %1")).arg(ClaudeCodeViewModel::durationText(*left)));
}

void ClaudeCodeCard::buildReplyBox(const QString& reply)
{
    auto* box = new Block(DockCardEnvironment::of(this).wash(0.045), 12, m_body);
    box->setObjectName(QStringLiteral("replyBox"));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    const QColor secondary = DockCardEnvironment::of(this).secondary();
    top->addWidget(symbolLabel(QStringLiteral("text.bubble"), 11, secondary, box));
    top->addWidget(label(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Last reply")), 11, box, QFont::DemiBold, true));
    top->addStretch();
    QPushButton* copyButton = button(QString(), QStringLiteral("copyReply"), box);
    setSymbol(copyButton, QStringLiteral("doc.on.doc"), 12, secondary);
    copyButton->setFlat(true);
    copyButton->setFixedSize(24, 24);
    copyButton->setToolTip(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Copy reply")));
    copyButton->setAccessibleName(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Copy reply")));
    connect(copyButton, &QPushButton::clicked, this, [this, reply] { m_deps.actions.copyText(reply); });
    top->addWidget(copyButton);
    layout->addLayout(top);
    QLabel* text = label(reply, 12, nullptr);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(new ContentSizedScrollView(140, text, box));
    m_bodyLayout->addWidget(box);
}

void ClaudeCodeCard::buildProjectRow(const QString& project)
{
    auto* row = new QWidget(m_body);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto add = [&](const QString& title, const QString& name, std::function<void()> action) {
        QPushButton* b = button(title, name, row);
        b->setFont(dockCardFont(11, QFont::Medium));
        b->setStyleSheet(capsuleStyle(DockCardEnvironment::of(this), 0.05, 6, 13));
        setSymbol(b, name == QLatin1String("copyPath") ? QStringLiteral("doc.on.doc") : name, 11,
            DockCardEnvironment::of(this).primary());
        connect(b, &QPushButton::clicked, this, std::move(action));
        layout->addWidget(b, 1);
    };
    add(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Folder")), QStringLiteral("folder"), [this, project] {
        if (m_deps.willActivateExternalItem)
            m_deps.willActivateExternalItem();
        m_deps.actions.openFolder(project);
    });
    add(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Terminal")), QStringLiteral("terminal"), [this, project] {
        if (m_deps.willActivateExternalItem)
            m_deps.willActivateExternalItem();
        m_deps.actions.openTerminal(project);
    });
    add(cardText(QT_TRANSLATE_NOOP("ClaudeCodeCard", "Copy Path")), QStringLiteral("copyPath"), [this, project] { m_deps.actions.copyText(project); });
    m_bodyLayout->addWidget(row);
}

} // namespace morvick
