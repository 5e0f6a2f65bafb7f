#include "settings/ui/SettingsLivePage.h"

#include "settings/ui/SettingsKit.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace morvick {

SettingsLivePage::SettingsLivePage(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void SettingsLivePage::refresh()
{
    if (!m_built || shape() != m_shape) {
        rebuild();
        return;
    }
    showValues();
}

void SettingsLivePage::rebuild()
{
    const int scrolled = m_page ? m_page->verticalScrollBar()->value() : 0;
    // The old page goes after this turn: a rebuild may start from one of its
    // own buttons.
    if (m_page) {
        m_page->hide();
        m_page->setParent(nullptr);
        m_page->deleteLater();
    }
    m_page = new SettingsPage(this);
    layout()->addWidget(m_page);
    m_built = true;
    m_shape = shape();
    build(*m_page);
    showValues();
    // Built again while on screen: shown at once, not a turn later.
    if (isVisible())
        m_page->show();
    m_page->verticalScrollBar()->setValue(scrolled);
    emit rebuilt();
}

void SettingsLivePage::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange && m_built)
        rebuild();
    QWidget::changeEvent(event);
}

} // namespace morvick
