/*
 * Draws the card for one meeting application and keeps it in step with the meeting service. The
 * constructor builds the widgets once, and refresh() then does the updating: it looks up the
 * application's call, rewrites texts, icon, microphone button and failure row, and arms a timer
 * for the next change of the duration text. It runs on a change of the service or the store, on
 * that timer and when the card is shown. Clicks go the other way, to the service or the store, and
 * the outcome of a microphone toggle comes back through the service's change signal. Showing and
 * hiding are reported to the service in pairs, under the card's own token.
 */
#include "integrations/meetings/ui/MeetingCard.h"

#include "dock/model/DockStore.h"
#include "foundation/DesktopWords.h"
#include "integrations/meetings/MeetingService.h"
#include "integrations/meetings/ui/MeetingControls.h"
#include "widgets/framework/DockTileAnimations.h"
#include "widgets/framework/ui/DockCardAnchor.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <QVBoxLayout>

namespace morvick {

namespace {

// The context has to stay "MeetingCard", the same one the QT_TRANSLATE_NOOP strings below are
// marked with, or lookups miss their translations.
QString cardText(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("MeetingCard", text, comment);
}

QLabel* meetingCardLabel(QWidget* parent, double points, QFont::Weight weight, bool wraps)
{
    // Plain text keeps Qt from reading an application name or a failure message that contains
    // markup characters as rich text.
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    label->setFont(dockCardFont(points, weight));
    return label;
}

// Returns a copy, so the caller can keep it and compare it after the service's table has changed.
// A destroyed service and an application without a call both give nullopt, and the card shows them
// alike.
std::optional<MeetingService::Call> callOf(const MeetingService* service, const DockApplication& application)
{
    if (!service)
        return std::nullopt;
    const auto found = service->calls().constFind(application.bundleIdentifier.value_or(QString()));
    return found == service->calls().cend() ? std::nullopt : std::optional(*found);
}

} // namespace

MeetingCard::MeetingCard(const DockApplication& application, DockStore& store, QWidget* parent)
    : QWidget(parent)
    , m_application(application)
    , m_store(&store)
    , m_service(&store.meetings())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* header = new QVBoxLayout;
    header->setSpacing(3);
    auto* title = meetingCardLabel(this, 13, QFont::DemiBold, false);
    title->setText(cardText("Meeting"));
    m_subtitle = meetingCardLabel(this, 10, QFont::Normal, true);
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    header->addWidget(title);
    header->addWidget(m_subtitle);
    layout->addLayout(header);

    // The call panel: one row on the card's fill.
    auto* group = new DockCardGroup(this);
    auto* panel = new QWidget(group);
    m_panel = panel;
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    m_icon = new QLabel(panel);
    // The same 34 that callIcon() draws at, so the disc fills the label exactly.
    m_icon->setFixedSize(34, 34);
    m_icon->setAlignment(Qt::AlignCenter);
    row->addWidget(m_icon);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_status = meetingCardLabel(panel, 13, QFont::DemiBold, false);
    m_detail = meetingCardLabel(panel, 11, QFont::Normal, true);
    m_detail->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(m_status);
    column->addWidget(m_detail);
    // The stretch gives the text column all spare width, which holds the microphone button at the
    // right edge.
    row->addLayout(column, 1);
    row->addSpacing(8);
    m_microphone = new MeetingMicrophoneButton(44, 16, panel);
    m_microphone->setObjectName(QStringLiteral("microphone"));
    // Only asks for the toggle. Nothing on the card is changed here; the new state arrives through
    // refresh() once the service announces it.
    connect(m_microphone, &QAbstractButton::clicked, this, [this] {
        if (m_service)
            m_service->toggleMute(m_application);
    });
    row->addWidget(m_microphone);
    group->addRow(panel);
    layout->addWidget(group);

    m_failureRow = new QWidget(this);
    auto* failure = new QHBoxLayout(m_failureRow);
    failure->setContentsMargins(0, 0, 0, 0);
    failure->setSpacing(5);
    auto* failureIcon = new QLabel(m_failureRow);
    failureIcon->setPixmap(dockCardSymbolPixmap(QStringLiteral("exclamationmark.circle"), 12, QColor(0xff, 0x95, 0x00), this));
    failureIcon->setAlignment(Qt::AlignTop);
    m_failure = meetingCardLabel(m_failureRow, 10, QFont::Normal, true);
    // Works on a copy of the label's palette, so only the text colour differs from the rest of the
    // card.
    QPalette orange = m_failure->palette();
    orange.setColor(QPalette::WindowText, QColor(0xff, 0x95, 0x00));
    m_failure->setPalette(orange);
    failure->addWidget(failureIcon, 0, Qt::AlignTop);
    failure->addWidget(m_failure, 1);
    layout->addWidget(m_failureRow);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    layout->addWidget(divider);

    auto* footer = new QHBoxLayout;
    m_footer = new QPushButton(this);
    m_footer->setObjectName(QStringLiteral("openApplication"));
    m_footer->setFlat(true);
    m_footer->setCursor(Qt::PointingHandCursor);
    m_footer->setFont(dockCardFont(11, QFont::Medium));
    connect(m_footer, &QPushButton::clicked, this, &MeetingCard::openApplication);
    footer->addWidget(m_footer);
    footer->addStretch(1);
    layout->addLayout(footer);

    // The elapsed time changes on the call's own minutes.
    m_minute = new QTimer(this);
    // Single shot because the wait differs each time: every refresh() during a call works out the
    // next one and starts the timer again.
    m_minute->setSingleShot(true);
    connect(m_minute, &QTimer::timeout, this, &MeetingCard::refresh);
    connect(m_service, &Observable::changed, this, &MeetingCard::refresh);
    connect(&store, &Observable::changed, this, &MeetingCard::refresh); // the preferences
    refresh();
}

QPixmap MeetingCard::callIcon(bool inCall, const QColor& colour) const
{
    // The symbol on a faint disc of the text colour.
    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels but painted in logical ones: at a ratio of 2 the pixmap is 68 by
    // 68 pixels, while the drawing below still uses 34 by 34.
    QPixmap pixmap(QSize(34, 34) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor disc = palette().color(QPalette::WindowText);
    disc.setAlphaF(0.06f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(0, 0, 34, 34));
    const QPixmap symbol
        = dockCardSymbolPixmap(inCall ? QStringLiteral("video.fill") : QStringLiteral("video.slash"), 15, colour, this);
    // Centres the 15-point symbol on the disc, 9.5 from the left and top edges.
    painter.drawPixmap(QPointF((34 - 15) / 2.0, (34 - 15) / 2.0), symbol);
    return pixmap;
}

MeetingCard::~MeetingCard()
{
    // Covers a card destroyed while still reported as shown. After a normal hide the flag is
    // already false, and the service is not told twice.
    if (m_reported && m_service)
        m_service->setWidgetShown(m_token, false);
}

QString MeetingCard::appName(const DockApplication& application)
{
    // The kind is optional, and an empty one never equals zoom, so an unrecognised application
    // falls through to its own name.
    if (MeetingService::kindForBundleIdentifier(application.bundleIdentifier.value_or(QString()))
        == MeetingService::Kind::zoom)
        return QStringLiteral("Zoom");
    return application.name;
}

// For Zoom the text depends on neither flag. For Teams there are three outcomes: in a call with an
// observed microphone, in a call without one (the shortcut line plus a sentence saying so), and no
// call (the shortcut line alone).
QString MeetingCard::subtitle(const DockApplication& application, bool inCall, bool mutedKnown)
{
    if (MeetingService::kindForBundleIdentifier(application.bundleIdentifier.value_or(QString()))
        == MeetingService::Kind::zoom)
        return desktopText("MeetingCard",
            QT_TRANSLATE_NOOP("MeetingCard", "The microphone uses Zoom's Meeting menu, so Morvick needs Accessibility."),
            QT_TRANSLATE_NOOP("MeetingCard", "The microphone brings Zoom forward and uses its Alt+A shortcut."));
    if (inCall && mutedKnown)
        return cardText("Morvick sees when Teams opens or closes the microphone, as it does when muting.");
    // QT_TRANSLATE_NOOP only marks the two literals for extraction; it hands them on untranslated.
    const QString shortcut = desktopText("MeetingCard",
        QT_TRANSLATE_NOOP("MeetingCard", "The microphone brings Teams forward and uses its ⌘⇧M shortcut."),
        QT_TRANSLATE_NOOP("MeetingCard", "The microphone brings Teams forward and uses its Ctrl+Shift+M shortcut."));
    if (inCall)
        return shortcut + QLatin1Char(' ') + cardText("Morvick can’t see whether Teams is muted.");
    return shortcut;
}

QString MeetingCard::statusText() const { return m_status->text(); }
QString MeetingCard::detailText() const { return m_detail->text(); }
// Asks isHidden() rather than isVisible(), so the text can be read even while the card itself is
// not on screen.
QString MeetingCard::failureText() const { return m_failureRow->isHidden() ? QString() : m_failure->text(); }
QString MeetingCard::footerTitle() const { return m_footer->text(); }
QString MeetingCard::subtitleText() const { return m_subtitle->text(); }

bool MeetingCard::panelChanging() const
{
    // The animation does not exist until the first cross-fade, hence the null test.
    return m_panelFade && m_panelFade->state() == QAbstractAnimation::Running;
}

void MeetingCard::crossFadePanel(const QPixmap& before)
{
    // The overlay and its animation are made on first use and reused afterwards. The overlay is a
    // child of the panel but in no layout, so its geometry is set by hand below.
    if (!m_panelBefore) {
        m_panelBefore = new QLabel(m_panel);
        // Clicks pass through the fading picture to the microphone button beneath it.
        m_panelBefore->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_panelBefore->setGraphicsEffect(new QGraphicsOpacityEffect(m_panelBefore));
        m_panelFade = new QVariantAnimation(this);
        m_panelFade->setStartValue(0.0);
        m_panelFade->setEndValue(1.0);
        m_panelFade->setDuration(int(std::lround(DockTileAnimations::dockSpringSettlingDuration() * 1000)));
        // The animated value is just the fraction of time passed; the spring function shapes the
        // motion. Its result is clamped because opacity must stay within 0 and 1: a progress of
        // 0.25 leaves the old picture at 0.75.
        connect(m_panelFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            const double elapsed = value.toDouble() * DockTileAnimations::dockSpringSettlingDuration();
            const double progress = std::clamp(DockTileAnimations::dockSpring(elapsed), 0.0, 1.0);
            static_cast<QGraphicsOpacityEffect*>(m_panelBefore->graphicsEffect())->setOpacity(1.0 - progress);
        });
        connect(m_panelFade, &QVariantAnimation::finished, m_panelBefore, &QWidget::hide);
    }
    // A change during a running fade starts over with the newer picture at full opacity.
    m_panelFade->stop();
    m_panelBefore->setPixmap(before);
    // The grabbed pixmap may hold more pixels than the panel has points: 600 pixels wide at a
    // ratio of 2 covers 300.
    m_panelBefore->setGeometry(QRect(QPoint(0, 0), before.deviceIndependentSize().toSize()));
    static_cast<QGraphicsOpacityEffect*>(m_panelBefore->graphicsEffect())->setOpacity(1.0);
    m_panelBefore->show();
    m_panelBefore->raise();
    m_panelFade->start();
}

void MeetingCard::refresh()
{
    const std::optional<MeetingService::Call> call = callOf(m_service, m_application);
    // Motion only while the dock's switch is on and the system does not ask
    // for reduced motion; the card's window knows both once it stands in one.
    const DockCardWindow* window = DockCardWindow::of(this);
    // The anchor's answer wins where there is one; otherwise the stored preference decides, and
    // without a store nothing moves.
    const bool animates = window && window->anchor() ? window->anchor()->animationsAllowed()
                                                     : m_store && m_store->preferences().animationsEnabled;
    // A new call, its end or any change of its record moves the panel on the
    // dock's spring; the minutes passing do not.
    if (m_everShown && call != m_shownCall && animates && isVisible() && !m_panel->size().isEmpty()) {
        // The overlay is a child of the panel, so grab() would paint a half-faded older picture
        // into the new one if it stayed visible.
        if (m_panelBefore)
            m_panelBefore->hide();
        // Has to come before any label is rewritten below, since the picture must show the old
        // content.
        crossFadePanel(m_panel->grab());
    }
    m_shownCall = call;
    m_everShown = true;
    const QString name = appName(m_application);
    // Only an observed state counts as known here; a pending or assumed one does not.
    m_subtitle->setText(subtitle(m_application, call.has_value(), call && call->muted.has_value()));
    const QColor accent = palette().color(QPalette::Highlight);
    const QColor secondary = palette().color(QPalette::PlaceholderText);
    m_icon->setPixmap(callIcon(call.has_value(), call ? accent : secondary));
    m_status->setText(call ? cardText("On a call") : cardText("No meeting right now"));
    // One reading of the clock serves both the duration text and the timer, so the two cannot
    // disagree.
    const QDateTime now = m_store ? m_store->now() : QDateTime::currentDateTime();
    if (call) {
        m_detail->setWordWrap(false);
        m_detail->setText(meetingDurationText(call->since, now, call->microphoneDetail()));
        // Sleeps until the text next changes: 42 seconds ahead gives 42000 ms. The lower bound of
        // 50 ms prevents a tight loop when the change is due at once, and the upper one caps the
        // wait at a minute, after which it is simply worked out again.
        m_minute->start(int(std::clamp<qint64>(now.msecsTo(meetingDurationNextChange(call->since, now)), 50, 60'000)));
    } else {
        m_detail->setWordWrap(true);
        m_detail->setText(cardText("Join a call in %1 and its controls show up here.").arg(name));
        // Without a call there is no duration to keep current.
        m_minute->stop();
    }
    m_microphone->setVisible(call.has_value());
    if (call)
        m_microphone->setCall(*call, animates);
    // Read whether or not there is a call, so a failure can still be shown after the call has
    // ended. With no entry the text is empty and the row is hidden.
    const QString failure = m_service ? m_service->failures().value(m_application.bundleIdentifier.value_or(QString()))
                                      : QString();
    m_failure->setText(failure);
    m_failureRow->setVisible(!failure.isEmpty());
    m_footer->setText(call ? cardText("Show Meeting") : cardText("Open %1").arg(name));
}

void MeetingCard::openApplication()
{
    // The card closes first, then the application comes forward.
    DockCardWindow::dismiss(this);
    if (m_store)
        m_store->launchApplication(m_application);
}

void MeetingCard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh(); // in its card window now, which says whether it may move
    // The flag keeps a second show event without a hide in between from being reported again.
    if (!m_reported && m_service) {
        m_reported = true;
        m_service->setWidgetShown(m_token, true);
    }
}

void MeetingCard::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_reported && m_service) {
        // Cleared so that the next show is reported afresh and the destructor has nothing left to
        // withdraw.
        m_reported = false;
        m_service->setWidgetShown(m_token, false);
    }
}

} // namespace morvick
