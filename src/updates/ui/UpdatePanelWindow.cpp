/*
 * Builds the update window and keeps it in step with a MorvickUpdateModel. The widget creates its
 * children once in the constructor; render then copies the model's texts, phase and progress into
 * them, and runs again on the model's changed signal and on a language or palette change. Buttons
 * and keys call actions on the model and leave the widgets alone, so what the user sees follows
 * from the model's state. A thin wrapper owns the widget and offers it as an UpdatePanel, which
 * makeUpdatePanelWindow hands out. The model and the images are held by reference and must outlive
 * the window.
 */
#include "updates/ui/UpdatePanelWindow.h"

#include "platform/Images.h"
#include "settings/ui/SettingsKit.h"
#include "updates/ui/ReleaseNotesView.h"
#include "updates/ui/UpdateMotion.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace morvick {

// Named outside an anonymous namespace so its translation context is stable.
class UpdatePanelWidget final : public QWidget {
    Q_OBJECT
public:
    // Creates every child first and calls render last, because render dereferences all of them.
    // Texts, colours and visibility that depend on the phase are left to render.
    UpdatePanelWidget(MorvickUpdateModel& model, const Images& images, QImage brandMark)
        : QWidget(nullptr, Qt::Window)
        , m_model(model)
        , m_images(images)
    {
        setObjectName(QStringLiteral("MorvickUpdatePanel"));
        setFixedWidth(580);
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);

        // Header: the mark, the phase's headline, the versions and the detail.
        m_headerBox = new QWidget(this);
        auto* header = new QVBoxLayout(m_headerBox);
        header->setContentsMargins(30, 30, 30, 20);
        header->setSpacing(12);
        m_mark = new QLabel(this);
        m_mark->setAlignment(Qt::AlignCenter);
        // With the header's top margin of 30, a height of 96 puts the middle of the mark at y = 30
        // + 48 = 78. paintEvent centres the halo on that same point, so the margin, this height
        // and the halo have to change together.
        m_mark->setFixedHeight(96);
        if (!brandMark.isNull())
            m_mark->setPixmap(QPixmap::fromImage(brandMark));
        header->addWidget(m_mark);
        m_headline = new QLabel(this);
        m_headline->setObjectName(QStringLiteral("UpdateHeadline"));
        m_headline->setAlignment(Qt::AlignCenter);
        m_headline->setWordWrap(true);
        QFont headlineFont = m_headline->font();
        headlineFont.setPointSizeF(15);
        headlineFont.setWeight(QFont::DemiBold);
        m_headline->setFont(headlineFont);
        header->addWidget(m_headline);
        // The versions: the running one, an arrow and the offered one.
        m_pill = new QFrame(this);
        m_pill->setObjectName(QStringLiteral("UpdateVersionPill"));
        m_pill->setFixedHeight(26);
        auto* pillRow = new QHBoxLayout(m_pill);
        pillRow->setContentsMargins(12, 0, 12, 0);
        pillRow->setSpacing(7);
        m_currentVersion = new QLabel(m_pill);
        m_currentVersion->setObjectName(QStringLiteral("UpdateCurrentVersion"));
        m_versionArrow = new QLabel(m_pill);
        m_versionArrow->setObjectName(QStringLiteral("UpdateVersionArrow"));
        m_latestVersion = new QLabel(m_pill);
        m_latestVersion->setObjectName(QStringLiteral("UpdateLatestVersion"));
        for (QLabel* part : {m_currentVersion, m_latestVersion}) {
            QFont font = part->font();
            font.setPointSizeF(9);
            font.setWeight(QFont::DemiBold);
            part->setFont(font);
        }
        pillRow->addWidget(m_currentVersion);
        pillRow->addWidget(m_versionArrow);
        pillRow->addWidget(m_latestVersion);
        header->addWidget(m_pill, 0, Qt::AlignHCenter);
        m_detailLine = new QLabel(this);
        m_detailLine->setAlignment(Qt::AlignCenter);
        m_detailLine->setWordWrap(true);
        header->addWidget(m_detailLine);
        stack->addWidget(m_headerBox);

        // Middle: the release notes, or a status card.
        m_notes = new ReleaseNotesView(images, [this](const QUrl& url) {
            // Checked on each click, so a model without a handler ignores links, and a handler set
            // after the window was made still works.
            if (m_model.openURL)
                m_model.openURL(url);
        });
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("UpdateReleaseNotes"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The notes take the width of the viewport, so their text wraps to it and scrolls only
        // vertically.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A fixed height makes long notes scroll; otherwise they would add to the height that
        // render gives the window.
        m_scroll->setFixedHeight(340);
        // setWidget makes the scroll area the owner of the notes view, which is created without a
        // parent.
        m_scroll->setWidget(m_notes);
        // Neither the viewport nor the notes fill their background, so the canvas and glow drawn
        // by paintEvent show through.
        m_scroll->viewport()->setAutoFillBackground(false);
        m_notes->setAutoFillBackground(false);
        stack->addWidget(m_scroll);

        m_statusBox = new QWidget(this);
        auto* statusOuter = new QVBoxLayout(m_statusBox);
        statusOuter->setContentsMargins(30, 0, 30, 16);
        m_statusCard = new QFrame(m_statusBox);
        m_statusCard->setObjectName(QStringLiteral("UpdateStatusCard"));
        auto* statusRow = new QHBoxLayout(m_statusCard);
        statusRow->setContentsMargins(14, 14, 14, 14);
        statusRow->setSpacing(12);
        m_statusIcon = new QLabel(m_statusCard);
        m_statusIcon->setFixedSize(28, 28);
        m_statusIcon->setAlignment(Qt::AlignCenter);
        statusRow->addWidget(m_statusIcon, 0, Qt::AlignTop);
        auto* statusText = new QVBoxLayout;
        statusText->setContentsMargins(0, 5, 0, 0);
        statusText->setSpacing(8);
        m_statusDetail = new QLabel(m_statusCard);
        m_statusDetail->setWordWrap(true);
        // Markup characters in the detail appear as written instead of being interpreted as rich
        // text.
        m_statusDetail->setTextFormat(Qt::PlainText);
        m_statusDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        statusText->addWidget(m_statusDetail);
        m_checkingBar = new QProgressBar(m_statusCard);
        // An empty range turns a QProgressBar into a busy indicator, which suits a check that has
        // no measurable progress.
        m_checkingBar->setRange(0, 0);
        m_checkingBar->setTextVisible(false);
        m_checkingBar->setFixedHeight(6);
        statusText->addWidget(m_checkingBar);
        statusRow->addLayout(statusText, 1);
        statusOuter->addWidget(m_statusCard);
        stack->addWidget(m_statusBox);

        // Footer: the secondary button, and the primary button or the progress.
        m_footerBox = new QWidget(this);
        auto* footer = new QHBoxLayout(m_footerBox);
        footer->setContentsMargins(30, 4, 30, 24);
        footer->setSpacing(10);
        m_secondary = new QPushButton(this);
        m_secondary->setObjectName(QStringLiteral("UpdateSecondaryButton"));
        m_secondary->setMinimumHeight(32);
        connect(m_secondary, &QPushButton::clicked, this, [this] { m_model.runSecondaryAction(); });
        footer->addWidget(m_secondary);
        // The stretch keeps the secondary button at the left and pushes the progress bar and the
        // primary button to the right. Those two take turns in the same place: render shows the
        // bar only while busy and the primary button only while not.
        footer->addStretch(1);
        m_capsule = new QProgressBar(this);
        m_capsule->setObjectName(QStringLiteral("UpdateProgress"));
        // The radius of 12 in the style sheet is half of this height of 24, which gives the bar
        // round ends.
        m_capsule->setFixedSize(200, 24);
        m_capsule->setStyleSheet(QStringLiteral("#UpdateProgress { border-radius: 12px; text-align: center; }"
                                                "#UpdateProgress::chunk { background: %1; border-radius: 12px; }")
                                     .arg(settingsBrandColor().name()));
        footer->addWidget(m_capsule);
        m_primary = new QPushButton(this);
        m_primary->setObjectName(QStringLiteral("UpdatePrimaryButton"));
        m_primary->setMinimumHeight(32);
        m_primary->setDefault(true);
        m_primary->setAutoDefault(true);
        makeProminent(m_primary);
        connect(m_primary, &QPushButton::clicked, this, [this] { m_model.runPrimaryAction(); });
        footer->addWidget(m_primary);
        stack->addWidget(m_footerBox);

        // Each change of the model repaints the whole panel through render; the direct call after
        // it fills the window for the first time.
        connect(&m_model, &MorvickUpdateModel::changed, this, &UpdatePanelWidget::render);
        render();
    }

    // Called when the user asks to close the window. UpdatePanelWindow sets it; while it is empty,
    // a close request has no effect.
    std::function<void()> closeRequested;

    void setReduceMotion(std::function<bool()> reduceMotion) { m_notes->setReduceMotion(std::move(reduceMotion)); }

    // The first appearance lets the release notes come in, unless motion is off.
    void appear(bool reduceMotion)
    {
        // Returning here leaves every part at its final place, with no entrance played.
        if (reduceMotion)
            return;
        // The header, the status card and the footer rise into place one after another.
        UpdateMotion::comeIn(m_headerBox, UpdateMotion::entranceOffset, 0);
        UpdateMotion::comeIn(m_statusBox, UpdateMotion::entranceOffset, 50);
        UpdateMotion::comeIn(m_footerBox, UpdateMotion::entranceOffset, 100);
        if (showsReleaseNotes())
            m_notes->playEntrance();
    }

    // Decides between the release notes and the status card. render and appear both ask here, so
    // the entrance is played for the notes only when they are what the panel shows. Empty notes
    // fall back to the status card even in the five phases listed.
    bool showsReleaseNotes() const
    {
        using Phase = MorvickUpdateModel::Phase;
        const Phase phase = m_model.phase();
        return (phase == Phase::Available || phase == Phase::Downloading || phase == Phase::Extracting
                || phase == Phase::Ready || phase == Phase::Installing)
               && !m_model.releaseNotes().isEmpty();
    }
    // Tells render whether the footer holds the progress bar or the primary button. Installing
    // counts as busy only while the model offers no primary title.
    bool isBusy() const
    {
        using Phase = MorvickUpdateModel::Phase;
        const Phase phase = m_model.phase();
        // A restart that failed puts its retry button where the progress was.
        if (phase == Phase::Installing && !m_model.primaryTitle().isEmpty())
            return false;
        return phase == Phase::Downloading || phase == Phase::Extracting || phase == Phase::Installing;
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        // The panel never closes itself; the phase's close action decides.
        event->ignore();
        // Ignoring the event keeps the window on screen while the request travels on to the
        // panel's own closeRequested; orderOut is what hides it.
        if (closeRequested)
            closeRequested();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        // Escape does what the secondary button would do, and falls back to the model's close
        // action in phases that show no such button.
        if (event->key() == Qt::Key_Escape) {
            if (m_secondary->isVisible())
                m_model.runSecondaryAction();
            else
                m_model.runCloseAction();
            return;
        }
        // Return and Enter get here when the focused child has not taken them. The window is a
        // plain QWidget and not a QDialog, so Qt does not press the default button by itself.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_primary->isVisible()) {
            m_model.runPrimaryAction();
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void changeEvent(QEvent* event) override
    {
        // The colours are baked into style sheets, label palettes and tinted pixmaps, and the
        // texts are copied into labels, so neither follows a new palette or language until render
        // runs again.
        if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange)
            render();
        QWidget::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        // A widget paints before its children, so everything drawn here lies behind the labels,
        // cards and buttons.
        QPainter painter(this);
        const SettingsPalette colors = SettingsPalette::of(this);
        painter.fillRect(rect(), colors.canvas);
        QLinearGradient glow(0, 0, 0, 220);
        QColor gold = settingsBrandColor();
        gold.setAlphaF(0.07f);
        glow.setColorAt(0, gold);
        gold.setAlphaF(0);
        // The tint has faded out at half of the 220 height, so y = 110 and below shows the plain
        // canvas colour.
        glow.setColorAt(0.5, gold);
        painter.fillRect(QRect(0, 0, width(), 220), glow);
        // The mark's glow.
        const QPoint centre(width() / 2, 30 + 48);
        QRadialGradient halo(centre, 90);
        QColor warm = settingsBrandColor();
        warm.setAlphaF(0.3f);
        // The halo keeps its full strength within 6 of the centre, then fades to nothing at the
        // radius of 90.
        halo.setColorAt(6.0 / 90.0, warm);
        warm.setAlphaF(0);
        halo.setColorAt(1, warm);
        painter.setPen(Qt::NoPen);
        painter.setBrush(halo);
        painter.drawEllipse(centre, 90, 90);
    }

private:
    // Brings every child in line with the model's current state. It keeps nothing from the
    // previous run, so it can be called at any time after construction. Visibility is settled
    // before the height, which is measured at the end.
    void render()
    {
        using Phase = MorvickUpdateModel::Phase;
        setWindowTitle(tr("Morvick Updates"));
        const SettingsPalette colors = SettingsPalette::of(this);
        const QColor text = palette().color(QPalette::WindowText);
        QColor secondary = text;
        secondary.setAlphaF(0.62f);
        // Shared by the version pill and the status card. The two-string arg call fills %1 and %2
        // together, then the numeric one fills %3 with the radius: 13 for the pill, half its
        // height of 26, and 16 for the card.
        const QString cardStyle = QStringLiteral("background: %1; border: 1px solid %2; border-radius: %3px;");

        m_headline->setText(m_model.title());
        // In the Ready phase, or when the current version is unknown, the pill drops that version
        // and the arrow and shows the offered version alone. Without an offered version the whole
        // pill is hidden.
        const bool withCurrent = !m_model.currentVersion().isEmpty() && m_model.phase() != Phase::Ready;
        m_pill->setVisible(!m_model.latestVersion().isEmpty());
        m_currentVersion->setVisible(withCurrent);
        m_versionArrow->setVisible(withCurrent);
        m_currentVersion->setText(m_model.currentVersion());
        m_latestVersion->setText(m_model.latestVersion());
        QColor tertiary = text;
        tertiary.setAlphaF(0.4f);
        QPalette currentPalette = m_currentVersion->palette();
        currentPalette.setColor(QPalette::WindowText, secondary);
        m_currentVersion->setPalette(currentPalette);
        {
            // The symbol is drawn in device pixels and then marked with the scale, so it stays
            // sharp at its logical size: at a scale of 2 it is 16 pixels wide and still takes up
            // 8.
            const double scale = devicePixelRatioF();
            QImage arrow = m_images.symbol(QStringLiteral("arrow.right"), QSize(int(8 * scale), int(8 * scale)),
                                           tertiary);
            arrow.setDevicePixelRatio(scale);
            m_versionArrow->setPixmap(QPixmap::fromImage(arrow));
        }
        m_pill->setStyleSheet(QStringLiteral("#UpdateVersionPill { %1 }")
                                  .arg(cardStyle.arg(colors.card.name(QColor::HexArgb),
                                                     colors.cardBorder.name(QColor::HexArgb))
                                           .arg(13)));

        const bool notes = showsReleaseNotes();
        // The detail has two possible homes: this line in the header while the notes are shown,
        // and the status card otherwise. Both labels get the text, but their visibility conditions
        // exclude each other.
        m_detailLine->setVisible(notes && !m_model.detail().isEmpty());
        m_detailLine->setText(m_model.detail());
        m_scroll->setVisible(notes);
        if (notes)
            m_notes->show(m_model.releaseNotes(), m_model.notesURL());

        // Checking shows the card even without a detail, because the busy bar lives in it. In
        // other phases with neither notes nor detail, the middle of the panel stays empty.
        const bool status = !notes && (!m_model.detail().isEmpty() || m_model.phase() == Phase::Checking);
        m_statusBox->setVisible(status);
        m_statusCard->setStyleSheet(QStringLiteral("#UpdateStatusCard { %1 }")
                                        .arg(cardStyle.arg(colors.card.name(QColor::HexArgb),
                                                           colors.cardBorder.name(QColor::HexArgb))
                                                 .arg(16)));
        // One colour serves both the symbol and, at 14 per cent opacity, the tile behind it, so a
        // failure turns both orange.
        const QColor tile = m_model.phase() == Phase::Failure ? QColor(255, 149, 0) : settingsBrandColor();
        QColor tileFill = tile;
        tileFill.setAlphaF(0.14f);
        m_statusIcon->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 8px;").arg(tileFill.name(QColor::HexArgb)));
        const QString symbol = m_model.phase() == Phase::Ready      ? QStringLiteral("arrow.clockwise.circle.fill")
                               : m_model.phase() == Phase::Result   ? QStringLiteral("checkmark.seal.fill")
                               : m_model.phase() == Phase::Failure ? QStringLiteral("exclamationmark.triangle.fill")
                                                                    : QStringLiteral("arrow.down.circle.fill");
        const double scale = devicePixelRatioF();
        QImage icon = m_images.symbol(symbol, QSize(int(16 * scale), int(16 * scale)), tile);
        icon.setDevicePixelRatio(scale);
        m_statusIcon->setPixmap(QPixmap::fromImage(icon));
        m_statusDetail->setVisible(!m_model.detail().isEmpty());
        m_statusDetail->setText(m_model.detail());
        QPalette detailPalette = m_statusDetail->palette();
        detailPalette.setColor(QPalette::WindowText, secondary);
        m_statusDetail->setPalette(detailPalette);
        // The detail line takes over the status label's palette, so the detail has the same dimmed
        // colour in either place.
        m_detailLine->setPalette(detailPalette);
        m_checkingBar->setVisible(m_model.phase() == Phase::Checking);
        m_checkingBar->setAccessibleName(m_model.title());

        m_secondary->setVisible(!m_model.secondaryTitle().isEmpty());
        m_secondary->setText(m_model.secondaryTitle());
        const bool busy = isBusy();
        m_capsule->setVisible(busy);
        // Progress is a fraction of 1. The bar counts in thousandths to move smoothly while the
        // text is rounded to whole per cents: 0.4567 sets the bar to 456 and the text to 46.
        if (const std::optional<double> progress = m_model.progress(); busy && progress) {
            m_capsule->setRange(0, 1000);
            m_capsule->setValue(int(*progress * 1000));
            m_capsule->setTextVisible(true);
            // The language's own way of writing a percentage, around the locale's digits.
            m_capsule->setFormat(tr("%1%", "Update download progress in per cent")
                                     .arg(QLocale().toString(qRound(*progress * 100))));
        } else {
            // Busy without a known progress shows a moving bar with no number. This branch also
            // resets the hidden bar when the panel is not busy, so no old value lingers.
            m_capsule->setRange(0, 0);
            m_capsule->setTextVisible(false);
        }
        m_primary->setVisible(!busy && !m_model.primaryTitle().isEmpty());
        m_primary->setText(m_model.primaryTitle());
        // isVisible is true only once the window itself is on screen, so the render in the
        // constructor does not set the focus.
        if (m_primary->isVisible())
            m_primary->setFocus();
        // Always 580 wide; as tall as what the phase shows.
        layout()->activate();
        // activate makes the layout take in the visibility changes above before it is measured.
        // Wrapped labels make the height depend on the width, hence the question for 580; the
        // plain size hint serves a layout without such items.
        setFixedHeight(layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(580) : sizeHint().height());
    }

    MorvickUpdateModel& m_model;
    const Images& m_images;
    // These pointers do not own anything: the children belong to Qt's parent tree and go away with
    // the window.
    QLabel* m_mark = nullptr;
    QLabel* m_headline = nullptr;
    QWidget* m_headerBox = nullptr;
    QWidget* m_footerBox = nullptr;
    QFrame* m_pill = nullptr;
    QLabel* m_currentVersion = nullptr;
    QLabel* m_versionArrow = nullptr;
    QLabel* m_latestVersion = nullptr;
    QLabel* m_detailLine = nullptr;
    QScrollArea* m_scroll = nullptr;
    ReleaseNotesView* m_notes = nullptr;
    QWidget* m_statusBox = nullptr;
    QFrame* m_statusCard = nullptr;
    QLabel* m_statusIcon = nullptr;
    QLabel* m_statusDetail = nullptr;
    QProgressBar* m_checkingBar = nullptr;
    QPushButton* m_secondary = nullptr;
    QProgressBar* m_capsule = nullptr;
    QPushButton* m_primary = nullptr;
};

namespace {

// Adapts the widget to the UpdatePanel interface. It owns the widget, which has no Qt parent, and
// remembers whether the entrance has been played.
class UpdatePanelWindow final : public UpdatePanel {
public:
    UpdatePanelWindow(MorvickUpdateModel& model, const Images& images, QImage brandMark,
                      std::function<bool()> reduceMotion)
        : m_widget(std::make_unique<UpdatePanelWidget>(model, images, std::move(brandMark)))
        , m_reduceMotion(std::move(reduceMotion))
    {
        // An absent callback means no motion, so the notes view gets a wrapper that answers true
        // in that case. The wrapper holds its own copy of the callback.
        m_widget->setReduceMotion([reduce = m_reduceMotion] { return !reduce || reduce(); });
        // closeRequested is read when the request comes, so it can be set or replaced after
        // construction.
        m_widget->closeRequested = [this] {
            if (closeRequested)
                closeRequested();
        };
        // The size has to be settled first, because the centring below subtracts the middle of the
        // widget's own rectangle.
        m_widget->adjustSize();
        // Centred once, when made; later shows leave it where the user put it.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            m_widget->move(screen->availableGeometry().center() - m_widget->rect().center());
    }

    void present(bool activate) override
    {
        // exchange returns the old flag while setting it, so appear runs on the first call alone.
        // The motion preference for the entrance is asked at that moment, before the window is
        // shown.
        if (!std::exchange(m_presented, true))
            m_widget->appear(!m_reduceMotion || m_reduceMotion());
        m_widget->show();
        m_widget->raise();
        if (activate)
            m_widget->activateWindow();
    }
    // Hiding keeps the widget, its position and its connection to the model, so it goes on
    // following changes and can be presented again.
    void orderOut() override { m_widget->hide(); }
    bool isVisible() const override { return m_widget->isVisible(); }

private:
    std::unique_ptr<UpdatePanelWidget> m_widget;
    std::function<bool()> m_reduceMotion;
    bool m_presented = false;
};

} // namespace

// The returned panel keeps references to model and images, so both must outlive it. The mark and
// the callback are moved in.
std::unique_ptr<UpdatePanel> makeUpdatePanelWindow(MorvickUpdateModel& model, const Images& images, QImage brandMark,
                                                   std::function<bool()> reduceMotion)
{
    return std::make_unique<UpdatePanelWindow>(model, images, std::move(brandMark), std::move(reduceMotion));
}

} // namespace morvick

#include "UpdatePanelWindow.moc"
