#include "onboarding/ui/WelcomeWindow.h"
#include "foundation/DesktopWords.h"

#include "onboarding/WelcomeState.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace morvick {

namespace {

struct StepText {
    const char* title;
    const char* text;
};

constexpr std::array<StepText, welcomeStepCount> stepTexts = {{
    {QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Welcome"),
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Morvick keeps your apps, folders and live widgets in one dock at the edge of your screen.")},
    {QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Try a widget"),
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Any app in the dock can become a live widget. Alt-click a tile to switch it.")},
    {QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Mac access"),
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Some features need Accessibility and Screen Recording access. You can allow them later in Settings.")},
    {QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "App connections"),
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Widgets for Calendar, Mail and your music players ask each app for permission when you first use them.")},
    {QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Ready"),
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Your dock is set up. Change anything later from the menu bar or in Settings.")},
}};

// The same steps on this machine's desktop, where they differ: window
// managers keep Alt+click, and nothing is granted system-wide first.
constexpr std::array<StepText, welcomeStepCount> desktopStepTexts = {{
    {nullptr, nullptr},
    {nullptr,
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Any app in the dock can become a live widget. Shift-click a tile, or choose a widget from its menu.")},
    {QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Your desktop"),
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Sound, calendars, Bluetooth and windows come from your desktop’s own services, as soon as they run. Nothing needs to be allowed first.")},
    {nullptr,
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Widgets for calendars, mail and your music players show what those apps share with the desktop.")},
    {nullptr,
     QT_TRANSLATE_NOOP("morvick::WelcomeWindow", "Your dock is set up. Change anything later from its tray icon or in Settings.")},
}};

const char* stepText(int step, const char* StepText::*field)
{
    const char* own = desktopStepTexts.at(size_t(step)).*field;
    const char* simulated = stepTexts.at(size_t(step)).*field;
    return own ? forDesktop(simulated, own) : simulated;
}

} // namespace

WelcomeWindow::WelcomeWindow(WelcomeState& state, std::function<void()> finish)
    : QWidget(nullptr, Qt::Window), m_state(state)
{
    setObjectName(QStringLiteral("MorvickWelcomeWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 32);
    m_counter = new QLabel(this);
    m_title = new QLabel(this);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    m_title->setFont(big);
    m_text = new QLabel(this);
    m_text->setWordWrap(true);
    layout->addWidget(m_counter);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    m_later = new QPushButton(this);
    m_back = new QPushButton(this);
    m_next = new QPushButton(this);
    m_next->setDefault(true);
    buttons->addWidget(m_later);
    buttons->addStretch(1);
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    layout->addLayout(buttons);

    connect(m_later, &QPushButton::clicked, this, [finish] { finish(); });
    connect(m_back, &QPushButton::clicked, this,
            [this] { m_state.setStep(std::max(0, m_state.step() - 1)); });
    connect(m_next, &QPushButton::clicked, this, [this, finish] {
        if (m_state.step() >= welcomeStepCount - 1)
            finish();
        else
            m_state.setStep(m_state.step() + 1);
    });
    connect(&m_state, &WelcomeState::changed, this, [this] { retranslate(); });
    retranslate();
}

void WelcomeWindow::retranslate()
{
    setWindowTitle(tr("Welcome to Morvick", "Welcome window"));
    const int step = std::clamp(m_state.step(), 0, welcomeStepCount - 1);
    m_counter->setText(tr("Step %1 of %2").arg(step + 1).arg(welcomeStepCount));
    m_title->setText(tr(stepText(int(step), &StepText::title)));
    m_text->setText(tr(stepText(int(step), &StepText::text)));
    const bool last = step == welcomeStepCount - 1;
    m_later->setText(tr("Set up later"));
    m_later->setVisible(!last);
    m_back->setText(tr("Back"));
    m_back->setEnabled(step > 0);
    m_next->setText(last ? tr("Start using Morvick") : tr("Continue"));
}

void WelcomeWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void WelcomeWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && willClose)
        willClose();
}

} // namespace morvick
