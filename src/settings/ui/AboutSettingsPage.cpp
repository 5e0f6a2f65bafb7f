/*
 * Builds the About page from the brand, the version, the addresses and the update controls,
 * leaving out the last two when there is nothing to show or control. The constructor reads the
 * update setting into a member and calls build(), which makes all the content under one child
 * widget. A language change calls build() again, so what must outlast a rebuild is kept in
 * members, while the pointers to child widgets are set anew each time. Link rows act through
 * openAddress, which can be replaced from outside.
 */
#include "settings/ui/AboutSettingsPage.h"

#include "settings/ui/SettingsKit.h"
#include "updates/MorvickUpdateService.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#ifndef MORVICK_WEBSITE
#define MORVICK_WEBSITE ""
#endif
#ifndef MORVICK_SUPPORT_ADDRESS
#define MORVICK_SUPPORT_ADDRESS ""
#endif

namespace morvick {

namespace {

// A row that opens its address when clicked anywhere, or on Space or Return.
class AboutLinkRow final : public SettingsRow {
public:
    AboutLinkRow(const QString& title, const QString& symbol, const QString& shown, std::function<void()> open)
        : SettingsRow(title, {}, symbol), m_open(std::move(open))
    {
        auto* accessory = new QLabel(shown + QStringLiteral("  ↗"));
        // Plain text, so that characters in the address are not read as rich text markup.
        accessory->setTextFormat(Qt::PlainText);
        setSecondary(accessory);
        setAccessory(accessory);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(title);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release must fall inside the row, so a press can be taken back by dragging off it
        // before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_open();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt reports the keypad's Enter as a key of its own, apart from Return. Other keys go to
        // the base class instead of being swallowed here.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_open();
        else
            SettingsRow::keyPressEvent(event);
    }

private:
    std::function<void()> m_open;
};

} // namespace

// The service is neither owned nor watched: the update controls call it through this pointer, so
// it must outlive the page if it is not null.
AboutSettingsPage::AboutSettingsPage(MorvickUpdateService* updates, const QImage& brandMark, QWidget* parent)
    : QWidget(parent)
    , openAddress([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , m_updates(updates)
    , m_mark(brandMark)
{
    // Read once: a change made elsewhere shows when the page is made again.
    if (m_updates)
        m_automaticValue = m_updates->automaticChecksEnabled();
    // This outer layout is made once and must exist before build(), which adds the page through
    // layout().
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

QString AboutSettingsPage::versionText(const QString& version, const QString& build)
{
    const QString shown = version.isEmpty() ? QStringLiteral("1.0") : version;
    // The build is left out when it is empty or repeats the shown version: "1.2" with "45" gives
    // "Version 1.2 (45)", while "1.2" with "1.2" gives "Version 1.2".
    if (!build.isEmpty() && build != shown)
        return tr("Version %1 (%2)", "About version").arg(shown, build);
    return tr("Version %1", "About version").arg(shown);
}

QUrl AboutSettingsPage::website()
{
    // Only a secure web address counts.
    const QUrl url(QString::fromUtf8(MORVICK_WEBSITE));
    // Another scheme or a missing host yields an invalid QUrl, which build() takes as no website.
    return url.scheme() == QLatin1String("https") && !url.host().isEmpty() ? url : QUrl();
}

QString AboutSettingsPage::supportAddress()
{
    const QString address = QString::fromUtf8(MORVICK_SUPPORT_ADDRESS);
    // A rough check, not a full validation: an address with two @ signs or with a space becomes
    // empty, and its row is left out.
    return address.count(QLatin1Char('@')) == 1 && !address.contains(QLatin1Char(' ')) ? address : QString();
}

void AboutSettingsPage::build()
{
    // Deletes the old page with all its children and takes it out of the layout; on the first run
    // the pointer is null, which delete accepts. Pointers that may not be set again below must be
    // nulled, or the accessors would return deleted widgets.
    delete m_body;
    m_website = nullptr;
    auto* page = new SettingsPage(this);
    m_body = page;
    layout()->addWidget(page);

    auto* brand = new SettingsGroup;
    auto* stack = new QWidget;
    auto* column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 14, 0, 14);
    column->setSpacing(10);
    if (!m_mark.isNull()) {
        auto* mark = new QLabel;
        mark->setPixmap(QPixmap::fromImage(m_mark));
        mark->setFixedSize(96, 96);
        // The image is stretched to the 96 by 96 box without keeping its proportions, so a mark
        // that is not square looks distorted.
        mark->setScaledContents(true);
        mark->setAccessibleName(QStringLiteral("Morvick"));
        column->addWidget(mark, 0, Qt::AlignHCenter);
    }
    auto* name = new QLabel(QStringLiteral("Morvick"));
    QFont big = name->font();
    big.setPointSizeF(26);
    big.setWeight(QFont::DemiBold);
    name->setFont(big);
    column->addWidget(name, 0, Qt::AlignHCenter);
    auto* tagline = new QLabel(tr("A place for everything you open."));
    column->addWidget(tagline, 0, Qt::AlignHCenter);
    m_version = new QLabel(versionText(QCoreApplication::applicationVersion(), QString()));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_version->setContentsMargins(10, 4, 10, 4);
    // A label fills its background with the Window color only when this is on; without it the pill
    // color set below would not show.
    m_version->setAutoFillBackground(true);
    QPalette pill = m_version->palette();
    pill.setColor(QPalette::Window, SettingsPalette::of(this).action);
    m_version->setPalette(pill);
    column->addWidget(m_version, 0, Qt::AlignHCenter);
    brand->add(stack);
    page->add(brand);

    // The addresses the build names; a build that names none shows no card.
    const QUrl site = website();
    const QString support = supportAddress();
    if (site.isValid() || !support.isEmpty()) {
        auto* resources = new SettingsGroup;
        resources->setHeader(tr("Resources"));
        if (site.isValid()) {
            // The address is captured by value because the local ends with build(). openAddress is
            // looked up at the click, so a replacement set after construction is used.
            m_website = resources->add(new AboutLinkRow(tr("Website"), QStringLiteral("applications-internet"),
                                                        site.host(), [this, site] { openAddress(site); }));
        }
        if (!support.isEmpty()) {
            if (site.isValid())
                resources->addDivider();
            const QUrl mail(QStringLiteral("mailto:") + support);
            resources->add(new AboutLinkRow(tr("Contact support"), QStringLiteral("mail-message-new"), support,
                                            [this, mail] { openAddress(mail); }));
        }
        page->add(resources);
    }

    m_updatesGroup = nullptr;
    m_automatic = nullptr;
    m_check = nullptr;
    if (!m_updates)
        return;
    auto* updates = new SettingsGroup;
    updates->setHeader(tr("Software Updates"));
    auto* automatic = new SettingsToggleRow(tr("Automatically check for updates"), {},
                                            QStringLiteral("system-software-update"));
    // Shown from the page's own copy, which the slot below keeps up to date, so a rebuild in
    // another language keeps the user's last choice.
    automatic->showValue(m_automaticValue);
    m_automatic = automatic->toggle();
    // Only a change by the user writes the setting, never showing the page.
    connect(automatic, &SettingsToggleRow::toggled, this, [this](bool on) {
        m_automaticValue = on;
        m_updates->setAutomaticChecksEnabled(on);
    });
    updates->add(automatic);
    updates->addDivider();
    auto* check = new SettingsRow(tr("Check now"), {}, QStringLiteral("view-refresh"));
    m_check = new QPushButton(tr("Check for Updates…"));
    connect(m_check, &QPushButton::clicked, this, [this] { m_updates->checkForUpdates(); });
    check->setAccessory(m_check);
    updates->add(check);
    m_updatesGroup = updates;
    page->add(updates);
}

void AboutSettingsPage::changeEvent(QEvent* event)
{
    // The texts are translated when the widgets are made, so a new language needs new widgets.
    // Before the first build there is nothing to replace.
    if (event->type() == QEvent::LanguageChange && m_body)
        build();
    QWidget::changeEvent(event);
}

} // namespace morvick
