/*
 * Lets the user try sample applications and their widgets in a dock of one tile. Clicks on the
 * tiles, the menu, the picker and the switch go to the model; its change signal then rebuilds the
 * row, refills the card and hands the chosen sample to the preview. The samples are looked up at
 * the first show, not on construction, so the panel starts without them. The preview gathers its
 * colours, time and live data at each paint, so a change in the store needs no rebuild of the row.
 */
#include "onboarding/ui/WelcomeAppShowcase.h"

#include "dock/model/DockStore.h"
#include "dock/view/DockTileMetrics.h"
#include "foundation/DesktopWords.h"
#include "model/DockItemConfiguration.h"
#include "model/DockWidgetKind.h"
#include "onboarding/ui/WelcomeKit.h"
#include "settings/ui/SettingsKit.h"
#include "widgets/framework/DockColors.h"
#include "widgets/framework/DockWidgetFrame.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace morvick {

namespace {

QIcon showcaseIcon(const QImage& image)
{
    return image.isNull() ? WelcomeLook::symbol(QStringLiteral("app")) : QIcon(QPixmap::fromImage(image));
}

} // namespace

// --- Preview dock ---

WelcomePreviewDock::WelcomePreviewDock(DockStore& store, double iconSize, QWidget* parent)
    : QWidget(parent), m_store(store), m_iconSize(iconSize)
{
    setObjectName(QStringLiteral("welcomePreviewDock"));
    // A picture of a dock: nothing in it answers the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The size is fixed to sizeHint(), which follows the tile's width, so showApplication() has to
    // call updateGeometry() to have the layout ask again.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Takes over the new application and kind, keeping a picture of the old tile first when the change
// is to fade. A kind without an application is stored as given, but tileWidth() and face() then
// act as if there were no widget.
void WelcomePreviewDock::showApplication(const std::optional<DockApplication>& application,
                                         std::optional<DockWidgetKind> kind, bool animate)
{
    // Only the kind and the application's id count, so a new running state or icon is shown
    // without a fade.
    const bool changes = kind != m_kind || (application && m_application && application->id != m_application->id);
    if (animate && changes && m_application && isVisible()) {
        // grab() paints the widget as it stands, so it must run before m_application and m_kind
        // are replaced; later it would picture the new tile.
        m_leaving = grab();
        auto* fade = new QVariantAnimation(this);
        fade->setDuration(180);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_leavingOpacity = value.toDouble();
            update();
        });
        connect(fade, &QVariantAnimation::finished, this, [this] {
            m_leaving = QPixmap();
            update();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    // Live state is made from the kind and the store, so it is kept when just the application
    // changes. Going back to the plain icon leaves it null.
    if (kind != m_kind) {
        m_liveState.reset();
        if (kind) {
            m_liveState = DockWidgetLiveBodies::tileState(*kind, m_store);
            DockWidgetLiveBodies::appeared(*kind, m_store);
        }
    }
    m_application = application;
    m_kind = kind;
    QString value = kind ? title(*kind) : tr("App icon");
    setAccessibleName(application ? application->name : QString());
    setAccessibleDescription(value);
    updateGeometry();
    update();
}

// Widget widths count in icon sizes: with an icon size of 48, a kind of 2 units gives a tile 96
// wide, and the plain icon gives 48. The item's configuration takes part, so a store change can
// alter the width and has to reach updateGeometry(), not just a repaint.
double WelcomePreviewDock::tileWidth() const
{
    if (!m_kind || !m_application)
        return m_iconSize;
    return widthUnits(*m_kind, m_store.itemConfiguration(*m_application)) * m_iconSize;
}

QSize WelcomePreviewDock::sizeHint() const
{
    // The 28 and 20 are twice the tile's offsets of 14 and 10 in paintEvent(), so they must change
    // together. A tile 96 wide asks for 124.
    return {int(std::ceil(tileWidth())) + 28, int(std::ceil(m_iconSize + DockWidgetFrame::edgePadding)) + 20};
}

// Built anew at each call, so the theme, the time and the live data are those of the moment. The
// result is none while the plain icon shows, and paintEvent() picks its branch by that.
std::optional<DockWidgetView::Face> WelcomePreviewDock::face() const
{
    if (!m_kind || !m_application)
        return std::nullopt;
    const DockPreferences& preferences = m_store.preferences();
    const bool dark = WelcomeLook::isDark(this);
    DockWidgetView::Face face;
    face.kind = *m_kind;
    face.applicationName = m_application->name;
    face.bundleIdentifier = m_application->bundleIdentifier;
    face.icon = m_application->icon;
    face.iconSize = m_iconSize;
    face.displayScale = devicePixelRatioF();
    face.position = DockPosition::bottom;
    face.style = preferences.dockSurfaceStyle;
    face.dark = dark;
    face.accent = DockColors::accentColor(preferences, std::nullopt, dark);
    face.time = m_store.now();
    face.live = DockWidgetLiveBodies::make(*m_kind, m_store, *m_application, m_liveState);
    if (*m_kind == DockWidgetKind::systemSettings)
        face.settingsActions = m_store.itemConfiguration(*m_application).settingsActions;
    return face;
}

void WelcomePreviewDock::paintEvent(QPaintEvent*)
{
    if (!m_application)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const DockPreferences& preferences = m_store.preferences();
    const bool dark = WelcomeLook::isDark(this);
    QPainterPath surface;
    surface.addRoundedRect(QRectF(rect()), 26, 26);
    painter.fillPath(surface, DockColors::surfaceFill(dark, preferences.dockSurfaceStyle));
    const QRectF tile(14, 10, tileWidth(), m_iconSize + DockWidgetFrame::edgePadding);
    painter.save();
    // Keeps the widget from drawing beyond its tile. The clip must be lifted again before the
    // leaving picture, which covers the whole surface and may hold a wider tile.
    painter.setClipRect(tile);
    if (const std::optional<DockWidgetView::Face> widget = face()) {
        DockWidgetView::paint(painter, tile, *widget);
    } else {
        const QRectF icon(tile.left(), tile.top(), m_iconSize, m_iconSize);
        painter.drawImage(icon, m_application->icon);
    }
    painter.restore();
    // The old look, surface included, lies over the new one and grows fainter. Without the return
    // to opacity 1, the running dot below would be drawn faint too.
    if (!m_leaving.isNull() && m_leavingOpacity > 0) {
        painter.setOpacity(m_leavingOpacity);
        painter.drawPixmap(QPointF(0, 0), m_leaving);
        painter.setOpacity(1);
    }
    if (m_application->isRunning && preferences.showIndicators) {
        const double side = DockTileMetrics::runningDotSide(devicePixelRatioF());
        const double white = DockTileMetrics::runningDotWhite(dark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(float(white), float(white), float(white)));
        // Centred under one icon's width, not in the middle of a wide widget: with an icon size of
        // 48, a dot 4 across and a tile 96 wide, it starts 22 from the tile's left edge.
        painter.drawEllipse(QRectF(tile.left() + (std::min(tile.width(), m_iconSize) - side) / 2,
                                   tile.bottom() - side - 1, side, side));
    }
}

// --- Panel ---

WelcomeAppShowcase::WelcomeAppShowcase(DockStore& store, std::function<QList<WelcomePreviewApp>()> samples,
                                       double iconSize, std::function<bool()> motionAllowed, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_samples(std::move(samples))
    , m_iconSize(iconSize)
    , m_motionAllowed(std::move(motionAllowed))
{
    setObjectName(QStringLiteral("welcomeAppShowcase"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    m_heading = new QLabel(this);
    WelcomeLook::setFont(m_heading, 12, 600);
    column->addWidget(m_heading);

    m_row = new WelcomeCardFrame(18, 0.5, this);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(8, 8, 8, 8);
    m_rowLayout->setSpacing(10);
    column->addWidget(m_row);

    m_detail = new WelcomeCardFrame(18, 0.5, this);
    auto* detail = new QVBoxLayout(m_detail);
    detail->setContentsMargins(16, 16, 16, 16);
    detail->setSpacing(14);
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    m_detailTitle = new QLabel(m_detail);
    WelcomeLook::setFont(m_detailTitle, 14, 600);
    header->addWidget(m_detailTitle);
    header->addStretch(1);
    m_picker = new QComboBox(m_detail);
    m_picker->setObjectName(QStringLiteral("welcomeKindPicker"));
    header->addWidget(m_picker);
    m_toggle = new QPushButton(m_detail);
    m_toggle->setObjectName(QStringLiteral("welcomeWidgetToggle"));
    WelcomeLook::setFont(m_toggle, 11);
    header->addWidget(m_toggle);
    detail->addLayout(header);
    // The stretches on both sides keep the preview centred while its width changes with the kind.
    auto* stage = new QHBoxLayout;
    m_preview = new WelcomePreviewDock(m_store, m_iconSize, m_detail);
    stage->addStretch(1);
    stage->addWidget(m_preview);
    stage->addStretch(1);
    auto* stageBox = new QWidget(m_detail);
    stageBox->setMinimumHeight(112);
    stageBox->setLayout(stage);
    detail->addWidget(stageBox);
    column->addWidget(m_detail);

    // The activated signal is sent for a user's choice only, so refilling the picker in rebuild()
    // doesn't come back here as a new kind. The raw value travels as item data, as the text is
    // just for display.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        if (const std::optional<DockWidgetKind> kind = dockWidgetKindFromRawValue(m_picker->itemData(index).toString()))
            m_model.setKind(*kind);
    });
    connect(m_toggle, &QPushButton::clicked, this, [this] { m_model.toggleWidget(); });
    connect(&m_model, &Observable::changed, this, [this] { rebuild(); });
    // The preview follows the user's style, accent, indicators and item choices.
    connect(&m_store, &Observable::changed, this, [this] { updatePreview(); });
    // New live data needs no more than a repaint, since face() collects it while painting.
    DockWidgetLiveBodies::followSources(m_store, m_preview, [preview = m_preview] { preview->update(); });
    rebuild();
}

void WelcomeAppShowcase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        // Samples already put in through model() are kept and no search is made; appear() runs
        // either way.
        if (m_model.applications().isEmpty() && m_samples) {
            // Icons go in before setApplications(), because its notification runs rebuild(), which
            // reads them. A sample that can't be made into an application keeps the icon it came
            // with.
            QList<WelcomePreviewApp> found = m_samples();
            // Each icon is rendered once and reused by the row, the menu and the preview.
            for (WelcomePreviewApp& sample : found)
                if (const std::optional<DockApplication> made = previewApplication(sample))
                    sample.icon = made->icon;
            m_model.setApplications(std::move(found));
        }
        m_model.appear();
    }
}

void WelcomeAppShowcase::changeEvent(QEvent* event)
{
    // The panel's own texts are set in rebuild(), so running it again translates them.
    if (event->type() == QEvent::LanguageChange)
        rebuild();
    QWidget::changeEvent(event);
}

// Turns a sample into the application the preview draws, or none when the store can't make one. A
// success is cached under the sample's id, so a later url for the same id is not looked at; a
// failure isn't cached, so the next call tries again.
std::optional<DockApplication> WelcomeAppShowcase::previewApplication(const WelcomePreviewApp& sample)
{
    auto made = m_made.find(sample.id);
    if (made == m_made.end()) {
        QSet<QString> used;
        std::optional<DockApplication> application = m_store.makeApplication(sample.url, true, used);
        if (!application)
            return std::nullopt;
        made = m_made.insert(sample.id, *application);
    }
    // The changes go to a copy and leave the cached entry as the store made it. The id becomes the
    // bundle identifier, and that is what showApplication() compares.
    DockApplication application = *made;
    application.bundleIdentifier = sample.bundleIdentifier;
    application.id = sample.bundleIdentifier;
    application.name = sample.title;
    application.isPinned = true;
    // Read afresh each time: whether it runs now.
    application.isRunning = m_running && m_running(sample.bundleIdentifier);
    return application;
}

// Makes the row's tiles and menu anew from the model, then refills the card, whose widgets live as
// long as the panel.
void WelcomeAppShowcase::rebuild()
{
    m_heading->setText(tr("Pick an app"));
    for (QToolButton* tile : std::as_const(m_tiles))
        delete tile;
    m_tiles.clear();
    delete m_more;
    m_more = nullptr;
    while (QLayoutItem* item = m_rowLayout->takeAt(0))
        delete item;

    const std::optional<WelcomePreviewApp> selected = m_model.selectedApplication();
    // A choice from the menu shows in the card while no tile is highlighted.
    for (const WelcomePreviewApp& sample : m_model.featuredApplications()) {
        auto* tile = new QToolButton(m_row);
        tile->setObjectName(QStringLiteral("welcomeSample_") + sample.id);
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setAutoRaise(true);
        tile->setIcon(showcaseIcon(sample.icon));
        tile->setIconSize(QSize(38, 38));
        tile->setText(sample.title);
        tile->setToolTip(sample.title);
        tile->setAccessibleName(tr("Preview %1", "Welcome app preview").arg(sample.title));
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tile->setFixedHeight(70);
        const bool chosen = selected && selected->id == sample.id;
        tile->setCheckable(true);
        tile->setChecked(chosen);
        WelcomeLook::setFont(tile, 11, chosen ? 600 : 400);
        if (chosen) {
            QColor fill = WelcomeLook::gold();
            // HexArgb carries the alpha into the style sheet: 0.13 of 255 is 33, so the colour
            // begins with #21.
            fill.setAlphaF(0.13f);
            tile->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; border-radius: 12px; }")
                                    .arg(fill.name(QColor::HexArgb)));
        } else {
            tile->setStyleSheet(QStringLiteral("QToolButton { background: transparent; border: none; }"));
        }
        // Copied for the lambda, as `sample` refers to a list that lives only until the loop ends.
        const QString id = sample.id;
        connect(tile, &QToolButton::clicked, this, [this, id] {
            m_model.selectApplication(id, isOptionGesture(QApplication::keyboardModifiers()));
        });
        m_rowLayout->addWidget(tile);
        m_tiles.append(tile);
    }
    const QList<WelcomePreviewApp> more = m_model.moreApplications();
    if (!more.isEmpty()) {
        m_more = new QToolButton(m_row);
        m_more->setObjectName(QStringLiteral("welcomeMoreApps"));
        m_more->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        m_more->setAutoRaise(true);
        m_more->setPopupMode(QToolButton::InstantPopup);
        m_more->setIcon(WelcomeLook::symbol(QStringLiteral("ellipsis")));
        m_more->setIconSize(QSize(24, 24));
        m_more->setText(tr("More apps"));
        m_more->setFixedSize(78, 70);
        m_more->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
        WelcomeLook::setFont(m_more, 11, 500);
        // The button is the menu's parent, so deleting m_more takes the menu along; setMenu()
        // doesn't take ownership.
        auto* menu = new QMenu(m_more);
        for (const WelcomePreviewApp& sample : more) {
            QAction* action = menu->addAction(showcaseIcon(sample.icon), sample.title);
            action->setObjectName(QStringLiteral("welcomeMore_") + sample.id);
            const QString id = sample.id;
            connect(action, &QAction::triggered, this, [this, id] {
                m_model.selectApplication(id, isOptionGesture(QApplication::keyboardModifiers()));
            });
        }
        m_more->setMenu(menu);
        m_rowLayout->addWidget(m_more);
    }

    m_detail->setVisible(selected.has_value());
    if (selected) {
        m_detailTitle->setText(selected->title);
        const QList<DockWidgetKind> offered = WelcomeShowcase::kinds(*selected);
        const std::optional<DockWidgetKind> kind = m_model.kind();
        m_picker->clear();
        for (DockWidgetKind option : offered)
            m_picker->addItem(title(option), rawValue(option));
        m_picker->setAccessibleName(tr("Widget Type"));
        if (kind)
            m_picker->setCurrentIndex(m_picker->findData(rawValue(*kind)));
        // The picker needs a real choice and a shown widget: with three kinds it is there while
        // one of them shows and gone on the plain icon. The switch needs one kind, so a sample
        // with a single kind has the switch but no picker.
        m_picker->setVisible(offered.size() >= 2 && kind.has_value());
        m_toggle->setVisible(!offered.isEmpty());
        m_toggle->setText(kind ? tr("Show app icon") : tr("Show widget"));
    }
    updatePreview();
}

// Reads the selection, the running state and the motion setting afresh, so it serves model
// changes, store changes and runningChanged() alike. When no application can be made, the kind is
// dropped too and the preview paints nothing. Without a motionAllowed function, changes don't
// animate.
void WelcomeAppShowcase::updatePreview()
{
    const std::optional<WelcomePreviewApp> selected = m_model.selectedApplication();
    std::optional<DockApplication> application;
    if (selected)
        application = previewApplication(*selected);
    m_preview->showApplication(application, application ? m_model.kind() : std::nullopt,
                               m_motionAllowed && m_motionAllowed());
}

} // namespace morvick
