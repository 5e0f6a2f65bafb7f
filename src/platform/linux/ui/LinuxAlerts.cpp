/*
 * Shows an alert request as a message box, blocks until it is answered, and reports the chosen
 * button as its position in the request's list. The box is built first, with texts, icon and
 * buttons, and the added buttons are kept in request order so that the clicked one can be traced
 * back to its index.
 */
#include "platform/linux/ui/LinuxAlerts.h"

#include <QIcon>
#include <QMessageBox>
#include <QPalette>
#include <QStyle>
#include <QPushButton>
#include <QTimer>

namespace morvick {

int LinuxAlerts::runModal(const AlertRequest& request)
{
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    // The program has no window in front of its own: the alert must not open
    // behind the user's windows, and it takes the keyboard for its buttons.
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setText(request.messageText);
    box.setInformativeText(request.informativeText);
    switch (request.style) {
    case AlertRequest::Style::informational: box.setIcon(QMessageBox::Information); break;
    case AlertRequest::Style::warning: box.setIcon(QMessageBox::Warning); break;
    case AlertRequest::Style::critical: box.setIcon(QMessageBox::Critical); break;
    }
    // A themed icon replaces the style's icon set above, which stays when no name is given or the
    // theme lacks it.
    if (const QIcon icon = QIcon::fromTheme(request.iconName); !request.iconName.isEmpty() && !icon.isNull()) {
        const int side = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        box.setIconPixmap(icon.pixmap(QSize(side, side), box.devicePixelRatioF()));
    }
    // The fallback title keeps the list from being empty, which buttons.first() below relies on.
    const QStringList titles = request.buttons.isEmpty() ? QStringList{QObject::tr("OK")} : request.buttons;
    QList<QPushButton*> buttons;
    for (const QString& title : titles) {
        // The size before adding is the index of this button: with destructiveButton 1, the second
        // title matches. This test outranks the accept role, so a destructive first button gets
        // DestructiveRole.
        const bool destructive = buttons.size() == request.destructiveButton;
        QPushButton* button = box.addButton(title, destructive         ? QMessageBox::DestructiveRole
                                                   : buttons.isEmpty() ? QMessageBox::AcceptRole
                                                                       : QMessageBox::RejectRole);
        if (destructive) {
            // Drawn in the desktop's colour for danger, as its own dialogs do.
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, QColor(0xc0, 0x1c, 0x28));
            button->setPalette(palette);
        }
        buttons << button;
    }
    box.setDefaultButton(buttons.first());
    // Queued because the box is only shown by exec(), whose event loop then runs this.
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
    box.exec();
    // The box may arrange buttons by role, so the index comes from the list, not the screen; it is
    // -1 if no listed button was clicked.
    return int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

} // namespace morvick
