#include "settings/ui/IntegrationsSettingsPage.h"
#include "foundation/DesktopWords.h"

#include "settings/ui/IntegrationPermissionsView.h"
#include "settings/ui/SettingsKit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace morvick {

namespace {

// A badge, not a control: it takes no focus and no clicks.
QLabel* comingSoonBadge()
{
    auto* badge = new QLabel(IntegrationsSettingsPage::tr("Coming Soon"));
    badge->setObjectName(QStringLiteral("ComingSoonBadge"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setFocusPolicy(Qt::NoFocus);
    const QColor gold = settingsBrandColor();
    QColor fill = gold;
    fill.setAlphaF(0.13);
    badge->setStyleSheet(QStringLiteral("QLabel#ComingSoonBadge { color: %1; background: %2; border-radius: 10px;"
                                        " padding: 5px 9px; font-size: 10pt; font-weight: 600; }")
                             .arg(gold.name(QColor::HexRgb), fill.name(QColor::HexArgb)));
    return badge;
}

} // namespace

IntegrationsSettingsPage::IntegrationsSettingsPage(DockStore& store, bool minimizeIntoDockOffered, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_page = new SettingsPage(this);
    layout->addWidget(m_page);
    m_permissions = new IntegrationPermissionsView(store, false);
    m_page->add(m_permissions);
    if (minimizeIntoDockOffered)
        return;
    m_comingSoon = new SettingsGroup;
    m_comingSoon->setHeader(tr("Coming soon"));
    auto* minimize = new SettingsRow(
        tr("Minimize Into Morvick"),
        desktopText("morvick::IntegrationsSettingsPage",
                    QT_TRANSLATE_NOOP("morvick::IntegrationsSettingsPage",
                                      "Animates the yellow button and Command-M into the app icon. Requires "
                                      "Accessibility and Screen Recording."),
                    QT_TRANSLATE_NOOP("morvick::IntegrationsSettingsPage",
                                      "Animates minimizing a window into its app icon. Requires Accessibility and "
                                      "Screen Recording.")),
        QStringLiteral("go-down"));
    minimize->setAccessory(comingSoonBadge());
    m_comingSoon->add(minimize);
    m_page->add(m_comingSoon);
}

void IntegrationsSettingsPage::addSection(QWidget* section)
{
    // What is still to come stays last.
    m_page->insertAbove(m_comingSoon, section);
}

} // namespace morvick
