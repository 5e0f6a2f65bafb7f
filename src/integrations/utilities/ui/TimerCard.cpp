/*
 * Builds the focus timer's card and keeps its widgets in step with the store. The constructor lays
 * out the widgets and wires them. Clicks and edits go to the store, and the store's change signal
 * comes back through update(), which refills the title, buttons, dots, settings and shortcut
 * picker. A one-second tick runs only updateClock(), because the time left moves without a change
 * in the store. The card keeps no copy of the timer or preferences, so each refresh reads both
 * from the store, which must outlive the card.
 */
#include "integrations/utilities/ui/TimerCard.h"

#include "dock/model/DockStore.h"
#include "integrations/utilities/ShortcutsAppService.h"
#include "integrations/utilities/ui/TimerTile.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/ui/DockCardAnchor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace morvick {
namespace {

// Keeps the alpha channel (#AARRGGBB) in the style sheet text, so translucent colours such as the
// unlit dots' wash stay translucent.
QString timerCardColour(const QColor& c) { return c.name(QColor::HexArgb); }

// A stepper whose label carries its number where the translation puts "%1".
QSpinBox* stepper(const QString& label, int minimum, int maximum, int step, QWidget* parent)
{
    // With "Focus: %1 min" the prefix becomes "Focus: " and the suffix " min", while the
    // accessible name drops the marker and reads "Focus: min". A translation without the marker
    // becomes the prefix whole, so the number follows it.
    auto* box = new QSpinBox(parent);
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    const qsizetype at = label.indexOf(QLatin1String("%1"));
    box->setPrefix(at >= 0 ? label.left(at) : label);
    box->setSuffix(at >= 0 ? label.mid(at + 2) : QString());
    box->setAccessibleName(QString(label).replace(QLatin1String("%1"), QString()).simplified());
    return box;
}

// The card's clock: digits of one width, so the time keeps its place as it
// counts down.
class TimerClockLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // Called with every clock refresh, so an unchanged colour returns early and asks for no
    // repaint.
    void setColour(const QColor& colour)
    {
        if (colour == m_colour)
            return;
        m_colour = colour;
        update();
    }
    QSize sizeHint() const override
    {
        // The evenly spaced digits can be wider than the label's own text. The wider of the two
        // wins, rounded up so that a fraction of a pixel is not cut off.
        const QSize natural = QLabel::sizeHint();
        return {std::max(natural.width(), int(std::ceil(DockTabularDigits::width(font(), text())))), natural.height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Replaces QLabel's painting altogether: the label's own alignment and text colour have no
    // effect here, and m_colour must be set before the first paint. The constructor's call to
    // update() sees to that.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(m_colour);
        DockTabularDigits::draw(painter, QRectF(contentsRect()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }

private:
    QColor m_colour;
};

} // namespace

const QList<int>& TimerCard::defaultPresets()
{
    static const QList<int> presets = {1, 5, 10, 15, 30, 60};
    return presets;
}

// Rounds up to whole seconds, so the clock reads 0:00 only once nothing is left: 59.2 gives 1:00,
// and 3600 gives 1:00:00. Negative, infinite and NaN input gives 0:00, and the cap at 1e12 keeps
// the conversion to an integer in range.
QString TimerCard::clockText(double seconds)
{
    const double up = std::isfinite(seconds) && seconds > 0 ? std::ceil(std::min(seconds, 1e12)) : 0;
    const qint64 s = qint64(up);
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
}

// Whole hours are named in hours, so 30 gives "30 min" and 60 gives "1 h".
QString TimerCard::presetTitle(int minutes)
{
    if (minutes < 60)
        return tr("%1 min").arg(minutes);
    return tr("%1 h").arg(minutes / 60);
}

// The dots count in rounds of four. After 3 phases dots 0 to 2 are lit, and after 5 only dot 0. A
// multiple of four has remainder 0 and would light none, so during the long break that follows the
// fourth phase the full row stays lit, and it goes dark when that break is over.
bool TimerCard::focusDotLit(int index, qint64 completed, bool inLongBreak)
{
    if (index < completed % 4)
        return true;
    return completed >= 1 && completed % 4 == 0 && inLongBreak;
}

// Order matters here: update() reads nearly all the widgets, so it runs only after they exist. The
// shortcut listing is asked for through the event loop, after construction has finished.
TimerCard::TimerCard(DockStore& store, QList<int> presets, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("timerCard"));
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout;
    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    m_title = new QLabel(this);
    QFont headline = m_title->font();
    headline.setPointSizeF(13 * 0.75);
    headline.setWeight(QFont::DemiBold);
    m_title->setFont(headline);
    heading->addWidget(m_title);
    m_clock = new TimerClockLabel(this);
    m_clock->setObjectName(QStringLiteral("clock"));
    QFont clockFont = m_clock->font();
    clockFont.setPointSizeF(34 * 0.75);
    clockFont.setWeight(QFont::Light);
    m_clock->setFont(clockFont);
    heading->addWidget(m_clock);
    header->addLayout(heading);
    header->setAlignment(heading, Qt::AlignTop);
    header->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_main = new QPushButton(this);
    m_main->setObjectName(QStringLiteral("mainButton"));
    m_main->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                                         "padding: 4px 12px; }")
                              .arg(timerCardColour(environment.accent)));
    connect(m_main, &QPushButton::clicked, this, [this] { TimerTile::togglePlayback(m_store); });
    buttons->addWidget(m_main);
    m_reset = new QPushButton(tr("Reset"), this);
    m_reset->setObjectName(QStringLiteral("resetButton"));
    connect(m_reset, &QPushButton::clicked, this, [this] { m_store.resetTimer(); });
    buttons->addWidget(m_reset);
    // The buttons' labels stand on the title's baseline.
    const QFontMetrics titleMetrics(headline);
    const QFontMetrics buttonMetrics(m_main->font());
    // Finds how far the button text's baseline lies below the button's top, taking the text as
    // centred. A 24 high button with a 14 high font of ascent 11 gives 5 + 11 = 16. With a title
    // ascent of 12, lower is -4, so the heading moves down by 4 and the buttons stay.
    const int buttonBaseline = (m_main->sizeHint().height() - buttonMetrics.height()) / 2 + buttonMetrics.ascent();
    const int lower = titleMetrics.ascent() - buttonBaseline; // how far the buttons go down; below zero: the title
    buttons->setContentsMargins(0, std::max(0, lower), 0, 0);
    heading->setContentsMargins(0, std::max(0, -lower), 0, 0);
    header->addLayout(buttons);
    header->setAlignment(buttons, Qt::AlignTop);
    layout->addLayout(header);

    auto* presetSection = new QVBoxLayout;
    presetSection->setSpacing(6);
    auto* presetHeading = new QLabel(tr("Timer"), this);
    QFont subheadline = presetHeading->font();
    subheadline.setPointSizeF(11 * 0.75);
    subheadline.setWeight(QFont::DemiBold);
    presetHeading->setFont(subheadline);
    presetHeading->setStyleSheet(QStringLiteral("color: %1;").arg(timerCardColour(environment.secondary())));
    presetSection->addWidget(presetHeading);
    auto* presetRow = new QHBoxLayout;
    presetRow->setSpacing(6);
    for (const int minutes : presets) {
        auto* button = new QPushButton(presetTitle(minutes), this);
        // The minutes are captured by value, since the loop variable is gone when the click comes.
        // The store takes seconds, so 5 becomes 300.
        connect(button, &QPushButton::clicked, this, [this, minutes] {
            (void)m_store.startTimer(TimerState::Phase::custom, m_store.now(), minutes * 60.0);
        });
        presetRow->addWidget(button);
        m_presets.append(button);
    }
    presetRow->addStretch(1);
    presetSection->addLayout(presetRow);
    layout->addLayout(presetSection);

    auto* settings = new QVBoxLayout;
    settings->setSpacing(8);
    auto* pomodoro = new QHBoxLayout;
    auto* pomodoroHeading = new QLabel(tr("Pomodoro"), this);
    pomodoroHeading->setFont(subheadline);
    pomodoroHeading->setStyleSheet(presetHeading->styleSheet());
    pomodoro->addWidget(pomodoroHeading);
    pomodoro->addStretch(1);
    auto* dots = new QWidget(this);
    dots->setObjectName(QStringLiteral("focusDots"));
    auto* dotsRow = new QHBoxLayout(dots);
    dotsRow->setContentsMargins(0, 0, 0, 0);
    dotsRow->setSpacing(4);
    // Four dots match the rounds of four in focusDotLit(), and update() relies on the list not
    // being empty.
    for (int index = 0; index < 4; ++index) {
        auto* dot = new QWidget(dots);
        dot->setFixedSize(7, 7);
        // Asks for a styled background, as a dot is nothing but the background colour that
        // update() gives it.
        dot->setAttribute(Qt::WA_StyledBackground);
        dotsRow->addWidget(dot);
        m_dots.append(dot);
    }
    m_dotsLabel = new QLabel(dots);
    m_dotsLabel->hide();
    pomodoro->addWidget(dots);
    settings->addLayout(pomodoro);
    // Setting the range lifts a box from 0 to its minimum. This happens before the signals below
    // are connected, so building the card writes no preferences.
    m_focus = stepper(tr("Focus: %1 min"), 5, 120, 5, this);
    m_shortBreak = stepper(tr("Short break: %1 min"), 1, 30, 1, this);
    m_longBreak = stepper(tr("Long break: %1 min"), 5, 60, 5, this);
    for (QSpinBox* box : {m_focus, m_shortBreak, m_longBreak})
        settings->addWidget(box);
    connect(m_focus, &QSpinBox::valueChanged, this,
            [this](int value) { editPreferences([value](DockPreferences& p) { p.pomodoroFocusMinutes = value; }); });
    connect(m_shortBreak, &QSpinBox::valueChanged, this, [this](int value) {
        editPreferences([value](DockPreferences& p) { p.pomodoroShortBreakMinutes = value; });
    });
    connect(m_longBreak, &QSpinBox::valueChanged, this, [this](int value) {
        editPreferences([value](DockPreferences& p) { p.pomodoroLongBreakMinutes = value; });
    });
    m_sound = new QCheckBox(tr("Play a sound when it ends"), this);
    connect(m_sound, &QCheckBox::toggled, this,
            [this](bool on) { editPreferences([on](DockPreferences& p) { p.timerSound = on; }); });
    settings->addWidget(m_sound);
    auto* shortcutRow = new QHBoxLayout;
    auto* shortcutLabel = new QLabel(tr("Run a shortcut when focus starts"), this);
    shortcutRow->addWidget(shortcutLabel);
    m_shortcut = new QComboBox(this);
    m_shortcut->setObjectName(QStringLiteral("focusShortcut"));
    shortcutLabel->setBuddy(m_shortcut);
    // activated comes only from the user's choice, not from setCurrentIndex(), so refilling the
    // picker stores nothing. The item's data is read rather than its text, because "None" is
    // translated and carries an empty name, which is stored as no shortcut.
    connect(m_shortcut, &QComboBox::activated, this, [this](int index) {
        const QString name = m_shortcut->itemData(index).toString();
        editPreferences([name](DockPreferences& p) {
            p.focusShortcutName = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
        });
    });
    shortcutRow->addWidget(m_shortcut, 1);
    settings->addLayout(shortcutRow);
    layout->addLayout(settings);

    connect(&m_store, &Observable::changed, this, &TimerCard::update);
    connect(&m_store.shortcutsApp(), &Observable::changed, this, &TimerCard::update);
    // The tick also runs while the timer is idle or paused, when it sets the same text again.
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, &TimerCard::updateClock);
    m_tick.start();
    update();
    // The picker lists what Shortcuts offers; a listing younger than its
    // freshness is not asked for again.
    QMetaObject::invokeMethod(this, [this] { m_store.shortcutsApp().refresh(false); }, Qt::QueuedConnection);
}

// Takes a fresh copy of the preferences, changes it and writes the whole back, so the fields that
// the edit leaves alone keep the values the store holds at that moment.
void TimerCard::editPreferences(const std::function<void(DockPreferences&)>& edit)
{
    DockPreferences preferences = m_store.preferences();
    edit(preferences);
    m_store.setPreferences(preferences);
}

// An idle timer shows the length of the focus phase that the main button would start, in the
// secondary colour: 25 minutes read 25:00.
void TimerCard::updateClock()
{
    const TimerState& timer = m_store.timer();
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    m_clock->setText(clockText(timer.isActive() ? timer.remaining(m_store.now())
                                                : m_store.preferences().pomodoroFocusMinutes * 60.0));
    // The cast holds because the constructor always puts a TimerClockLabel here. The header knows
    // only QLabel, as the class is local to this source file.
    static_cast<TimerClockLabel*>(m_clock)->setColour(timer.isActive() ? environment.primary() : environment.secondary());
    // The size hint depends on the text, so the layout must ask again when the time gains or loses
    // a digit.
    m_clock->updateGeometry();
}

// Hides QWidget::update(): calling it on the card refills the widgets from the store rather than
// just scheduling a repaint.
void TimerCard::update()
{
    const TimerState& timer = m_store.timer();
    const DockPreferences& preferences = m_store.preferences();
    const DockCardEnvironment environment = DockCardEnvironment::of(this);
    m_title->setText(timer.isActive() ? TimerState::title(timer.phase) : TimerState::title(TimerState::Phase::custom));
    // Running is tested before active, because a paused timer is still active and must read
    // Resume.
    m_main->setText(timer.isRunning() ? tr("Pause") : timer.isActive() ? tr("Resume") : tr("Start Focus"));
    m_reset->setEnabled(timer.isActive());
    updateClock();

    for (int index = 0; index < m_dots.size(); ++index) {
        const bool lit
            = focusDotLit(index, timer.completedFocus, timer.phase == TimerState::Phase::longBreak);
        m_dots[index]->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;")
                                         .arg(timerCardColour(lit ? environment.accent : environment.wash(0.15))));
    }
    // The name gives the full count, which the dots cannot show: after 6 phases two dots are lit,
    // but the name says 6.
    m_dots.first()->parentWidget()->setAccessibleName(tr("Focus sessions today: %1").arg(timer.completedFocus));

    // Without the blockers, setting a value here would run editPreferences() and write back to the
    // store in the middle of a refresh. They also keep a box's limits out of the preferences: a
    // stored focus of 200 shows as 120 and stays 200. They last until the method returns.
    const QSignalBlocker focusBlock(m_focus), shortBlock(m_shortBreak), longBlock(m_longBreak), soundBlock(m_sound),
        shortcutBlock(m_shortcut);
    m_focus->setValue(preferences.pomodoroFocusMinutes);
    m_shortBreak->setValue(preferences.pomodoroShortBreakMinutes);
    m_longBreak->setValue(preferences.pomodoroLongBreakMinutes);
    m_sound->setChecked(preferences.timerSound);
    // Built again only when the list changed, so an open popup stays put.
    const QStringList names = m_store.shortcutsApp().shortcutNames();
    // Collects the names now listed, from index 1 because item 0 is "None".
    QStringList shown;
    for (int index = 1; index < m_shortcut->count(); ++index)
        shown.append(m_shortcut->itemData(index).toString());
    // The test for an empty picker matters on the first run: if no names are offered either, both
    // lists are empty and equal, and "None" would never be added.
    if (m_shortcut->count() == 0 || shown != names) {
        m_shortcut->clear();
        m_shortcut->addItem(tr("None"), QString());
        for (const QString& name : names)
            m_shortcut->addItem(name, name);
    }
    // A stored name the list lacks selects nothing but stays stored.
    m_shortcut->setCurrentIndex(m_shortcut->findData(preferences.focusShortcutName.value_or(QString())));
}

} // namespace morvick
