/*
 * Shows whether the hooks are installed and current, and lets the user install, update or remove
 * them. The buttons only pass the wish to the service. What is shown is then read back from it by
 * refresh(), the one place that sets m_state and the changing texts. That runs at construction,
 * after each click, on show, on a language change, and on the service's signal while visible. The
 * service is held by reference, so it must outlive this widget.
 */
#include "integrations/claude_code/ui/ClaudeCodeSettingsSection.h"

#include "integrations/claude_code/ClaudeCodeService.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace morvick {

ClaudeCodeSettingsSection::ClaudeCodeSettingsSection(ClaudeCodeService& service, QWidget* parent)
    : QWidget(parent)
    , m_service(service)
    , m_title(new QLabel(this))
    , m_detail(new QLabel(this))
    , m_status(new QLabel(this))
    , m_error(new QLabel(this))
    , m_connect(new QPushButton(this))
    , m_remove(new QPushButton(this))
{
    setObjectName(QStringLiteral("claudeCodeIntegration"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setText(QStringLiteral("Claude Code")); // a product name
    m_detail->setWordWrap(true);
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText); // the file system's words, as they come
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setObjectName(QStringLiteral("status"));
    m_error->setObjectName(QStringLiteral("error"));
    m_connect->setObjectName(QStringLiteral("connect"));
    m_remove->setObjectName(QStringLiteral("remove"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* top = new QHBoxLayout;
    top->addWidget(m_title);
    top->addStretch(1);
    top->addWidget(m_status);
    top->addWidget(m_connect);
    top->addWidget(m_remove);
    column->addLayout(top);
    column->addWidget(m_detail);
    column->addWidget(m_error);

    // Installing writes the current entries, replacing older ones of ours.
    connect(m_connect, &QPushButton::clicked, this, [this] {
        m_service.setHooksInstalled(true);
        refresh(); // an update leaves the service's fields as they were
    });
    connect(m_remove, &QPushButton::clicked, this, [this] {
        m_service.setHooksInstalled(false);
        refresh();
    });
    // A change that arrives while hidden is skipped without loss, since showEvent() reads the
    // service again.
    connect(&m_service, &Observable::changed, this, [this] {
        if (isVisible())
            refresh();
    });
    // Gives state() and the labels real values before the first show.
    refresh();
}

void ClaudeCodeSettingsSection::refresh()
{
    // installed() is asked first, so the outdated flag counts only when there are hooks to update.
    m_state = !m_service.installed() ? State::notConnected
        : m_service.hooksOutdated()  ? State::outdated
                                     : State::connected;
    // Set on each refresh rather than once, so that a language change translates it again.
    m_detail->setText(tr("Morvick’s hooks in Claude Code’s settings report running sessions, questions and "
                         "permission requests to the Dock. Your other hooks are kept."));
    switch (m_state) {
    case State::notConnected:
        m_status->setText(tr("Not connected"));
        m_connect->setText(tr("Connect"));
        break;
    case State::connected:
        // The connect button keeps its old text here because it is hidden below.
        m_status->setText(tr("Connected"));
        break;
    case State::outdated:
        m_status->setText(tr("Needs an update"));
        m_connect->setText(tr("Update Hooks"));
        break;
    }
    m_connect->setVisible(m_state != State::connected);
    m_remove->setText(tr("Remove Hooks"));
    // With outdated hooks both buttons show, so the user can update or remove them.
    m_remove->setVisible(m_state != State::notConnected);
    const std::optional<QString>& error = m_service.error();
    // Emptied as well as hidden, so errorLabel() keeps no message the service has dropped.
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
}

void ClaudeCodeSettingsSection::showEvent(QShowEvent* event)
{
    // The file may have changed while the page was away.
    refresh();
    QWidget::showEvent(event);
}

void ClaudeCodeSettingsSection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

} // namespace morvick
