/*
 * Shows one switch bound to a minimiser, which holds the real state: a click is passed to it, and
 * its changed signal brings the resulting state and error back through refresh. The texts are set
 * there too, so a language change takes the same path.
 */
#include "system/windows/ui/MinimizeSettingsSection.h"

#include "system/windows/DockWindowMinimizer.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace morvick {

MinimizeSettingsSection::MinimizeSettingsSection(DockWindowMinimizer& minimizer, QWidget* parent)
    : QWidget(parent), m_minimizer(minimizer), m_toggle(new QCheckBox(this)), m_detail(new QLabel(this)),
      m_error(new QLabel(this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(4);
    m_toggle->setObjectName(QStringLiteral("minimizeIntoTile"));
    m_detail->setWordWrap(true);
    m_error->setObjectName(QStringLiteral("minimizeError"));
    m_error->setWordWrap(true);
    QPalette warning = m_error->palette();
    warning.setColor(QPalette::WindowText, QColor(0xd7, 0x37, 0x2e));
    m_error->setPalette(warning);
    column->addWidget(m_toggle);
    column->addWidget(m_detail);
    column->addWidget(m_error);
    connect(m_toggle, &QCheckBox::toggled, this, [this](bool on) { m_minimizer.setEnabled(on); });
    connect(&m_minimizer, &Observable::changed, this, &MinimizeSettingsSection::refresh);
    // Fills in the texts and the state at once, since no change has been signalled yet.
    refresh();
}

void MinimizeSettingsSection::refresh()
{
    m_toggle->setText(tr("Minimize windows into their Dock tile"));
    m_detail->setText(tr("A window you minimize flies into its application's tile, however you minimize it."));
    // Without the blocker, setChecked would emit toggled and send the value just read back to the
    // minimiser as if the user had clicked.
    const QSignalBlocker quiet(m_toggle);
    m_toggle->setChecked(m_minimizer.enabled());
    m_error->setText(m_minimizer.error().value_or(QString()));
    m_error->setVisible(m_minimizer.error().has_value());
}

void MinimizeSettingsSection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace morvick
