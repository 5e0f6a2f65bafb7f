#pragma once

#include "settings/SettingsSection.h"

#include <QWidget>
#include <functional>

class QLabel;
class QListWidget;
class QPushButton;

namespace morvick {

class SettingsNavigation;

// The settings window: the pages in a sidebar and the chosen page's title and
// summary. General offers the on-demand import of the system Dock.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    SettingsWindow(SettingsNavigation& navigation, std::function<void()> importSettings);

    // Called when the window is about to close (any way of closing it).
    std::function<void()> willClose;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void retranslate();
    void showSelection();

    SettingsNavigation& m_navigation;
    QListWidget* m_sidebar = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    QPushButton* m_import = nullptr;
};

} // namespace morvick
