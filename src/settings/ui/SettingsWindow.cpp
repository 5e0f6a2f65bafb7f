/*
 * Runs a window in which a sidebar choice, a search or a language change all end in one place,
 * showSelection, which draws the sidebar and header and swaps the page when the chosen section
 * differs from the built one. A sidebar click only sets the navigation's selection; the page
 * follows from its changed signal. Added pages are made by registered makers and dropped on the
 * next switch, while the General page is built once and merely hidden. The search narrows first
 * the sidebar, then the cards and rows of the page on screen. The language and General controls
 * are refreshed from their sources, not from their own state.
 */
#include "settings/ui/SettingsWindow.h"
#include "foundation/DesktopWords.h"

#include "settings/SettingsNavigation.h"
#include "settings/ui/IntegrationPermissionsView.h"
#include "settings/ui/SettingsKit.h"
#include "settings/ui/SettingsLivePage.h"
#include "system/shell/AppLocalization.h"
#include "system/shell/LoginItemService.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QListWidget>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace morvick {

namespace {

// A page's name that does not fit first shrinks a little, then is cut.
class SettingsSidebarDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills in text, icon and font first, since the fitting measures that text in
    // that font. Without a text there is nothing to fit, and without a widget there is no style to
    // ask for the room.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->text.isEmpty() || !option->widget)
            return;
        const QRect room = option->widget->style()->subElementRect(QStyle::SE_ItemViewItemText, option, option->widget);
        // The style keeps a little of the room as a margin around the text.
        const int margin = option->widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, option, option->widget) + 1;
        // The margin is taken off both sides: with 180 pixels of room and a margin of 3, the text
        // has 174. The option holds its font metrics as a separate copy, so they are renewed below
        // to match the changed font.
        option->font = settingsFittedFont(option->font, option->text, room.width() - 2 * margin, 0.85);
        option->fontMetrics = QFontMetrics(option->font);
    }
};

} // namespace

// The colours are written into the sheets as plain text and do not follow the palette by
// themselves; showActionLook calls this again when the look changes. The search field and the
// sidebar must exist by then.
void SettingsWindow::styleSidebar()
{
    // The search on a card-coloured tile, with a gold ring while it has the keyboard.
    m_search->setStyleSheet(QStringLiteral("QLineEdit#SettingsSearch { border: 1.5px solid transparent;"
                                           " border-radius: 10px; padding: 5px 8px; background: %2; }"
                                           "QLineEdit#SettingsSearch:focus { border-color: %1; }")
                                .arg(settingsBrandColor().name(), SettingsPalette::of(this).card.name()));
    // Rows on a rounded tile: gold with ink when chosen, a faint tint under
    // the pointer; the column itself is painted by the window.
    QColor hover = palette().color(QPalette::WindowText);
    hover.setAlphaF(0.05f);
    // The hover colour is written with its alpha (HexArgb); the plain name() used for the other
    // two would drop it and paint a solid tile.
    m_sidebar->setStyleSheet(
        QStringLiteral("QListWidget#SettingsSidebar { background: transparent; border: none; outline: none; }"
                       "QListWidget#SettingsSidebar::item { padding: 5px 8px; border-radius: 10px; }"
                       "QListWidget#SettingsSidebar::item:selected { background: %1; color: %2; }"
                       "QListWidget#SettingsSidebar::item:hover:!selected:enabled { background: %3; }")
            .arg(settingsBrandColor().name(), settingsBrandInk().name(), hover.name(QColor::HexArgb)));
}

void SettingsWindow::paintEvent(QPaintEvent*)
{
    // The canvas behind the pages, and the sidebar's colour from the window's
    // left edge to halfway between the sidebar and the pages, top to bottom.
    const SettingsPalette colours = SettingsPalette::of(this);
    QPainter painter(this);
    painter.fillRect(rect(), colours.canvas);
    const int spacing = layout() ? std::max(0, layout()->spacing()) : 0;
    // QRect::right() is the last column inside the rectangle, hence the 1. A sidebar at x 12 and
    // 220 wide has right() 231; with a spacing of 6 the colour ends at 232 + 3 = 235. A layout may
    // report a negative spacing, which the line above turns into 0.
    const int edge = m_sidebar->geometry().right() + 1 + spacing / 2;
    painter.fillRect(QRect(0, 0, edge, height()), colours.sidebar);
}

QFont SettingsWindow::headerTitleFont(const QFont& base)
{
    QFont font = base;
    font.setPointSizeF(22);
    font.setWeight(QFont::DemiBold);
    // A rounded face where the desktop has one (they name themselves so);
    // otherwise the desktop's own face, which every other text uses.
    const QStringList families = QFontDatabase::families();
    // Takes the first family that matches. The space in " Round" keeps out names that merely end
    // in those letters, such as a "Background". The base family is listed second, for characters
    // the rounded face lacks.
    const auto rounded = std::ranges::find_if(families, [](const QString& family) {
        return family.contains(QLatin1String("Rounded"), Qt::CaseInsensitive)
            || family.endsWith(QLatin1String(" Round"), Qt::CaseInsensitive);
    });
    if (rounded != families.end())
        font.setFamilies({*rounded, base.family()});
    return font;
}

// Widgets are made with empty texts, then wired up, and only then filled by retranslate and
// showSelection, which touch nearly all of them. The navigation, localization and login item are
// held by reference and must outlive the window.
SettingsWindow::SettingsWindow(SettingsNavigation& navigation, AppLocalization& localization, LoginItem& loginItem,
                               std::function<void()> importSettings)
    : QWidget(nullptr, Qt::Window)
    , m_navigation(navigation)
    , m_localization(localization)
    , m_loginItemSource(loginItem)
{
    setObjectName(QStringLiteral("MorvickSettingsWindow"));
    // The contrast callback is a public member that can only be set after construction, so this
    // first sheet is made without it; showEvent brings the sheet up to date.
    setStyleSheet(settingsActionStyleSheet(this));
    m_focusRing = new SettingsFocusRing(this);
    auto* layout = new QHBoxLayout(this);
    auto* side = new QVBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("SettingsSearch"));
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(220);
    m_sidebar = new QListWidget(this);
    m_sidebar->setObjectName(QStringLiteral("SettingsSidebar"));
    m_sidebar->setFixedWidth(220);
    m_sidebar->setFrameShape(QFrame::NoFrame);
    m_sidebar->setSpacing(1);
    m_sidebar->viewport()->setAutoFillBackground(false);
    m_sidebar->setItemDelegate(new SettingsSidebarDelegate(m_sidebar));
    styleSidebar();
    // Sized ahead because the items are created group by group but stored at their section's
    // index. Each section has to appear in a group below: one left out would leave a null item,
    // which retranslate and filterSections dereference.
    m_sectionItems.resize(allSettingsSections().size());
    const QList<QList<SettingsSection>> grouped = {
        {SettingsSection::general},
        {SettingsSection::appearance, SettingsSection::behavior, SettingsSection::notices,
         SettingsSection::applications},
        {SettingsSection::widgets, SettingsSection::clipboard},
        {SettingsSection::integrations, SettingsSection::about},
    };
    for (const QList<SettingsSection>& sections : grouped) {
        // The first group gets no title, as m_groups is still empty. Titles are matched to groups
        // by position in retranslate, so a group added or moved here needs the same change there.
        SidebarGroup group{nullptr, sections};
        // A group's title is no page: it cannot be chosen.
        if (!m_groups.isEmpty()) {
            group.title = new QListWidgetItem(m_sidebar);
            group.title->setFlags(Qt::NoItemFlags);
            QFont small = group.title->font();
            small.setPointSizeF(10);
            small.setWeight(QFont::DemiBold);
            group.title->setFont(small);
        }
        for (SettingsSection section : sections) {
            auto* item = new QListWidgetItem(QString(), m_sidebar);
            item->setData(Qt::UserRole, int(section));
            m_sectionItems[int(allSettingsSections().indexOf(section))] = item;
        }
        m_groups << group;
    }
    m_noMatch = new QLabel(this);
    m_noMatch->setWordWrap(true);
    m_noMatch->setFixedWidth(220);
    setSecondary(m_noMatch);
    m_noMatch->hide();
    side->addWidget(m_search);
    side->addWidget(m_noMatch);
    side->addWidget(m_sidebar, 1);
    layout->addLayout(side);
    // textChanged also fires when the text is cleared by code, so Escape brings the pages back
    // through this same path.
    connect(m_search, &QLineEdit::textChanged, this, [this] { filterSections(); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    // Escape empties the search and leaves it; the clear button only empties it.
    auto* clear = new QShortcut(QKeySequence(Qt::Key_Escape), m_search, nullptr, nullptr, Qt::WidgetShortcut);
    // Tied to the field by its WidgetShortcut context: it fires only while the field itself has
    // the focus, and Escape elsewhere in the window is left alone.
    connect(clear, &QShortcut::activated, this, [this] {
        m_search->clear();
        m_search->clearFocus();
    });

    auto* page = new QVBoxLayout;
    m_title = new QLabel(this);
    m_title->setFont(headerTitleFont(m_title->font()));
    m_title->setWordWrap(true);
    m_subtitle = new QLabel(this);
    m_subtitle->setWordWrap(true);
    QFont small = m_subtitle->font();
    small.setPointSizeF(12);
    m_subtitle->setFont(small);
    setSecondary(m_subtitle);
    m_pageArea = new QWidget(this);
    m_pages = new QVBoxLayout(m_pageArea);
    m_pages->setContentsMargins(0, 0, 0, 0);
    m_pages->setSpacing(16);
    // Has to come before the import button is connected below, because buildGeneralPage is what
    // sets m_import.
    m_general = buildGeneralPage();
    m_pages->addWidget(m_general);
    connect(m_import, &QPushButton::clicked, this, [importSettings = std::move(importSettings)] {
        if (importSettings)
            importSettings();
    });
    // The header: the page's symbol on its tile, its title and its summary,
    // at most as wide as a page's column and centred above it, as the column is.
    auto* headerBlock = new QWidget(this);
    // 700 for the content plus the left and right margins of 24 makes 748. In a column 900 wide,
    // the stretches on both sides share the remaining 152, 76 each.
    headerBlock->setMaximumWidth(700 + 2 * 24);
    auto* header = new QHBoxLayout(headerBlock);
    header->setContentsMargins(24, 28, 24, 6);
    header->setSpacing(14);
    m_headerTile = new SettingsSymbolTile(QString(), this);
    m_headerTile->setFixedSize(40, 40);
    auto* headings = new QVBoxLayout;
    headings->setSpacing(3);
    headings->addWidget(m_title);
    headings->addWidget(m_subtitle);
    header->addWidget(m_headerTile, 0, Qt::AlignTop);
    header->addLayout(headings, 1);
    auto* headerRow = new QHBoxLayout;
    headerRow->addStretch(0);
    headerRow->addWidget(headerBlock, 1);
    headerRow->addStretch(0);
    page->addLayout(headerRow);
    page->addSpacing(10);
    // A page's own scroll area takes the height below the title.
    page->addWidget(m_pageArea, 1);
    layout->addLayout(page, 1);

    // Group titles are not in m_sectionItems, and a cleared selection passes a null item; both
    // give -1 and leave the navigation as it is.
    connect(m_sidebar, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        const int index = item ? int(m_sectionItems.indexOf(item)) : -1;
        if (index >= 0)
            m_navigation.setSelection(allSettingsSections().at(index));
    });
    connect(&m_navigation, &SettingsNavigation::changed, this, [this] { showSelection(); });
    connect(&m_localization, &AppLocalization::changed, this, [this] { showLanguage(); });
    // Approved or removed outside the program: read again on return.
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // The login item service exists only while General is the built page.
        if (state == Qt::ApplicationActive && m_loginItem)
            m_loginItem->refreshStatus();
    });
    // The first page is built in here. No maker can be registered yet, so it starts without added
    // content; addToPage joins that to it later.
    retranslate();
    showSelection();
}

// Defined here, where LoginItemService is a complete type: the header only declares it, and
// unique_ptr needs the full type to delete it.
SettingsWindow::~SettingsWindow() = default;

namespace {

// Whether the widget shows once `ancestor` does: rows just added to a page on
// screen are shown a turn later, and count as shown already.
bool showsWithin(const QWidget* widget, const QWidget* ancestor)
{
    // A child that was never shown also counts as hidden in Qt; the ExplicitShowHide attribute
    // tells it from one hidden on purpose. The ancestor itself is not tested, so a page that is
    // still hidden as a whole does not make its rows count as hidden.
    for (const QWidget* step = widget; step && step != ancestor; step = step->parentWidget())
        if (step->isHidden() && step->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
    return true;
}

} // namespace

// Connects the rebuilt signal of the content itself and of each such widget inside it;
// findChildren leaves out the widget it is called on, hence the prepend. Qt drops the connections
// when the content is deleted.
template <class Rebuilding>
void SettingsWindow::keepFilteredWhenRebuilt(QWidget* content, void (Rebuilding::*rebuilt)())
{
    QList<Rebuilding*> found = content->findChildren<Rebuilding*>();
    if (auto* self = qobject_cast<Rebuilding*>(content))
        found.prepend(self);
    for (Rebuilding* part : std::as_const(found))
        connect(part, rebuilt, this, [this] { filterRows(); });
}

// Null when the section is not in the list: indexOf gives -1, for which value() returns a default.
QListWidgetItem* SettingsWindow::sidebarItem(SettingsSection section) const
{
    return m_sectionItems.value(int(allSettingsSections().indexOf(section)));
}

// Makers are kept for good and run in the order they were added each time their section is built.
// An empty maker is stored but skipped.
void SettingsWindow::addToPage(SettingsSection section, PageMaker make)
{
    m_makers.append({section, make});
    // Joins the page on screen at once.
    if (m_built == section && make) {
        // The new content has not been through the current search yet, so the filter runs again.
        addContent(make());
        filterRows();
    }
}

// Where the content goes depends on m_built, which must therefore already name the page being
// filled. A maker may return null, which adds nothing.
void SettingsWindow::addContent(QWidget* content)
{
    if (!content)
        return;
    if (m_built == SettingsSection::general) {
        // What other parts put on General joins its Startup card, under a
        // divider that goes with it.
        auto* joined = new QWidget;
        auto* rows = new QVBoxLayout(joined);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->addWidget(new SettingsDivider);
        rows->addWidget(content);
        m_startup->add(joined);
        joined->show();
        // The wrapper is recorded, not the content, so that dropping the page takes the divider
        // along with it.
        m_content << joined;
    } else {
        content->setParent(m_pageArea);
        m_pages->addWidget(content);
        // setParent leaves a widget hidden, so show() has to follow it.
        content->show();
        m_content << content;
    }
    // A page that builds its rows again keeps the search's filter.
    keepFilteredWhenRebuilt<SettingsLivePage>(content, &SettingsLivePage::rebuilt);
    keepFilteredWhenRebuilt<IntegrationPermissionsView>(content, &IntegrationPermissionsView::rebuilt);
}

// The order matters. The need for a fade is judged from the old page, a running fade is ended, the
// old page is grabbed, and only then is it taken down. m_built changes before the makers run,
// because addContent reads it.
void SettingsWindow::buildPage(SettingsSection section)
{
    // The first page has nothing to fade from, and a hidden window would fade unseen. Without a
    // motionAllowed callback pages switch at once.
    const bool fade = m_built && isVisible() && motionAllowed && motionAllowed();
    endFade();
    // Grabbed after endFade, so the picture is not taken through a half-transparent effect left by
    // the previous switch.
    const QPixmap before = fade ? m_pageArea->grab() : QPixmap();
    // Dropped after this turn: the choice may come from one of its buttons.
    // Until then it stays the window's, hidden, and goes with the window.
    for (const QPointer<QWidget>& content : std::as_const(m_content)) {
        if (!content)
            continue;
        content->hide();
        // Taken out of its layout now, or the old content would stay a layout item beside the new
        // until it is deleted. Content on General sits in a card and not directly in the page
        // area, so the layout is found through its parent.
        if (QLayout* holder = content->parentWidget() ? content->parentWidget()->layout() : nullptr)
            holder->removeWidget(content);
        content->deleteLater();
    }
    m_content.clear();
    m_filteredOut.clear();
    m_built = section;
    m_general->setVisible(section == SettingsSection::general);
    if (section == SettingsSection::general)
        renewLoginItem();
    else
        m_loginItem.reset();
    for (const auto& [page, make] : std::as_const(m_makers))
        if (page == section && make)
            addContent(make());
    if (fade)
        fadeFrom(before);
}

// Replacing the service destroys the previous one and its connections. The status is shown once by
// hand, as the new service has not signalled a change yet.
void SettingsWindow::renewLoginItem()
{
    // Each showing reads the login item's status afresh.
    m_loginItem = std::make_unique<LoginItemService>(m_loginItemSource);
    connect(m_loginItem.get(), &LoginItemService::changed, this, [this] { showLoginItem(); });
    showLoginItem();
}

// Called once the new page stands in the page area. The picture is a child of the window, like the
// page area, so the same geometry lays it exactly on top.
void SettingsWindow::fadeFrom(const QPixmap& before)
{
    // The old page, as it was drawn, fades out above the new one fading in.
    auto* old = new QLabel(this);
    // Clicks during the fade reach the new page beneath the picture.
    old->setAttribute(Qt::WA_TransparentForMouseEvents);
    old->setPixmap(before);
    old->setGeometry(m_pageArea->geometry());
    auto* oldOpacity = new QGraphicsOpacityEffect(old);
    old->setGraphicsEffect(oldOpacity);
    old->show();
    old->raise();
    m_fadingOut = old;
    auto* newOpacity = new QGraphicsOpacityEffect(m_pageArea);
    newOpacity->setOpacity(0.0);
    m_pageArea->setGraphicsEffect(newOpacity);

    auto* fade = new QParallelAnimationGroup(this);
    // Both opacities run together for 160 ms on the same curve, so they add up to 1 throughout.
    // Halfway, at 80 ms, OutQuad has reached 0.75: the old page is at 0.25 and the new one at
    // 0.75.
    auto animate = [fade](QObject* target, double from, double to) {
        auto* step = new QPropertyAnimation(target, "opacity", fade);
        step->setDuration(160);
        step->setEasingCurve(QEasingCurve::OutQuad);
        step->setStartValue(from);
        step->setEndValue(to);
        fade->addAnimation(step);
    };
    animate(oldOpacity, 1.0, 0.0);
    animate(newOpacity, 0.0, 1.0);
    connect(fade, &QAbstractAnimation::finished, this, [this] { endFade(); });
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

// Ends a fade whether it ran out or is cut short by the next switch, and may be called when none
// is running.
void SettingsWindow::endFade()
{
    if (m_fade) {
        QAbstractAnimation* fade = m_fade;
        // Cleared before stop(), so that anything stop() sets off, including a finished signal
        // leading back here, finds no fade in progress.
        m_fade = nullptr;
        fade->stop();
        fade->deleteLater();
    }
    if (m_fadingOut) {
        m_fadingOut->hide();
        m_fadingOut->deleteLater();
        m_fadingOut = nullptr;
    }
    // Removing the effect also deletes it, and the page draws at full opacity again however far
    // the fade had come.
    m_pageArea->setGraphicsEffect(nullptr);
}

// Makes the three cards of General and, along the way, sets the members that retranslate,
// showLanguage and showLoginItem fill in. The texts stay empty until then.
QWidget* SettingsWindow::buildGeneralPage()
{
    auto* general = new QWidget(this);
    auto* column = new QVBoxLayout(general);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    m_startup = new SettingsGroup(general);
    m_loginRow = new SettingsToggleRow({}, {}, QStringLiteral("system-shutdown"));
    // clicked comes from the user's click and not from setChecked, so showLoginItem can set the
    // switch without asking for a change again.
    m_login = m_loginRow->toggle();
    // The switch shows the status as read; moving it asks for the change.
    connect(m_login, &QCheckBox::clicked, this, [this](bool on) {
        if (m_loginItem)
            m_loginItem->setEnabled(on);
        // The click has already flipped the switch. Showing the status again puts it back when the
        // request did not lead to Enabled, and brings up the error if there is one.
        showLoginItem();
    });
    m_startup->add(m_loginRow);
    m_loginNote = new QLabel;
    m_loginNote->setWordWrap(true);
    setSecondary(m_loginNote);
    m_startup->add(m_loginNote, 40);
    column->addWidget(m_startup);

    auto* languages = new SettingsGroup(general);
    m_languageRow = new SettingsPickerRow({}, {}, QStringLiteral("preferences-desktop-locale"));
    m_language = m_languageRow->picker();
    // Entries follow the order of allAppLanguages, and both the handler below and showLanguage go
    // by that index.
    for (AppLanguage language : allAppLanguages())
        m_language->addItem(QString(), QVariant::fromValue(int(language)));
    // activated reports only the user's choice, so the setCurrentIndex in showLanguage does not
    // select a language again.
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < allAppLanguages().size())
            m_localization.select(allAppLanguages().at(index));
    });
    languages->add(m_languageRow);
    column->addWidget(languages);

    auto* importing = new SettingsGroup(general);
    m_importRow = new SettingsRow({}, {}, QStringLiteral("document-import"));
    m_import = new QPushButton;
    m_importRow->setAccessory(m_import);
    importing->add(m_importRow);
    column->addWidget(importing);
    column->addStretch(1);
    return general;
}

// Sets the texts at construction and again on each language change. The search runs anew at the
// end, because the same query may find other pages and rows in the new language.
void SettingsWindow::retranslate()
{
    setWindowTitle(tr("Dock Settings", "Settings window title"));
    for (int i = 0; i < allSettingsSections().size(); ++i)
        m_sectionItems.at(i)->setText(title(allSettingsSections().at(i)));
    // One entry per group, in the order the constructor made them; the first is empty for the
    // group without a title.
    const QStringList groupTitles = {QString(), tr("Dock", "Settings sidebar group"),
                                     tr("Tools", "Settings sidebar group"), tr("System", "Settings sidebar group")};
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups.at(i).title)
            m_groups.at(i).title->setText(groupTitles.value(i));
    m_startup->setHeader(tr("Startup"));
    m_loginRow->setTitle(tr("Start Morvick at login"));
    m_login->setAccessibleName(tr("Start Morvick at login"));
    // QT_TRANSLATE_NOOP only marks a text for the translation files and yields it untranslated, so
    // the context is passed to desktopText separately.
    m_loginRow->setDetail(desktopText("morvick::SettingsWindow",
        QT_TRANSLATE_NOOP("morvick::SettingsWindow", "Open Morvick automatically when you sign in to your Mac."),
        QT_TRANSLATE_NOOP("morvick::SettingsWindow", "Open Morvick automatically when you sign in.")));
    m_languageRow->setTitle(tr("Language"));
    m_language->setAccessibleName(tr("Language"));
    m_languageRow->setDetail(tr("Morvick's language, independent of the system's."));
    m_importRow->setTitle(desktopText("morvick::SettingsWindow",
                                      QT_TRANSLATE_NOOP("morvick::SettingsWindow", "Import macOS Dock"),
                                      QT_TRANSLATE_NOOP("morvick::SettingsWindow", "Pin the Desktop’s Favourites")));
    m_importRow->setDetail(desktopText(
        "morvick::SettingsWindow",
        QT_TRANSLATE_NOOP("morvick::SettingsWindow",
                          "Bring your pinned apps, folders and compatible Dock preferences into Morvick."),
        QT_TRANSLATE_NOOP("morvick::SettingsWindow",
                          "Pin the applications your desktop keeps as favourites, as Morvick did at its first start.")));
    m_import->setText(tr("Import…"));
    m_search->setPlaceholderText(tr("Search settings"));
    // The field's own clear button.
    for (QAction* action : m_search->findChildren<QAction*>()) {
        action->setToolTip(tr("Clear search"));
        action->setText(tr("Clear search"));
    }
    m_noMatch->setText(tr("No matching settings"));
    filterSections();
    showLanguage();
    showSelection();
}

// Hides the sidebar pages the query does not find, then moves the selection if the page shown is
// among them, and last narrows the rows of the page. It goes by section order, so "first" is the
// first in allSettingsSections, which need not be the topmost in the sidebar.
void SettingsWindow::filterSections()
{
    const QString query = m_search->text();
    std::optional<SettingsSection> first;
    for (int i = 0; i < allSettingsSections().size(); ++i) {
        const SettingsSection section = allSettingsSections().at(i);
        const bool found = matches(section, query);
        m_sectionItems.at(i)->setHidden(!found);
        if (found && !first)
            first = section;
    }
    // A group with no page found goes, title and all.
    for (const SidebarGroup& group : std::as_const(m_groups))
        if (group.title)
            group.title->setHidden(std::ranges::none_of(group.sections, [this](SettingsSection section) {
                // Reads the hidden state set by the loop above, so it has to run after it.
                return !sidebarItem(section)->isHidden();
            }));
    // Nothing found: the page shown stays, and the sidebar says so.
    m_noMatch->setVisible(!first);
    // The page shown stays while the search still finds it; otherwise the
    // first page found is shown.
    if (first && !matches(m_navigation.selection(), query))
        m_navigation.setSelection(*first);
    // Needed even when the selection stays, since the rows depend on the query too. If it did
    // change, the rows were already filtered on the way through showSelection, and a second run
    // gives the same result.
    filterRows();
}

// Works in two passes: the first sorts the rows of each visible card into matching and others, the
// second hides. Nothing is hidden before it is known that something matches, so a page without a
// hit is left whole.
void SettingsWindow::filterRows()
{
    // What an earlier search hid comes back first.
    for (const QPointer<QWidget>& widget : std::as_const(m_filteredOut))
        if (widget)
            widget->show();
    // The entries are QPointers because a page that rebuilds deletes its rows; those read as null
    // and are passed over.
    m_filteredOut.clear();
    const QString query = m_search->text().trimmed();
    // Empty during construction, when retranslate filters before the first page is built.
    if (!m_built)
        return;
    const SettingsSection section = *m_built;
    // A page found by its title shows whole.
    if (query.isEmpty() || settingsSearchFinds(title(section), query))
        return;
    auto found = [&](const QString& text) { return settingsSearchFinds(text, query); };
    // The widget that stands for a row in its card (a slider row holds its title row).
    auto standing = [](SettingsRow* row) -> QWidget* {
        // Hiding only the title row would leave the slider standing without its name.
        if (auto* slider = qobject_cast<SettingsSliderRow*>(row->parentWidget()))
            return slider;
        return row;
    };
    // What the first pass found in one card. A matching header keeps the whole card, whatever its
    // rows say.
    struct Card {
        SettingsGroup* group;
        bool header;
        QList<QWidget*> matching;
        QList<QWidget*> others;
    };
    QList<Card> cards;
    bool any = false;
    // A copy, so that General can be searched first without entering m_content, whose widgets
    // buildPage deletes.
    QList<QPointer<QWidget>> contents = m_content;
    if (section == SettingsSection::general)
        contents.prepend(m_general);
    for (const QPointer<QWidget>& content : std::as_const(contents)) {
        if (!content)
            continue;
        for (SettingsGroup* group : content->findChildren<SettingsGroup*>()) {
            // Cards and rows the page itself keeps hidden are left out. Otherwise they would be
            // recorded as filtered and shown by the next search.
            if (!showsWithin(group, content))
                continue;
            Card card{group, found(group->headerText()), {}, {}};
            for (SettingsRow* row : group->findChildren<SettingsRow*>()) {
                QWidget* shown = standing(row);
                // Several rows can stand for the same slider row; it is counted once, by the first
                // of them.
                if (!showsWithin(shown, group) || card.matching.contains(shown) || card.others.contains(shown))
                    continue;
                if (found(row->title()) || found(row->detail()))
                    card.matching << shown;
                else
                    card.others << shown;
            }
            any = any || card.header || !card.matching.isEmpty();
            cards << card;
        }
    }
    // Words that name the page but no row of it: the page shows whole.
    if (!any)
        return;
    auto hide = [this](QWidget* widget) {
        widget->hide();
        m_filteredOut << widget;
    };
    // If a query on General matches just the Language row, the startup and import cards have no
    // match and go whole, while the language card stays with that row.
    for (const Card& card : std::as_const(cards)) {
        if (card.header)
            continue;
        if (card.matching.isEmpty()) {
            hide(card.group);
            continue;
        }
        for (QWidget* other : card.others)
            hide(other);
        // In a card narrowed to its matching rows all visible dividers go, since they could end up
        // beside a hidden row. Those already hidden are not recorded, so they stay hidden later.
        for (SettingsDivider* divider : card.group->findChildren<SettingsDivider*>())
            if (divider->isVisibleTo(card.group))
                hide(divider);
    }
}

// Brings sidebar, header and page in line with the navigation. It may run at any time: after a
// change of language or look the section is the same, and only the drawing is renewed.
void SettingsWindow::showSelection()
{
    const SettingsSection section = m_navigation.selection();
    // Setting the current item signals back into the navigation, so it is done only when the item
    // differs, as when the choice came from elsewhere.
    if (m_sidebar->currentItem() != sidebarItem(section))
        m_sidebar->setCurrentItem(sidebarItem(section));
    // The chosen page's name in semibold, the others regular, all at 13 pt.
    // Its symbol in ink on the gold tile, the others' in the secondary colour.
    QColor secondary = palette().color(QPalette::WindowText);
    secondary.setAlphaF(0.6f);
    m_sidebar->setIconSize(QSize(20, 20));
    for (int i = 0; i < m_sectionItems.size(); ++i) {
        QListWidgetItem* item = m_sectionItems.at(i);
        const bool chosen = item == sidebarItem(section);
        QFont font = m_sidebar->font();
        font.setPointSizeF(13);
        font.setWeight(chosen ? QFont::DemiBold : QFont::Normal);
        item->setFont(font);
        // Drawn for the screen's pixel ratio and tinted here, so the symbols have to be made again
        // when the colours change; showActionLook sees to that.
        const QPixmap symbol = settingsTintedSymbol(symbolName(allSettingsSections().at(i)),
                                                    chosen ? settingsBrandInk() : secondary, 18, devicePixelRatioF());
        QIcon icon;
        // Shown as drawn, selected or not.
        icon.addPixmap(symbol, QIcon::Normal);
        // Without a pixmap for this mode, Qt would derive one from the normal pixmap and tint it.
        icon.addPixmap(symbol, QIcon::Selected);
        item->setIcon(symbol.isNull() ? QIcon() : icon);
    }
    m_title->setText(title(section));
    m_subtitle->setText(subtitle(section));
    m_headerTile->setSymbol(symbolName(section));
    if (m_built != section)
        buildPage(section);
    // After buildPage, because freshly made content is unfiltered.
    filterRows();
}

// Renames the entries in place, so the list keeps its order. A language missing from the list
// gives index -1, which leaves the picker without a choice.
void SettingsWindow::showLanguage()
{
    // "Same as macOS" follows the interface language; the names stay as written.
    for (int i = 0; i < allAppLanguages().size(); ++i)
        m_language->setItemText(i, label(allAppLanguages().at(i)));
    m_language->setCurrentIndex(int(allAppLanguages().indexOf(m_localization.language())));
}

// Does nothing while another page is built, as there is no service to ask. Any status other than
// Enabled shows the switch off, and the note takes up room only while there is an error.
void SettingsWindow::showLoginItem()
{
    if (!m_loginItem)
        return;
    m_login->setChecked(m_loginItem->status() == LoginItem::Status::Enabled);
    const std::optional<QString>& error = m_loginItem->error();
    m_loginNote->setText(error.value_or(QString()));
    m_loginNote->setVisible(error.has_value());
}

void SettingsWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // Light or dark, and the desktop's contrast: the buttons follow.
    if (event->type() == QEvent::PaletteChange || (event->type() == QEvent::ActivationChange && isActiveWindow()))
        showActionLook();
    QWidget::changeEvent(event);
}

// Does nothing while the sheet's text is unchanged, which keeps repeated activations cheap and
// stops the round if setting the sheet raises further change events. The sidebar's sheets and
// symbols carry colours of their own and are renewed with it.
void SettingsWindow::showActionLook()
{
    const QString sheet = settingsActionStyleSheet(this, increasedContrast && increasedContrast());
    if (sheet == styleSheet())
        return;
    setStyleSheet(sheet);
    styleSidebar();
    showSelection();
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    // Approved or removed outside the program while the window was away.
    if (m_loginItem)
        m_loginItem->refreshStatus();
    // Catches a contrast setting that changed while the window was hidden, and the callback
    // assigned after construction.
    showActionLook();
    QWidget::showEvent(event);
}

void SettingsWindow::moveEvent(QMoveEvent* event)
{
    // Moves made before the window is shown, such as placing it at a saved frame, are not
    // reported. saveGeometry holds position and size together, so moving and resizing report the
    // same kind of value.
    QWidget::moveEvent(event);
    if (isVisible() && frameChanged)
        frameChanged(saveGeometry());
}

void SettingsWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (isVisible() && frameChanged)
        frameChanged(saveGeometry());
}

void SettingsWindow::closeEvent(QCloseEvent* event)
{
    // The base class decides first; willClose is called only for a close that is accepted, while
    // the window is still on screen.
    QWidget::closeEvent(event);
    if (event->isAccepted() && willClose)
        willClose();
}

} // namespace morvick
