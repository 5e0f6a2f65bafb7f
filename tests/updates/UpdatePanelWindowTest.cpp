/*
 * Drives the real update panel through its model and checks the widgets it shows, which are found
 * by object name. A test fills the model with versions, notes and a phase, makes the panel over
 * it, calls present on the panel, and then looks for the panel among the application's top-level
 * widgets. From there a new phase handed to the model changes the panel that is already showing,
 * so the widget pointers fetched once serve the whole test. Each panel is ordered out when its
 * test or loop round ends. Motion is either allowed or switched off through a callable given to
 * the panel, and steps that take time are waited for.
 */
#include "app/ShellArtwork.h"
#include "foundation/Localization.h"
#include "platform/Images.h"
#include "platform/SimPlatform.h"
#include "support/TestSupport.h"
#include "updates/ui/ReleaseNotesView.h"
#include "updates/ui/UpdatePanelWindow.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <algorithm>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <gtest/gtest.h>

namespace morvick {
namespace {

using Phase = MorvickUpdateModel::Phase;

// Finds the panel by the name of its widget, because the tests otherwise hold just an UpdatePanel.
// The first match wins, and without one the result is null, so callers assert on it before they
// look for children.
QWidget* updatePanelWidget()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("MorvickUpdatePanel"))
            return widget;
    }
    return nullptr;
}

// Saves what the panel shows when the run asks for screenshots.
void saveUpdatePanelShot(QWidget* panel, const QString& name)
{
    // An unset variable reads as an empty string, so an ordinary run writes no files.
    const QString folder = qEnvironmentVariable("MORVICK_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    // Creates missing parent folders too; save then picks the image format from the suffix in
    // `name`.
    QDir().mkpath(folder);
    panel->grab().save(folder + QLatin1Char('/') + name);
}

// A panel offering an update with these notes, shown without taking the focus.
std::unique_ptr<UpdatePanel> offerNotes(MorvickUpdateModel& model, const Images& images, const QString& notes,
                                        bool reduceMotion)
{
    // Notes and phase go into the model before the panel exists, so its very first showing already
    // has the sections in it.
    model.setNotes("x", MorvickReleaseNotes(notes));
    model.present({Phase::Available, {}, std::nullopt, "Download Update", "Later", nullptr, nullptr, nullptr});
    // The flag is captured by value because the panel keeps being used after this function, and
    // its parameter, are gone.
    std::unique_ptr<UpdatePanel> panel
        = makeUpdatePanelWindow(model, images, QImage(), [reduceMotion] { return reduceMotion; });
    panel->present(false);
    return panel;
}

TEST(UpdatePanelWindow, ShowsTheNotesWhileAnUpdateIsOfferedAndTheStatusOtherwise)
{
    SimPlatform platform;
    MorvickUpdateModel model;
    // Counted by the callback given to the model below, which captures it by reference. It is
    // declared before the panel and therefore outlives it.
    int installs = 0;
    int laters = 0;
    model.setVersions("1.0.0", "1.2.0");
    // One introductory paragraph and three headed sections. The same HTML is handed over twice
    // below, once reduced to plain text and once parsed into sections.
    const QString notes = "<p>This release makes the dock quicker to reach and easier to read.</p>"
                          "<h2>New Features</h2><ul><li>Release notes in the update panel</li>"
                          "<li>Updates verified before they are unpacked</li></ul>"
                          "<h2>Fixes</h2><ul><li>Cards close on Escape</li><li>Folders keep their order</li>"
                          "<li>The trash counts hidden files</li></ul><h2>Improvements</h2><p>Faster start</p>";
    model.setNotes(plainTextFromHTML(notes), MorvickReleaseNotes(notes));
    model.setNotesURL(QUrl("https://example.org/notes"));
    // The values are the phase, the message, the progress, the two button titles and then the
    // callbacks. The first callback belongs to the primary button, as the click below shows.
    model.present({Phase::Available, {}, std::nullopt, "Download Update", "Later", [&] { ++installs; },
                   [&] { ++laters; }, nullptr});
    const std::unique_ptr<UpdatePanel> panel = makeUpdatePanelWindow(model, platform.images(), brandIcon(76, 1.0));
    panel->present(true);
    QWidget* window = updatePanelWidget();
    ASSERT_TRUE(window);
    auto* scroll = window->findChild<QScrollArea*>("UpdateReleaseNotes");
    auto* primary = window->findChild<QPushButton*>("UpdatePrimaryButton");
    auto* status = window->findChild<QWidget*>("UpdateStatusCard");
    ASSERT_TRUE(scroll && primary && status);
    // The notes and the status card exclude each other: an offered update shows the notes, the
    // failure further down shows the card.
    EXPECT_TRUE(scroll->isVisible());
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(window->width(), 580);
    saveUpdatePanelShot(window, "update-panel-release-notes.png");

    // click() emits its signal directly, so the count can be read on the next line without running
    // the event loop.
    primary->click();
    EXPECT_EQ(installs, 1);
    auto* notesView = qobject_cast<ReleaseNotesView*>(scroll->widget());
    ASSERT_TRUE(notesView);
    // Collapsed here on purpose: the check in the downloading phase relies on this state surviving
    // two changes of phase.
    notesView->toggle(MorvickReleaseSection::Kind::Fixes);
    EXPECT_TRUE(notesView->isCollapsed(MorvickReleaseSection::Kind::Fixes));

    // A failure shows its message in the status card, never the old notes.
    model.present({Phase::Failure, "The update is not signed with Morvick's key, so it was not installed.",
                   std::nullopt, "Done", {}, nullptr, nullptr, nullptr});
    // The panel was not presented again. It follows the model by itself, and `scroll` and `status`
    // are still the widgets found at the start.
    EXPECT_FALSE(scroll->isVisible());
    EXPECT_TRUE(status->isVisible());
    saveUpdatePanelShot(window, "update-panel-failure.png");

    // Downloading: the progress takes the primary button's place.
    model.present({Phase::Downloading, {}, 0.456, {}, "Cancel", nullptr, [&] { ++laters; }, nullptr});
    EXPECT_FALSE(primary->isVisible());
    auto* progress = window->findChild<QWidget*>("UpdateProgress");
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    // The collapsed kind stays collapsed for later notes.
    EXPECT_TRUE(notesView->isCollapsed(MorvickReleaseSection::Kind::Fixes));
    saveUpdatePanelShot(window, "update-panel-downloading.png");
    panel->orderOut();
}

// The versions read "current → new" until the update is ready, then the new
// one alone; the percentage is written as the interface language writes it.
TEST(UpdatePanelWindow, TheVersionPillAndThePercentageFollowThePhaseAndTheLanguage)
{
    SimPlatform platform;
    MorvickUpdateModel model;
    model.setVersions("1.0.0", "1.2.0");
    model.present({Phase::Available, {}, std::nullopt, "Download Update", "Later", nullptr, nullptr, nullptr});
    const std::unique_ptr<UpdatePanel> panel = makeUpdatePanelWindow(model, platform.images(), QImage());
    panel->present(false);
    QWidget* window = updatePanelWidget();
    ASSERT_TRUE(window);
    auto* current = window->findChild<QLabel*>("UpdateCurrentVersion");
    auto* arrow = window->findChild<QLabel*>("UpdateVersionArrow");
    auto* latest = window->findChild<QLabel*>("UpdateLatestVersion");
    ASSERT_TRUE(current && arrow && latest);
    // isVisible() is true only when the ancestors are shown as well, so the panel has to be
    // presented before this check.
    EXPECT_TRUE(current->isVisible() && arrow->isVisible());
    EXPECT_EQ(current->text(), QStringLiteral("1.0.0"));
    EXPECT_EQ(latest->text(), QStringLiteral("1.2.0"));
    // The two versions must differ in text colour, so that old and new can be told apart.
    EXPECT_NE(current->palette().color(QPalette::WindowText), latest->palette().color(QPalette::WindowText));
    model.present({Phase::Ready, {}, std::nullopt, "Install and Relaunch", "Later", nullptr, nullptr, nullptr});
    EXPECT_FALSE(current->isVisible());
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_TRUE(latest->isVisible());

    // A default-constructed QLocale takes the current default. It is kept here because the loop
    // replaces that process-wide default, which later tests would otherwise inherit.
    const QLocale before;
    Translations translations;
    // The progress 0.456 is 45.6 percent and is shown rounded as 46. French puts a narrow no-break
    // space before the sign, Spanish a no-break space, English and Portuguese nothing.
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {
        {"en", "46%"},
        {"fr", "46\u202f%"},
        {"es", "46\u00a0%"},
        {"pt", "46%"},
    };
    // Fetched as a QProgressBar, since the expected text is read from its format.
    auto* progress = window->findChild<QProgressBar*>("UpdateProgress");
    ASSERT_TRUE(progress);
    for (const auto& c : cases) {
        ASSERT_TRUE(translations.setLanguage(QString::fromLatin1(c.language)));
        // The translations and the number format are switched separately, and both before the
        // model presents the progress again.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.language)));
        model.present({Phase::Downloading, {}, 0.456, {}, "Cancel", nullptr, nullptr, nullptr});
        QCoreApplication::processEvents(); // the panel hears of the language
        EXPECT_EQ(progress->format(), QString::fromUtf8(c.shown)) << c.language;
    }
    ASSERT_TRUE(translations.setLanguage(QStringLiteral("en")));
    QLocale::setDefault(before);
    panel->orderOut();
}

// With motion allowed a section closes and opens in place, its chevron
// turning; without, at once.
TEST(UpdatePanelWindow, SectionsOpenAndCloseInPlace)
{
    SimPlatform platform;
    for (const bool reduceMotion : {false, true}) {
        MorvickUpdateModel model;
        // Two sections, with Fixes named first; the card lookup below depends on that order.
        const std::unique_ptr<UpdatePanel> panel
            = offerNotes(model, platform.images(), "# Fixes\n- One\n- Two\n# New\n- Three", reduceMotion);
        QWidget* window = updatePanelWidget();
        ASSERT_TRUE(window);
        auto* notes = qobject_cast<ReleaseNotesView*>(window->findChild<QScrollArea*>("UpdateReleaseNotes")->widget());
        ASSERT_TRUE(notes);
        // The first card is taken to be the one for Fixes, the section toggled below.
        QFrame* fixes = window->findChildren<QFrame*>("ReleaseSectionCard").constFirst();
        auto* items = fixes->findChild<QWidget*>("ReleaseSectionItems");
        auto* chevron = fixes->findChild<QWidget*>("ReleaseSectionChevron");
        ASSERT_TRUE(items && chevron);
        // At rest means three things together: the items are shown or hidden as asked, the chevron
        // stands exactly at 0 degrees (open) or -90 (closed), and no graphics effect is left on
        // the items. A motion halfway through fails at least one of them.
        auto settled = [&](bool open) {
            return items->isVisible() == open && chevron->property("angle").toDouble() == (open ? 0.0 : -90.0)
                   && !items->graphicsEffect();
        };
        ASSERT_TRUE(settled(true));
        notes->toggle(MorvickReleaseSection::Kind::Fixes);
        EXPECT_TRUE(notes->isCollapsed(MorvickReleaseSection::Kind::Fixes));
        // No events are processed between the toggle and this check. Without motion the end state
        // must already be there, while with motion the items have to be visible still.
        if (reduceMotion)
            EXPECT_TRUE(settled(false));
        else
            EXPECT_TRUE(items->isVisible()); // still closing
        EXPECT_TRUE(test::waitUntil([&] { return settled(false); }));
        // Toggled three times in a row: each motion gives way to the next, and it ends open.
        notes->toggle(MorvickReleaseSection::Kind::Fixes);
        // From closed, the three toggles mean open, close, open, so the odd number decides the end
        // state. No events run between them, so each one meets the motion before it unfinished.
        notes->toggle(MorvickReleaseSection::Kind::Fixes);
        notes->toggle(MorvickReleaseSection::Kind::Fixes);
        EXPECT_TRUE(test::waitUntil([&] { return settled(true); }));
        EXPECT_FALSE(notes->isCollapsed(MorvickReleaseSection::Kind::Fixes));
        panel->orderOut();
    }
}

TEST(UpdatePanelWindow, TheNotesComeInOnceUnlessMotionIsOff)
{
    SimPlatform platform;
    for (const bool reduceMotion : {true, false}) {
        MorvickUpdateModel model;
        const std::unique_ptr<UpdatePanel> panel
            = offerNotes(model, platform.images(), "# Fixes\n- One\n# New\n- Two", reduceMotion);
        QWidget* window = updatePanelWidget();
        ASSERT_TRUE(window);
        const QList<QFrame*> cards = window->findChildren<QFrame*>("ReleaseSectionCard");
        ASSERT_EQ(cards.size(), 2);
        // A card that is fading in carries a graphics effect, so counting the effects counts the
        // cards still in motion.
        const auto fading = [&cards] {
            return std::count_if(cards.begin(), cards.end(), [](QFrame* card) { return card->graphicsEffect() != nullptr; });
        };
        // Read straight after the first showing: both cards fade when motion is allowed, none when
        // it is off.
        EXPECT_EQ(fading(), reduceMotion ? 0 : 2);
        EXPECT_TRUE(test::waitUntil([&] { return fading() == 0; }));
        // Shown again: nothing replays.
        panel->orderOut();
        // The same panel is shown a second time, and the count must be zero at once, without
        // waiting, even where motion is allowed.
        panel->present(false);
        EXPECT_EQ(fading(), 0);
        panel->orderOut();
    }
}

} // namespace
} // namespace morvick
