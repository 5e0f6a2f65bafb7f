#include "settings/ui/SettingsWindow.h"

#include "settings/SettingsNavigation.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvick {

SettingsWindow::SettingsWindow(SettingsNavigation& navigation, std::function<void()> importSettings)
    : QWidget(nullptr, Qt::Window), m_navigation(navigation)
{
    setObjectName(QStringLiteral("MorvickSettingsWindow"));
    auto* layout = new QHBoxLayout(this);
    m_sidebar = new QListWidget(this);
    m_sidebar->setFixedWidth(220);
    for (int i = 0; i < allSettingsSections().size(); ++i)
        m_sidebar->addItem(QString());
    layout->addWidget(m_sidebar);

    auto* page = new QVBoxLayout;
    m_title = new QLabel(this);
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_title->setFont(big);
    m_subtitle = new QLabel(this);
    m_subtitle->setWordWrap(true);
    m_import = new QPushButton(this);
    connect(m_import, &QPushButton::clicked, this, [importSettings = std::move(importSettings)] {
        if (importSettings)
            importSettings();
    });
    page->addWidget(m_title);
    page->addWidget(m_subtitle);
    page->addSpacing(16);
    page->addWidget(m_import, 0, Qt::AlignLeft);
    page->addStretch(1);
    layout->addLayout(page, 1);

    connect(m_sidebar, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < allSettingsSections().size())
            m_navigation.setSelection(allSettingsSections().at(row));
    });
    connect(&m_navigation, &SettingsNavigation::changed, this, [this] { showSelection(); });
    retranslate();
    showSelection();
}

void SettingsWindow::retranslate()
{
    setWindowTitle(tr("Dock Settings", "Settings window title"));
    for (int i = 0; i < allSettingsSections().size(); ++i)
        m_sidebar->item(i)->setText(title(allSettingsSections().at(i)));
    m_import->setText(tr("Import macOS Dock"));
    showSelection();
}

void SettingsWindow::showSelection()
{
    const SettingsSection section = m_navigation.selection();
    const int row = int(allSettingsSections().indexOf(section));
    if (m_sidebar->currentRow() != row)
        m_sidebar->setCurrentRow(row);
    m_title->setText(title(section));
    m_subtitle->setText(subtitle(section));
    m_import->setVisible(section == SettingsSection::general);
}

void SettingsWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && willClose)
        willClose();
}

} // namespace morvick
