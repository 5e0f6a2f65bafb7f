#include "app/ShellArtwork.h"
#include "dock/model/DockStoreTestWorld.h"
#include "settings/SettingsNavigation.h"
#include "settings/SettingsSection.h"
#include "platform/LoginItem.h"
#include "settings/ui/AboutSettingsPage.h"
#include "settings/ui/ApplicationsSettingsPage.h"
#include "settings/ui/ClipboardSettingsPage.h"
#include "settings/ui/IntegrationPermissionsView.h"
#include "settings/ui/NoticesSettingsPage.h"
#include "settings/ui/SettingsKit.h"
#include "SettingsIconTheme.h"
#include "settings/ui/SettingsWindow.h"
#include "settings/ui/SettingsWindowController.h"
#include "support/TestSupport.h"
#include "system/workspace/PermissionsCenter.h"
#include "system/shell/AppLocalization.h"
#include "updates/MorvickUpdateService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

QStringList found(const QString& query)
{
    QStringList sections;
    for (SettingsSection section : allSettingsSections())
        if (matches(section, query))
            sections << rawValue(section);
    return sections;
}

TEST(SettingsSearch, FindsPagesByTheirShownTitleAndWordsIgnoringCase)
{
    using L = QStringList;
    const struct {
        QString query;
        QStringList sections;
    } cases[] = {
        {QString(), found(QString())},
        {QStringLiteral("lock"), L{QStringLiteral("notices"), QStringLiteral("widgets")}},
        {QStringLiteral("DOCK"),
         L{QStringLiteral("general"), QStringLiteral("appearance"), QStringLiteral("behavior"), QStringLiteral("widgets")}},
        {QStringLiteral("wifi"), L{}},
        {QStringLiteral("Wi-Fi"), L{QStringLiteral("widgets")}},
        {QStringLiteral("update"), L{QStringLiteral("about")}},
        {QStringLiteral("apps"), L{QStringLiteral("behavior"), QStringLiteral("applications"), QStringLiteral("clipboard")}},
        // Never the raw value, never the subtitle.
        {QStringLiteral("integrations"), L{QStringLiteral("integrations")}},
        {QStringLiteral("familiar"), L{}},
    };
    EXPECT_EQ(found(QString()).size(), allSettingsSections().size());
    EXPECT_EQ(found(QStringLiteral(" ")).size(), allSettingsSections().size());
    for (const auto& entry : cases)
        EXPECT_EQ(found(entry.query), entry.sections) << entry.query.toStdString();
}

// Under each shipped language the search compares as that language does:
// case and accents aside, but letters it holds apart stay apart.
TEST(SettingsSearch, ComparesTheShownWordsByTheInterfaceLanguagesRules)
{
    using L = QStringList;
    SimPlatform platform;
    AppLocalization localization(platform.defaults().standard(), platform.defaults().global());
    const struct {
        AppLanguage language;
        QString query;
        QStringList sections;
    } cases[] = {
        // "Tamanho dos ícones", "Ampliação".
        {AppLanguage::pt, QStringLiteral("icones"), L{QStringLiteral("appearance")}},
        {AppLanguage::pt, QStringLiteral("AMPLIACAO"), L{QStringLiteral("appearance")}},
        {AppLanguage::pt, QStringLiteral("Ícones"), L{QStringLiteral("appearance")}},
        // "Batería baja", "Gestión de ventanas"; ñ is a letter of its own.
        {AppLanguage::es, QStringLiteral("bateria"), L{QStringLiteral("notices")}},
        {AppLanguage::es, QStringLiteral("GESTION"), L{QStringLiteral("behavior")}},
        {AppLanguage::es, QStringLiteral("TAMAÑO"), L{QStringLiteral("appearance")}},
        {AppLanguage::es, QStringLiteral("tamano"), L{}},
        // The title "Général", "Masquer les évènements sur la journée".
        {AppLanguage::fr, QStringLiteral("general"), L{QStringLiteral("general")}},
        {AppLanguage::fr, QStringLiteral("EVENEMENTS"), L{QStringLiteral("widgets")}},
        // Punctuation still counts.
        {AppLanguage::fr, QStringLiteral("wifi"), L{}},
        {AppLanguage::en, QStringLiteral("magnif"), L{QStringLiteral("appearance")}},
    };
    for (const auto& entry : cases) {
        localization.select(entry.language);
        EXPECT_EQ(found(entry.query), entry.sections) << rawValue(entry.language).toStdString() << " "
                                                      << entry.query.toStdString();
    }
    localization.select(AppLanguage::en);
    EXPECT_TRUE(settingsSearchFinds(QStringLiteral("Ícone"), QString()));
    EXPECT_FALSE(settingsSearchFinds(QString(), QStringLiteral("a")));
}

// The sidebar's column and the canvas behind the pages, each in its own
// colour up to the window's edges, and the chosen page on a gold tile.
TEST(SettingsSearch, TheWindowPaintsItsSidebarCanvasAndChosenRow)
{
    // A theme with the pages' symbols (GNOME's, in their one-colour form).
    const test::InstalledIconTheme gnome(QStringLiteral("Adwaita"));
    test::DockStoreTestWorld world;
    AppLocalization localization(world.platform.defaults().standard(), world.platform.defaults().global());
    SettingsNavigation navigation(SettingsSection::behavior);
    SettingsWindow window(navigation, localization, world.platform.loginItem(), {});
    // In the dark look, where the card's colour is no field's default.
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 32));
    dark.setColor(QPalette::WindowText, Qt::white);
    window.setPalette(dark);
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage shown = window.grab().toImage();
    const SettingsPalette colours = SettingsPalette::of(&window);
    EXPECT_EQ(QColor(shown.pixel(1, shown.height() - 2)), colours.sidebar);
    EXPECT_EQ(QColor(shown.pixel(1, 1)), colours.sidebar) << "under the search field too";
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 2, 1)), colours.canvas);
    const QRect search = window.searchField()->geometry();
    EXPECT_EQ(QColor(shown.pixel(search.left() + 6, search.center().y())), colours.card) << "the search on its tile";
    const QRect chosen = window.sidebar()->visualItemRect(window.sidebarItem(SettingsSection::behavior));
    const QPoint onTile = window.sidebar()->viewport()->mapTo(&window, QPoint(chosen.left() + 3, chosen.center().y()));
    EXPECT_EQ(QColor(shown.pixel(onTile)).name(), settingsBrandColor().name());
    EXPECT_EQ(window.sidebarItem(SettingsSection::behavior)->font().weight(), QFont::DemiBold);
    EXPECT_EQ(window.sidebarItem(SettingsSection::general)->font().weight(), QFont::Normal);
    // The chosen page's symbol in ink, the others' in the secondary colour
    // (the text's white at 60 % on the dark look): colours of the most
    // opaque pixels, and how opaque.
    auto symbolColours = [&](SettingsSection section) {
        QSet<QRgb> colours;
        int most = 0;
        const QImage symbol = window.sidebarItem(section)->icon().pixmap(18).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                most = std::max(most, qAlpha(symbol.pixel(x, y)));
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                if (most > 0 && qAlpha(symbol.pixel(x, y)) == most)
                    colours << (symbol.pixel(x, y) & 0xf0f0f0);
        return std::pair(colours, most);
    };
    if (!settingsSymbolIcon(symbolName(SettingsSection::behavior)).isNull()) {
        EXPECT_EQ(symbolColours(SettingsSection::behavior),
                  std::pair(QSet<QRgb>{settingsBrandInk().rgb() & 0xf0f0f0}, 255));
        EXPECT_EQ(symbolColours(SettingsSection::general).first, QSet<QRgb>{0xf0f0f0});
        EXPECT_NEAR(symbolColours(SettingsSection::general).second, 153, 2);
    }
}

// A page name too long for the sidebar is drawn smaller than the row's own
// font (before it is cut); a name that fits is drawn as it is.
TEST(SettingsSearch, ASidebarNameTooLongIsDrawnSmaller)
{
    test::DockStoreTestWorld world;
    AppLocalization localization(world.platform.defaults().standard(), world.platform.defaults().global());
    SettingsNavigation navigation(SettingsSection::general);
    SettingsWindow window(navigation, localization, world.platform.loginItem(), {});
    window.resize(900, 700);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QListWidgetItem* item = window.sidebarItem(SettingsSection::behavior);
    ASSERT_TRUE(item);
    const QRect row = window.sidebar()->visualItemRect(item);
    QAbstractItemDelegate* own = window.sidebar()->itemDelegate();
    auto drawn = [&](QAbstractItemDelegate* delegate) {
        window.sidebar()->setItemDelegate(delegate);
        QApplication::processEvents();
        return window.sidebar()->viewport()->grab(row).toImage();
    };
    QStyledItemDelegate plain;
    const struct {
        const char* name;
        bool smaller;
    } cases[] = {{"Behavior", false}, {"Behaviour of the windows and the pointer on every display", true}};
    for (const auto& entry : cases) {
        item->setText(QString::fromUtf8(entry.name));
        const QImage fitted = drawn(own);
        EXPECT_EQ(fitted != drawn(&plain), entry.smaller) << entry.name;
    }
}

// The desktop's contrast is asked each time the window shows.
TEST(SettingsSearch, TheWindowFollowsTheDesktopsContrastWhenItShows)
{
    test::DockStoreTestWorld world;
    AppLocalization localization(world.platform.defaults().standard(), world.platform.defaults().global());
    SettingsNavigation navigation(SettingsSection::general);
    SettingsWindow window(navigation, localization, world.platform.loginItem(), {});
    bool increased = true;
    window.increasedContrast = [&increased] { return increased; };
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.styleSheet(), settingsActionStyleSheet(&window, true));
    window.hide();
    increased = false;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.styleSheet(), settingsActionStyleSheet(&window, false));
}

TEST(SettingsSearch, TheSidebarShowsOnlyFoundPagesAndKeepsOneOfThemOpen)
{
    test::DockStoreTestWorld world;
    AppLocalization localization(world.platform.defaults().standard(), world.platform.defaults().global());
    SettingsNavigation navigation(SettingsSection::appearance);
    SettingsWindow window(navigation, localization, world.platform.loginItem(), {});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(window.pageTitle()->font().pointSizeF(), 22);
    EXPECT_EQ(window.pageTitle()->font().weight(), QFont::DemiBold);
    QTest::keyClick(&window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window.searchField()->hasFocus());
    // The sidebar as shown: group titles and pages, top to bottom.
    auto shown = [&window] {
        QStringList texts;
        for (int i = 0; i < window.sidebar()->count(); ++i)
            if (!window.sidebar()->item(i)->isHidden())
                texts << window.sidebar()->item(i)->text();
        return texts.join(QLatin1Char('/'));
    };
    EXPECT_EQ(shown(), QStringLiteral("General/Dock/Appearance/Behavior/Notices/Applications/Tools/Widgets/"
                                      "Clipboard History/System/Integrations/About Morvick"));
    QTest::keyClicks(window.searchField(), QStringLiteral("magnif"));
    EXPECT_EQ(shown(), QStringLiteral("Dock/Appearance"));
    EXPECT_EQ(navigation.selection(), SettingsSection::appearance);

    window.searchField()->setText(QStringLiteral("lock"));
    EXPECT_EQ(shown(), QStringLiteral("Dock/Notices/Tools/Widgets"));
    EXPECT_EQ(navigation.selection(), SettingsSection::notices) << "the first page found";
    // A click on a page found keeps the search.
    window.sidebar()->setCurrentItem(window.sidebarItem(SettingsSection::widgets));
    EXPECT_EQ(navigation.selection(), SettingsSection::widgets);
    EXPECT_EQ(window.searchField()->text(), QStringLiteral("lock"));

    window.searchField()->setText(QStringLiteral("Caps"));
    EXPECT_EQ(navigation.selection(), SettingsSection::notices);

    window.searchField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(navigation.selection(), SettingsSection::notices) << "nothing found: the page stays";
    EXPECT_TRUE(window.noMatchLabel()->isVisible());

    QTest::keyClick(window.searchField(), Qt::Key_Escape);
    EXPECT_FALSE(window.noMatchLabel()->isVisible());
    EXPECT_TRUE(window.searchField()->text().isEmpty());
    EXPECT_FALSE(window.searchField()->hasFocus()) << "Escape leaves the field";
    auto* clear = window.searchField()->findChild<QAction*>();
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->toolTip(), SettingsWindow::tr("Clear search"));
    for (int i = 0; i < window.sidebar()->count(); ++i)
        EXPECT_FALSE(window.sidebar()->item(i)->isHidden());
}

} // namespace
} // namespace morvick

namespace morvick {
namespace {

// Every page of the window shows its own title; with MORVICK_SCREENSHOT_DIR
// set, each page is also saved there as "<raw value>.png" to look at.
TEST(SettingsWindowPages, EveryPageOpensByItsRawValueAndDrawsItself)
{
    test::DockStoreTestWorld world;
    // A dock with something on every page.
    const QUrl spotify = world.install(QStringLiteral("com.spotify.client"), QStringLiteral("Spotify"));
    const QUrl calendar = world.install(QStringLiteral("com.apple.iCal"), QStringLiteral("Calendar"));
    const QUrl terminal = world.install(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    world.pin({spotify, calendar, terminal});
    DockStore& store = world.makeStore();
    store.createAppFolder(QStringLiteral("Work"), {terminal, calendar});
    store.addShortcuts({QUrl::fromLocalFile(world.desktop.homeFolder())});
    AppLocalization localization(world.platform.defaults().standard(), world.platform.defaults().global());
    SettingsNavigation navigation;
    MorvickUpdateService updates({world.platform.defaults().standard(), world.gate, {},
                                  [](MorvickUpdateModel&) { return std::unique_ptr<UpdatePanel>(); },
                                  world.platform.installation(), world.scheduler});
    SettingsWindowController controller(store, navigation, localization, world.platform.loginItem(), world.scheduler,
                                        &world.platform.screens(), {}, {}, {},
                                        SettingsFacilities{&updates, true, brandIcon(96, 2.0)});
    const QString folder = qEnvironmentVariable("MORVICK_SCREENSHOT_DIR");
    controller.window()->resize(900, 760);
    for (SettingsSection section : allSettingsSections()) {
        controller.show(settingsSectionFromRawValue(rawValue(section)));
        EXPECT_EQ(navigation.selection(), section);
        // Pages that fill themselves when shown lay out on the next turn,
        // and the new page fades in over the old one.
        QTest::qWait(50);
        EXPECT_TRUE(test::waitUntil([&] { return !controller.settingsWindow().isFading(); }));
        const QImage image = controller.window()->grab().toImage();
        EXPECT_FALSE(image.isNull());
        if (!folder.isEmpty())
            image.save(folder + QStringLiteral("/settings-") + rawValue(section) + QStringLiteral(".png"));
    }
}

// A settings window over a simulated desktop, at Appearance.
class SettingsWindowAtAppearance : public ::testing::Test {
protected:
    test::DockStoreTestWorld world;
    DockStore& store = world.makeStore();
    AppLocalization localization{world.platform.defaults().standard(), world.platform.defaults().global()};
    SettingsNavigation navigation{SettingsSection::appearance};
    SettingsWindowController controller{store, navigation, localization, world.platform.loginItem(), world.scheduler,
                                        nullptr, {}, {}};
};

TEST_F(SettingsWindowAtAppearance, TheSearchKeepsOnlyTheRowsOfTheShownPageThatSayIt)
{
    controller.show(std::nullopt);
    QLineEdit* search = controller.settingsWindow().searchField();

    search->setText(QStringLiteral("caps lock"));
    EXPECT_EQ(navigation.selection(), SettingsSection::notices);
    auto* notices = controller.window()->findChild<NoticesSettingsPage*>();
    ASSERT_TRUE(notices);
    EXPECT_TRUE(notices->kindRow(DockNoticeKind::capsLock)->isVisible());
    EXPECT_FALSE(notices->kindRow(DockNoticeKind::inputSource)->isVisible()) << "same card, other words";
    EXPECT_FALSE(notices->kindRow(DockNoticeKind::volume)->isVisible()) << "a card without the words goes";

    // A card whose header says it shows whole.
    search->setText(QStringLiteral("Battery"));
    EXPECT_EQ(navigation.selection(), SettingsSection::notices);
    EXPECT_TRUE(notices->kindRow(DockNoticeKind::lowBattery)->isVisible());
    EXPECT_FALSE(notices->kindRow(DockNoticeKind::capsLock)->isVisible());

    search->clear();
    for (DockNoticeKind kind : allDockNoticeKinds)
        EXPECT_TRUE(notices->kindRow(kind)->isVisible()) << rawValue(kind).toStdString();
    // The page's own title shows it whole.
    search->setText(title(SettingsSection::notices));
    EXPECT_TRUE(notices->kindRow(DockNoticeKind::volume)->isVisible());

    // A page that builds its rows again while a search is under way keeps
    // only the rows that say it.
    search->setText(QStringLiteral("recent"));
    ASSERT_EQ(navigation.selection(), SettingsSection::applications);
    auto* applications = controller.window()->findChild<ApplicationsSettingsPage*>();
    ASSERT_TRUE(applications);
    EXPECT_TRUE(applications->recentRow()->isVisible());
    EXPECT_FALSE(applications->runningRow()->isVisible());
    store.createAppFolder(QStringLiteral("Work"), {});
    ASSERT_NE(applications->newFolderButton(), nullptr);
    EXPECT_TRUE(applications->recentRow()->isVisible());
    EXPECT_FALSE(applications->runningRow()->isVisible()) << "rebuilt, still filtered";
    search->clear();
    EXPECT_TRUE(applications->runningRow()->isVisible());
}

// Each page is made when it is chosen, so its state starts afresh, and it
// fades in over the old one only while motion is allowed.
TEST_F(SettingsWindowAtAppearance, AChosenPageIsMadeAfreshAndFadesInOnlyWithMotion)
{
    SettingsWindow& window = controller.settingsWindow();
    int made = 0;
    controller.addToPage(SettingsSection::general, [&made] {
        ++made;
        return new QLabel(QStringLiteral("extra"));
    });
    EXPECT_EQ(made, 0) << "only the page shown exists";
    controller.show(SettingsSection::general);
    EXPECT_EQ(made, 1);

    // Registered outside the program while another page was shown: the
    // General page reads it when it comes back.
    world.platform.simLoginItem().setStatus(LoginItem::Status::Enabled);
    EXPECT_FALSE(window.loginSwitch()->isChecked());

    const struct {
        bool animations;
        bool fades;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        DockPreferences preferences = store.preferences();
        preferences.animationsEnabled = c.animations;
        store.setPreferences(preferences);
        navigation.setSelection(SettingsSection::clipboard);
        EXPECT_EQ(window.isFading(), c.fades) << "animations " << c.animations;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.findChild<ClipboardSettingsPage*>());
        EXPECT_FALSE(window.findChild<AboutSettingsPage*>());
        navigation.setSelection(SettingsSection::general);
        EXPECT_TRUE(window.loginSwitch()->isChecked());
    }
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(test::waitUntil([&] { return !window.isFading(); })) << "the fade ends";
}

} // namespace
} // namespace morvick

namespace morvick {
namespace {

TEST_F(SettingsWindowAtAppearance, TheWindowComesBackAtItsLastSizeAndNeverSmallerThanItsMinimum)
{
    controller.show(std::nullopt);
    QWidget* window = controller.window();
    window->resize(100, 100);
    EXPECT_GE(window->width(), SettingsWindowController::minimumWidth);
    EXPECT_GE(window->height(), SettingsWindowController::minimumHeight);
    window->resize(1000, 720);
    ASSERT_EQ(window->size(), QSize(1000, 720));

    // Opened again, as after a close or a restart.
    SettingsWindowController reopened(store, navigation, localization, world.platform.loginItem(), world.scheduler,
                                      nullptr, {}, {});
    EXPECT_EQ(reopened.window()->size(), QSize(1000, 720));
}

} // namespace
} // namespace morvick

namespace morvick {
namespace {

// The permission list builds its rows again when a state changes; a search
// under way still leaves out the rows that do not say it.
TEST_F(SettingsWindowAtAppearance, PermissionRowsStayFilteredWhenAStateChanges)
{
    world.desktop.permissions().accessibilityTrusted = false;
    controller.show(std::nullopt);
    controller.settingsWindow().searchField()->setText(QStringLiteral("Screen Recording"));
    ASSERT_EQ(navigation.selection(), SettingsSection::integrations);
    auto shownRow = [&](const QString& title) {
        // Rows added to a page on screen show a turn later.
        QCoreApplication::processEvents();
        for (SettingsRow* row : controller.window()->findChildren<SettingsRow*>())
            if (row->title() == title && row->isVisible())
                return true;
        return false;
    };
    const QString accessibility = IntegrationPermissionsView::tr("Accessibility");
    EXPECT_TRUE(shownRow(IntegrationPermissionsView::tr("Screen Recording")));
    EXPECT_FALSE(shownRow(accessibility));
    world.desktop.permissions().accessibilityTrusted = true;
    store.permissions().refreshSystemPermissions();
    EXPECT_TRUE(shownRow(IntegrationPermissionsView::tr("Screen Recording")));
    EXPECT_FALSE(shownRow(accessibility)) << "rebuilt, still filtered";
}

} // namespace
} // namespace morvick
