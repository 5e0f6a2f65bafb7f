#pragma once

#include "settings/SettingsSection.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;

namespace morvick {

class AppLocalization;
class LoginItem;
class LoginItemService;
class SettingsGroup;
class SettingsPickerRow;
class SettingsRow;
class SettingsSymbolTile;
class SettingsFocusRing;
class SettingsToggleRow;
class SettingsNavigation;

// The settings window: the pages in a sidebar and the chosen page's title and
// summary. General holds the start-at-login switch, the interface language
// and the on-demand import of the system Dock. Only the chosen page exists:
// each choice builds it afresh, so it starts from what the store and the
// desktop say now.
class SettingsWindow final : public QWidget {
    Q_OBJECT
public:
    using PageMaker = std::function<QWidget*()>;

    SettingsWindow(SettingsNavigation& navigation, AppLocalization& localization, LoginItem& loginItem,
                   std::function<void()> importSettings);
    ~SettingsWindow() override;

    // Content of a page (below what it holds), made each time the page is
    // chosen and dropped when another one is.
    void addToPage(SettingsSection section, PageMaker make);

    // Called when the window is about to close (any way of closing it).
    std::function<void()> willClose;
    // The window was moved or resized while shown: its saved frame.
    std::function<void(const QByteArray& frame)> frameChanged;
    // Whether a new page fades in over the old one (none: never).
    std::function<bool()> motionAllowed;
    // Whether the desktop asks for increased contrast (none: it never does);
    // asked again whenever the window shows or comes to the front.
    std::function<bool()> increasedContrast;
    bool isFading() const { return m_fade; }

    // The General page's controls.
    QComboBox* languagePicker() const { return m_language; }
    QCheckBox* loginSwitch() const { return m_login; }
    QLabel* loginNote() const { return m_loginNote; }
    QPushButton* importButton() const { return m_import; }
    // The sidebar, its group titles among the pages, and the search that
    // filters it.
    QListWidget* sidebar() const { return m_sidebar; }
    QListWidgetItem* sidebarItem(SettingsSection section) const;
    QLineEdit* searchField() const { return m_search; }
    // Shown in the sidebar while the search finds no page.
    QLabel* noMatchLabel() const { return m_noMatch; }
    // The header's page title.
    QLabel* pageTitle() const { return m_title; }
    // The page title's face: 22 pt semibold, rounded where the desktop has a
    // rounded face.
    static QFont headerTitleFont(const QFont& base);

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void styleSidebar();
    QWidget* buildGeneralPage();
    void buildPage(SettingsSection section);
    void addContent(QWidget* content);
    template <class Rebuilding>
    void keepFilteredWhenRebuilt(QWidget* content, void (Rebuilding::*rebuilt)());
    void fadeFrom(const QPixmap& before);
    void endFade();
    void renewLoginItem();
    void retranslate();
    void showSelection();
    void showActionLook();
    void filterSections();
    void filterRows();
    void showLanguage();
    void showLoginItem();

    SettingsNavigation& m_navigation;
    AppLocalization& m_localization;
    LoginItem& m_loginItemSource;
    std::unique_ptr<LoginItemService> m_loginItem;
    QListWidget* m_sidebar = nullptr;
    QList<QListWidgetItem*> m_sectionItems; // in section order
    struct SidebarGroup {
        QListWidgetItem* title = nullptr; // none for the untitled first group
        QList<SettingsSection> sections;
    };
    QList<SidebarGroup> m_groups;
    QLineEdit* m_search = nullptr;
    QLabel* m_noMatch = nullptr;
    SettingsFocusRing* m_focusRing = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subtitle = nullptr;
    SettingsSymbolTile* m_headerTile = nullptr;
    QWidget* m_general = nullptr;
    SettingsGroup* m_startup = nullptr;
    SettingsToggleRow* m_loginRow = nullptr;
    QCheckBox* m_login = nullptr;
    QLabel* m_loginNote = nullptr;
    SettingsPickerRow* m_languageRow = nullptr;
    QComboBox* m_language = nullptr;
    SettingsRow* m_importRow = nullptr;
    QPushButton* m_import = nullptr;
    QWidget* m_pageArea = nullptr;
    QVBoxLayout* m_pages = nullptr;
    QList<QPair<SettingsSection, PageMaker>> m_makers;
    std::optional<SettingsSection> m_built;
    QList<QPointer<QWidget>> m_content;
    QList<QPointer<QWidget>> m_filteredOut;
    QPointer<QAbstractAnimation> m_fade;
    QPointer<QWidget> m_fadingOut;
};

} // namespace morvick
