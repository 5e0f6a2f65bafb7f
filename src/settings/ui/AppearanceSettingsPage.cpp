/*
 * Builds the settings for the dock's look and place and keeps them in step with DockStore. A
 * control's signal goes to edit(), which changes a copy of the preferences and hands it to the
 * store; the store's changed signal runs showPreferences(), which writes the stored values back
 * into the controls. build() makes the whole content anew at construction and when the screens or
 * the language change, and ends with showPreferences(). The per-display lists follow the same
 * screen order, so one index means the same display in each.
 */
#include "settings/ui/AppearanceSettingsPage.h"

#include "dock/model/DockStore.h"
#include "platform/Screens.h"
#include "settings/ui/SettingsKit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace morvick {

namespace {

// Free functions have no tr() of their own, so the page's is named, which also puts these texts in
// its translation context. A value outside the enum gives an empty label.
QString positionLabel(DockPosition position)
{
    switch (position) {
    case DockPosition::left:
        return AppearanceSettingsPage::tr("Left");
    case DockPosition::bottom:
        return AppearanceSettingsPage::tr("Bottom");
    case DockPosition::right:
        return AppearanceSettingsPage::tr("Right");
    case DockPosition::top:
        return AppearanceSettingsPage::tr("Top");
    }
    return {};
}

QString screenName(const ScreenInfo& screen)
{
    // A screen without a name is told apart by its number, as in "Display 2".
    return screen.name.isEmpty() ? AppearanceSettingsPage::tr("Display %1").arg(screen.displayNumber) : screen.name;
}

QString styleDetail(DockSurfaceStyle style)
{
    return style == DockSurfaceStyle::system
               ? AppearanceSettingsPage::tr("Uses the desktop's own colors and follows its accessibility settings.")
               : AppearanceSettingsPage::tr("Applies to the Dock, widgets and their panels.");
}

} // namespace

// A row of checkable buttons in an exclusive group, so checking one unchecks the one before. Each
// button's id is the position's enum value, which turns a click back into a position and lets
// segment() find the button.
SettingsPositionPicker::SettingsPositionPicker(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(AppearanceSettingsPage::tr("Default position"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_segments = new QButtonGroup(this);
    m_segments->setExclusive(true);
    for (DockPosition position : allDockPositions) {
        auto* segment = new QToolButton(this);
        segment->setText(positionLabel(position));
        segment->setCheckable(true);
        segment->setAutoRaise(true);
        segment->setFocusPolicy(Qt::StrongFocus);
        segment->setMinimumSize(54, 22);
        // Every segment is as wide as its bold label, so choosing one never
        // changes the widths.
        QFont bold = segment->font();
        bold.setWeight(QFont::DemiBold);
        // The 20 matches the two side paddings of 10 px in the style sheet below. A bold label 60
        // px wide gives 80; one of 30 px would give 50 and is raised to 54.
        segment->setFixedWidth(std::max(54, QFontMetrics(bold).horizontalAdvance(segment->text()) + 20));
        segment->setStyleSheet(QStringLiteral(
            "QToolButton { border-radius: 5px; padding: 0 10px; }"
            "QToolButton:checked { background: %1; color: %2; font-weight: 600; }"
            "QToolButton:focus { border: 2px solid %1; border-radius: 6px; }")
                                   .arg(settingsBrandColor().name(), settingsBrandInk().name()));
        m_segments->addButton(segment, int(position));
        layout->addWidget(segment);
    }
    // idClicked comes from clicks, not from setChecked, so a value put in by showValue() is not
    // reported as the user's pick.
    connect(m_segments, &QButtonGroup::idClicked, this, [this](int id) { emit picked(DockPosition(id)); });
}

void SettingsPositionPicker::showValue(DockPosition position)
{
    // A position without a button gives null, and the present choice then stays as it is.
    if (QAbstractButton* chosen = segment(position); chosen && !chosen->isChecked())
        chosen->setChecked(true);
}

QAbstractButton* SettingsPositionPicker::segment(DockPosition position) const
{
    return m_segments->button(int(position));
}

// The store is held by reference and must outlive the page. Without a Screens object the page
// still works, but has no rows for single displays.
AppearanceSettingsPage::AppearanceSettingsPage(DockStore& store, Screens* screens, QWidget* parent)
    : QWidget(parent), m_store(store), m_screens(screens)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
    // Connected after build(), because showPreferences() uses the controls that build() makes.
    // Changes made elsewhere reach the page by the same way as its own edits.
    connect(&m_store, &DockStore::changed, this, [this] { showPreferences(); });
    // Showing the values again is not enough here: the number of display rows depends on the
    // screens, so they must be made anew.
    if (m_screens)
        connect(m_screens, &Screens::changed, this, [this] { build(); });
}

QString AppearanceSettingsPage::pointsText(double points)
{
    // Cuts the fraction instead of rounding: 47.9 reads "47 pt".
    return QString::number(qint64(std::trunc(points))) + QStringLiteral(" pt");
}

QString AppearanceSettingsPage::percentText(double scale)
{
    // Rounds to the nearest whole percent: a scale of 1.666 reads "167%".
    return QString::number(std::lround(scale * 100)) + QLatin1Char('%');
}

std::optional<QString> AppearanceSettingsPage::hexColor(const QColor& color)
{
    if (!color.isValid())
        return std::nullopt;
    // Brings colors given in another model, such as HSV, to red, green and blue. The alpha is
    // dropped and the text has no leading #.
    const QColor srgb = color.toRgb();
    // Limits the value to 0 to 1 before scaling to a byte: 0.5 gives 127.5, rounded to 128 and
    // written as 80; a negative value gives 00 and one above 1 gives FF.
    auto component = [](float value) { return int(std::lround(value < 0 ? 0.0 : std::min(double(value), 1.0) * 255)); };
    return QString::asprintf("%02X%02X%02X", component(srgb.redF()), component(srgb.greenF()),
                             component(srgb.blueF()));
}

void AppearanceSettingsPage::setCustomColor(const QColor& color)
{
    // An invalid color has no hex text, so the stored one is left untouched.
    if (const std::optional<QString> hex = hexColor(color))
        edit([&](DockPreferences& preferences) { preferences.dockCustomColor = *hex; });
}

void AppearanceSettingsPage::edit(const std::function<void(DockPreferences&)>& change)
{
    // The change is made on a copy, so the store receives one complete set through its setter and
    // the fields that the callback leaves alone keep their values.
    DockPreferences preferences = m_store.preferences();
    change(preferences);
    m_store.setPreferences(std::move(preferences));
}

void AppearanceSettingsPage::build()
{
    // The rows in the lists below are children of this page and go with it, so the lists must be
    // emptied too; showPreferences() would otherwise use deleted widgets. m_displaysGroup is
    // nulled because it is made again only for two or more screens.
    delete m_body;
    m_displayKeys.clear();
    m_displayPositions.clear();
    m_displayPositionBlocks.clear();
    m_displayShown.clear();
    m_displaysGroup = nullptr;

    auto* page = new SettingsPage(this);
    m_body = page;
    layout()->addWidget(page);

    auto* size = new SettingsGroup;
    size->setHeader(tr("Size"));
    m_iconSize = new SettingsSliderRow(tr("Icon size"), {}, QStringLiteral("preferences-desktop-icons"), 32, 96, 2.0);
    // The inner lambda may take the amount by reference, since edit() calls it before returning.
    // The outer one is kept by the connection and captures only the page. The other controls
    // follow the same pattern.
    connect(m_iconSize, &SettingsSliderRow::amountChanged, this,
            [this](double amount) { edit([&](DockPreferences& preferences) { preferences.iconSize = amount; }); });
    // Small and large at the slider's ends (9 and 15 pt).
    m_iconSize->setMarks(QStringLiteral("application-x-executable"), 12, QStringLiteral("application-x-executable"), 20);
    size->add(m_iconSize);
    size->addDivider();
    m_magnification = new SettingsToggleRow(tr("Magnification"),
                                            tr("Icons and widgets grow as the pointer passes over them."),
                                            QStringLiteral("zoom-in"));
    connect(m_magnification, &SettingsToggleRow::toggled, this,
            [this](bool on) { edit([&](DockPreferences& preferences) { preferences.magnification = on; }); });
    size->add(m_magnification);
    m_scale = new SettingsSliderRow(tr("Magnification amount"), {}, {}, 1.1, 2.5, std::nullopt);
    connect(m_scale, &SettingsSliderRow::amountChanged, this, [this](double amount) {
        edit([&](DockPreferences& preferences) { preferences.magnificationScale = amount; });
    });
    m_scale->setMarks(QStringLiteral("zoom-in"), 13, QStringLiteral("zoom-in"), 19);
    size->add(m_scale, 40);
    page->add(size);

    auto* style = new SettingsGroup;
    style->setHeader(tr("Style"));
    m_style = new SettingsPickerRow(tr("Dock style"), {}, QStringLiteral("preferences-desktop-theme"));
    // Each option carries the enum as an int. The slot below casts it back, and showPreferences()
    // passes the same form to select the option.
    m_style->addOption(tr("Desktop", "Dock style that follows the desktop"), int(DockSurfaceStyle::system));
    m_style->addOption(QStringLiteral("Morvick"), int(DockSurfaceStyle::standard));
    m_style->addOption(tr("Tonal"), int(DockSurfaceStyle::tonal));
    m_style->addOption(tr("Contrast"), int(DockSurfaceStyle::contrast));
    connect(m_style, &SettingsPickerRow::picked, this, [this](const QVariant& value) {
        edit([&](DockPreferences& preferences) { preferences.dockSurfaceStyle = DockSurfaceStyle(value.toInt()); });
    });
    style->add(m_style);
    style->addDivider();
    m_color = new SettingsPickerRow(
        tr("Dock color"), tr("Highlights in widgets and cards. Settings and the tray icon use Morvick colors."),
        QStringLiteral("preferences-color"));
    // These values are stored as they are in dockColorMode. showPreferences() compares with
    // "custom", so that text must stay the same in both places.
    m_color->addOption(QStringLiteral("Morvick"), QStringLiteral("morvick"));
    m_color->addOption(tr("Desktop accent"), QStringLiteral("system"));
    m_color->addOption(tr("Custom color"), QStringLiteral("custom"));
    connect(m_color, &SettingsPickerRow::picked, this, [this](const QVariant& value) {
        edit([&](DockPreferences& preferences) { preferences.dockColorMode = value.toString(); });
    });
    style->add(m_color);
    auto* customRow = new SettingsRow(tr("Custom color"));
    m_customColor = new QPushButton;
    m_customColor->setFixedSize(44, 22);
    customRow->setAccessory(m_customColor);
    connect(m_customColor, &QPushButton::clicked, this, [this] {
        // The stored text lacks the #, so it is added for QColor to read it as hex. A cancelled
        // dialog returns an invalid color, and then nothing is written.
        const QColor chosen = QColorDialog::getColor(QColor(QLatin1Char('#') + m_store.preferences().dockCustomColor),
                                                     window(), tr("Custom color"));
        if (chosen.isValid())
            setCustomColor(chosen);
    });
    // showPreferences() shows or hides what add() returns here, rather than the row itself.
    m_customColorHolder = style->add(customRow, 40);
    page->add(style);

    auto* place = new SettingsGroup;
    place->setHeader(tr("Position on screen"));
    auto* defaultRow = new SettingsRow(tr("Default position"), {}, QStringLiteral("view-split-top-bottom"));
    m_position = new SettingsPositionPicker;
    defaultRow->setAccessory(m_position);
    m_position->setAccessibleName(tr("Default position"));
    connect(m_position, &SettingsPositionPicker::picked, this, [this](DockPosition position) {
        edit([&](DockPreferences& preferences) { preferences.position = position; });
    });
    place->add(defaultRow);
    // Without a Screens object the list is empty, and only the default position and the inset
    // remain in this group.
    const QList<ScreenInfo> screens = m_screens ? m_screens->screens() : QList<ScreenInfo>{};
    for (const ScreenInfo& screen : screens) {
        const QString key = screen.displayKey();
        // Divider and picker share one widget, so hiding the block leaves no stray line behind.
        auto* block = new QWidget;
        auto* blockLayout = new QVBoxLayout(block);
        blockLayout->setContentsMargins(0, 0, 0, 0);
        blockLayout->setSpacing(14);
        blockLayout->addWidget(new SettingsDivider(block));
        auto* row = new SettingsPickerRow(screenName(screen), tr("Its own position, or the default."),
                                          QStringLiteral("video-display"), block);
        row->addOption(tr("Use default"), QString());
        for (DockPosition position : allDockPositions)
            row->addOption(positionLabel(position), rawValue(position));
        // The key is captured by value and names the display itself, so the choice does not depend
        // on the order of the screens.
        connect(row, &SettingsPickerRow::picked, this, [this, key](const QVariant& value) {
            edit([&](DockPreferences& preferences) {
                // A value that names no position removes the entry instead of storing one. Whether
                // a display has its own position is thus told by its key being in the map, which
                // is what showPreferences() tests.
                if (const std::optional<DockPosition> position = dockPositionFromRawValue(value.toString()))
                    preferences.displayPositions.insert(key, *position);
                else
                    preferences.displayPositions.remove(key);
            });
        });
        blockLayout->addWidget(row);
        place->add(block);
        m_displayKeys << key;
        m_displayPositions << row;
        m_displayPositionBlocks << block;
    }
    place->addDivider();
    m_inset = new SettingsSliderRow(tr("Screen inset"), tr("Distance between the Dock and the edge of the screen."),
                                    QStringLiteral("go-bottom"), 8, 48, 2.0);
    connect(m_inset, &SettingsSliderRow::amountChanged, this,
            [this](double amount) { edit([&](DockPreferences& preferences) { preferences.bottomInset = amount; }); });
    m_inset->setMarks(QStringLiteral("go-bottom"), 13, QStringLiteral("go-top"), 13);
    place->add(m_inset);
    page->add(place);

    // A single screen gets no switches, as there would be no other to leave the dock on.
    // m_displayShown then stays empty while the other lists hold one entry.
    if (screens.size() >= 2) {
        m_displaysGroup = new SettingsGroup;
        m_displaysGroup->setHeader(tr("Displays"));
        for (int i = 0; i < screens.size(); ++i) {
            if (i > 0)
                m_displaysGroup->addDivider();
            const QString key = screens.at(i).displayKey();
            auto* row = new SettingsToggleRow(tr("Show Morvick on %1", "Display toggle").arg(screenName(screens.at(i))),
                                              {}, QStringLiteral("video-display"));
            connect(row, &SettingsToggleRow::toggled, this, [this, key](bool shown) {
                // The preference lists the hidden displays, not the shown ones, so a display that
                // was never switched off counts as shown. Turning the switch on therefore removes
                // the key.
                edit([&](DockPreferences& preferences) {
                    if (shown)
                        preferences.hiddenDisplays.remove(key);
                    else
                        preferences.hiddenDisplays.insert(key);
                });
            });
            m_displaysGroup->add(row);
            m_displayShown << row;
        }
        m_displaysGroup->add(new SettingsNote(
            tr("Morvick leaves the displays you turn off, and reserves no space there."),
            QStringLiteral("dialog-information")));
        page->add(m_displaysGroup);
    }
    // The controls are new and do not hold the stored values yet.
    showPreferences();
}

void AppearanceSettingsPage::showPreferences()
{
    const DockPreferences& preferences = m_store.preferences();
    m_iconSize->showValue(preferences.iconSize, pointsText(preferences.iconSize));
    m_magnification->showValue(preferences.magnification);
    m_scale->showValue(preferences.magnificationScale, percentText(preferences.magnificationScale));
    // The amount keeps its value while magnification is off; it just cannot be changed.
    m_scale->setEnabled(preferences.magnification);
    m_style->showValue(int(preferences.dockSurfaceStyle));
    m_style->setDetail(styleDetail(preferences.dockSurfaceStyle));
    m_color->showValue(preferences.dockColorMode);
    m_customColorHolder->setVisible(preferences.dockColorMode == QLatin1String("custom"));
    m_customColor->setStyleSheet(
        QStringLiteral("background: #%1; border-radius: 4px;").arg(preferences.dockCustomColor));
    m_position->showValue(preferences.position);
    m_inset->showValue(preferences.bottomInset, pointsText(preferences.bottomInset));

    const bool several = m_displayKeys.size() >= 2;
    // Collects the connected displays that are not hidden; hidden keys of displays that are not
    // connected play no part. With A and B connected and B hidden the list is {A}: A's switch is
    // locked and B's stays usable. Once B is shown the list is {A, B}, equal to neither single
    // key, and both can be switched.
    QStringList shown;
    for (const QString& key : std::as_const(m_displayKeys))
        if (!preferences.hiddenDisplays.contains(key))
            shown << key;
    for (int i = 0; i < m_displayKeys.size(); ++i) {
        const QString& key = m_displayKeys.at(i);
        const auto own = preferences.displayPositions.constFind(key);
        const bool hasOwn = own != preferences.displayPositions.constEnd();
        // With one display its own position would only double the default, so the row is hidden.
        // If an own position is stored, the row stays visible, since it overrides the default and
        // could not be cleared otherwise.
        m_displayPositionBlocks.at(i)->setVisible(several || hasOwn);
        m_displayPositions.at(i)->showValue(hasOwn ? rawValue(*own) : QString());
        // Guards the case of a single screen, where there are positions but no switches.
        if (i < m_displayShown.size()) {
            m_displayShown.at(i)->showValue(!preferences.hiddenDisplays.contains(key));
            // The last display showing the dock cannot be turned off.
            m_displayShown.at(i)->toggle()->setEnabled(shown != QStringList{key});
        }
    }
}

void AppearanceSettingsPage::changeEvent(QEvent* event)
{
    // Labels are translated as they are made, so the page is rebuilt. The values come back from
    // the store, so the rebuild loses no setting.
    if (event->type() == QEvent::LanguageChange && m_body)
        build();
    QWidget::changeEvent(event);
}

} // namespace morvick
