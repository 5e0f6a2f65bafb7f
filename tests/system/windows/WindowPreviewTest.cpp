/*
 * Checks how an application's windows are listed, captured as thumbnails and shown on a card.
 * refresh() fills the service's list, load() then captures the missing pictures as the manual
 * scheduler advances, and end() empties the list but keeps the pictures for a while. The card
 * follows the service by itself: tests change the service and read the result from the card's
 * tiles and texts. A refresh has to come before a load, since the load works on the listed
 * windows.
 */
#include "system/windows/WindowPreviewService.h"
#include "system/windows/ui/WindowPreviewCard.h"

#include "foundation/Localization.h"
#include "foundation/Scheduler.h"
#include "model/DockApplication.h"
#include "platform/SimPlatform.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimWindowAccessibility.h"
#include "platform/sim/SimWindowCapture.h"
#include "support/TestSupport.h"
#include "system/session/DesktopActivityGate.h"

#include <QEnterEvent>
#include <QLocale>
#include <gtest/gtest.h>

using namespace morvick;

namespace {

// One scale serves both sides and is capped at 1, with a box of 176 × 110. For 400 × 1000 it is
// 110 / 1000 = 0.11, giving 44 × 110; for 1000 × 400 it is 0.176, giving 176 × 70.4, rounded to
// 70. A window without width gets the whole box, and 1001 × 3 keeps a height of 1 instead of
// vanishing.
TEST(WindowPreviewSizes, ThumbnailsFitTheBoxAndNeverGrow)
{
    const struct {
        QSizeF window;
        QSizeF thumbnail;
    } table[] = {
        {{400, 1000}, {44, 110}},
        {{1000, 400}, {176, 70}},
        {{100, 50}, {100, 50}},
        {{176, 110}, {176, 110}},
        {{0, 300}, {176, 110}},
        {{1001, 3}, {176, 1}},
    };
    for (const auto& row : table)
        EXPECT_EQ(WindowPreviewService::thumbnailSize(row.window), row.thumbnail) << row.window.width();
    EXPECT_EQ(WindowPreviewService::maxOfDoubles({}), std::nullopt);
    EXPECT_EQ(WindowPreviewService::maxOfDoubles({1, 3, 2}), 3.0);
}

// The word comes from the chosen language and the digits from the default locale, so English with
// an Egyptian locale mixes both. A count of 1 gives an empty text.
TEST(WindowPreviewCount, TheCountTakesTheLanguagesPluralAndTheLocalesDigits)
{
    const QLocale before;
    Translations translations;
    const struct {
        const char* language;
        QLocale locale;
        int count;
        QString text;
    } table[] = {
        {"en", QLocale(QLocale::English, QLocale::UnitedStates), 1, QString()},
        {"en", QLocale(QLocale::English, QLocale::UnitedStates), 2, QStringLiteral("2 windows")},
        {"pt", QLocale(QLocale::Portuguese, QLocale::Brazil), 3, QStringLiteral("3 janelas")},
        {"es", QLocale(QLocale::Spanish, QLocale::Spain), 2, QStringLiteral("2 ventanas")},
        {"fr", QLocale(QLocale::French, QLocale::France), 8, QStringLiteral("8 fenêtres")},
        {"en", QLocale(QLocale::Arabic, QLocale::Egypt), 2, QStringLiteral("\u0662 windows")},
    };
    for (const auto& row : table) {
        ASSERT_TRUE(translations.setLanguage(QString::fromLatin1(row.language)));
        QLocale::setDefault(row.locale);
        EXPECT_EQ(WindowPreviewCard::countText(row.count), row.text) << row.language << ' ' << row.count;
    }
    // Locale and language are shared by the whole process. Both are put back because later tests
    // expect texts such as "2 windows".
    QLocale::setDefault(before);
    ASSERT_TRUE(translations.setLanguage(QStringLiteral("en")));
}

// The service is built from platform and gate by its initialiser, so both have to be declared
// before it.
struct Previews : ::testing::Test {
    SimPlatform platform;
    SimDesktop& desktop = platform.desktop();
    SimWindowAccessibility windows{desktop};
    DesktopActivityGate gate;
    WindowPreviewService service{WindowPreviewService::Dependencies{
        platform.workspace(), platform.windowList(), platform.windowServer(), gate, &platform.accessibility(),
        &platform.windowCapture(), &platform.manualScheduler(), &platform.screens()}};
    DockApplication editor;
    int pid = 0;

    // Makes the DockApplication match the simulated one: the same bundle identifier and the path
    // under which it was installed. No window is added here, so each test decides what there is to
    // preview.
    void SetUp() override
    {
        const QString path = desktop.addApplication({QStringLiteral("com.example.editor"), QStringLiteral("Editor")}).path;
        pid = desktop.launch(QStringLiteral("com.example.editor"));
        editor.id = QStringLiteral("com.example.editor");
        editor.url = QUrl::fromLocalFile(path);
        editor.bundleIdentifier = QStringLiteral("com.example.editor");
        editor.name = QStringLiteral("Editor");
        editor.isRunning = true;
    }
    // Adds a window to the editor and returns its number. The defaults describe a window that is
    // listed: on screen, titled and opaque.
    quint32 add(QRectF bounds, bool minimized = false, QString title = QStringLiteral("Note"), double alpha = 1)
    {
        SimWindow window;
        window.title = title;
        window.bounds = bounds;
        window.minimized = minimized;
        window.alpha = alpha;
        return desktop.addWindow(pid, window);
    }
    // The cast holds because the simulated platform supplies a SimWindowCapture. Tests compare
    // counts to tell a new capture from a kept picture.
    int captures() const { return static_cast<SimWindowCapture&>(platform.windowCapture()).captureCount(); }
    void advance(double seconds) { platform.manualScheduler().advance(seconds); }
};

// The limits are 80 × 60 and some opacity: 79 wide, 59 high or alpha 0 is left out, while exactly
// 80 × 60 is listed. Six such windows come first, the newest in front, and leave two of the eight
// places for minimised ones, which keep the order they were added in. With three more there are
// nine on screen, so the last place goes to one of those.
TEST_F(Previews, OnScreenWindowsFrontToBackThenMinimisedOnesUpToEight)
{
    add(QRectF(0, 0, 79, 300));                              // too narrow
    add(QRectF(0, 0, 300, 59));                              // too low
    add(QRectF(0, 0, 300, 300), false, QStringLiteral("Gone"), 0); // transparent
    for (int i = 0; i < 5; ++i)
        add(QRectF(0, 0, 300, 300), true, QStringLiteral("Min %1").arg(i));
    for (int i = 0; i < 6; ++i)
        add(QRectF(0, 0, 80, 60), false, QStringLiteral("Doc %1").arg(i));
    ASSERT_TRUE(service.refresh(editor));
    QStringList titles;
    for (const WindowPreview& preview : service.previews())
        titles << preview.title;
    EXPECT_EQ(titles, (QStringList{"Doc 5", "Doc 4", "Doc 3", "Doc 2", "Doc 1", "Doc 0", "Min 0", "Min 1"}));
    EXPECT_TRUE(service.previews().last().minimized);

    for (int i = 6; i < 9; ++i)
        add(QRectF(0, 0, 300, 300), false, QStringLiteral("Doc %1").arg(i));
    ASSERT_TRUE(service.refresh(editor));
    EXPECT_EQ(service.previews().size(), 8);
    EXPECT_FALSE(service.previews().last().minimized) << "eight on screen: no minimised window";
}

TEST_F(Previews, ThumbnailsArriveOneByOneAndAreKeptForAWhile)
{
    add(QRectF(0, 0, 1000, 400), false, QStringLiteral("Wide"));
    add(QRectF(0, 0, 400, 300), true, QStringLiteral("Away"));
    ASSERT_TRUE(service.refresh(editor));
    WindowPreviewCard card(editor, service, {}, {});
    service.load(editor);
    EXPECT_TRUE(service.loading());
    EXPECT_TRUE(card.emptyText().isEmpty()) << "windows are listed while they load";
    ASSERT_EQ(card.tiles().size(), 2);
    EXPECT_EQ(card.headerCount(), QStringLiteral("2 windows"));
    advance(0.15);
    EXPECT_FALSE(service.loading());
    ASSERT_EQ(service.previews().size(), 2);
    // The 1000 × 400 window fits the box as 176 × 70, and a scale of 2 makes that 352 × 140
    // pixels.
    EXPECT_EQ(service.previews()[0].image.size(), QSize(352, 140)) << "box size times the backing scale";
    EXPECT_FALSE(service.previews()[1].image.isNull()) << "the minimised window too";
    ASSERT_EQ(card.tiles().size(), 2);
    EXPECT_FALSE(card.tiles()[0]->preview().image.isNull());
    EXPECT_EQ(card.tiles()[1]->thumbnailOpacity(), 0.7);
    EXPECT_EQ(card.tiles()[1]->toolTip(), QStringLiteral("Away — Minimized"));
    EXPECT_EQ(WindowPreviewTile::hint(service.previews()[1]), QStringLiteral("Restores this window"));

    // Closed and opened again within 10 s: shown at once, captured no more.
    const int taken = captures();
    // end() clears the visible list but not the kept pictures. Five seconds later refresh() fills
    // them in again, so load() finds nothing to do and the number of captures stands still.
    service.end();
    EXPECT_TRUE(service.previews().isEmpty());
    advance(5);
    ASSERT_TRUE(service.refresh(editor));
    EXPECT_FALSE(service.previews()[0].image.isNull());
    service.load(editor);
    EXPECT_FALSE(service.loading()) << "nothing left to capture";
    EXPECT_EQ(captures(), taken);

    // Ten seconds after closing, the caches are gone.
    service.end();
    advance(10);
    EXPECT_EQ(service.cachedCount(), 0);
    ASSERT_TRUE(service.refresh(editor));
    EXPECT_TRUE(service.previews()[0].image.isNull());
}

TEST_F(Previews, AHoveredTileStaysHoveredWhenItsThumbnailArrivesAndTheThumbnailFadesIn)
{
    add(QRectF(0, 0, 400, 300), false, QStringLiteral("One"));
    add(QRectF(0, 0, 400, 300), false, QStringLiteral("Two"));
    ASSERT_TRUE(service.refresh(editor));
    WindowPreviewCard card(editor, service, {}, {});
    ASSERT_EQ(card.tiles().size(), 2);
    WindowPreviewTile* hovered = card.tiles()[1];
    // Sent straight to the tile, so the hover does not depend on a real pointer. The card must
    // update this tile in place when the picture comes: a new tile would have lost the hover and
    // restarted any highlight.
    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QCoreApplication::sendEvent(hovered, &enter);
    ASSERT_TRUE(hovered->hovered());

    service.load(editor);
    advance(0.15);
    ASSERT_FALSE(service.previews()[1].image.isNull());
    ASSERT_EQ(card.tiles().size(), 2);
    EXPECT_EQ(card.tiles()[1], hovered) << "the same tile, not a new one";
    EXPECT_TRUE(hovered->hovered());
    EXPECT_FALSE(hovered->preview().image.isNull());
    // The picture is set at once and only its fade takes time, so the tile already holds an image
    // while the fade is below 1. Its end is waited for, not reached with advance().
    EXPECT_LT(hovered->thumbnailFade(), 1.0) << "fading in";
    EXPECT_TRUE(test::waitUntil([&] { return hovered->thumbnailFade() == 1.0; }));
}

// With animations off the fade is at 1 as soon as the picture is there, so nothing has to be
// waited for.
TEST_F(Previews, WithoutAnimationsAThumbnailShowsAtOnce)
{
    add(QRectF(0, 0, 400, 300));
    ASSERT_TRUE(service.refresh(editor));
    WindowPreviewCard::Appearance still;
    still.animated = false;
    WindowPreviewCard card(editor, service, {}, still);
    service.load(editor);
    advance(0.15);
    ASSERT_EQ(card.tiles().size(), 1);
    EXPECT_FALSE(card.tiles()[0]->preview().image.isNull());
    EXPECT_EQ(card.tiles()[0]->thumbnailFade(), 1.0);
}

// The clock has not moved when end() comes, so the capture is still pending. After a further
// second none has been counted and the list is still empty: an ended load must not bring windows
// back.
TEST_F(Previews, ACaptureThatEndsAfterTheCardClosedIsDropped)
{
    add(QRectF(0, 0, 400, 300));
    ASSERT_TRUE(service.refresh(editor));
    service.load(editor);
    service.end();
    advance(1);
    EXPECT_TRUE(service.previews().isEmpty());
    EXPECT_FALSE(service.loading());
    EXPECT_EQ(captures(), 0);
}

TEST_F(Previews, TheCardSaysWhyItIsEmptyAndNamesUntitledWindowsByTheirApplication)
{
    WindowPreviewCard card(editor, service, {}, {});
    EXPECT_EQ(card.emptyText(), QStringLiteral("No windows on this desktop"));
    EXPECT_EQ(card.headerCount(), QString());
    add(QRectF(0, 0, 400, 300), false, QString());
    ASSERT_TRUE(service.refresh(editor));
    ASSERT_EQ(card.tiles().size(), 1);
    EXPECT_EQ(card.headerCount(), QString()) << "one window: no count";
    EXPECT_EQ(card.tiles()[0]->toolTip(), QStringLiteral("Editor"));

    // While the gate is suspended refresh() reports failure, even though the window is still
    // there.
    gate.setSuspended(true);
    EXPECT_FALSE(service.refresh(editor));
}

// The card is built before the refresh and gets its tiles from it. The list runs from front to
// back and Doc 4 was added last, so tile 0 is Doc 4 and tile 4 is Doc 0.
TEST_F(Previews, ChoosingATileHandsItsPreviewOn)
{
    for (int i = 0; i < 5; ++i)
        add(QRectF(0, 0, 400, 300), false, QStringLiteral("Doc %1").arg(i));
    std::optional<WindowPreview> chosen;
    WindowPreviewCard card(editor, service, [&](const WindowPreview& preview) { chosen = preview; }, {});
    ASSERT_TRUE(service.refresh(editor));
    ASSERT_EQ(card.tiles().size(), 5);
    card.tiles()[4]->click();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->title, QStringLiteral("Doc 0"));
}

} // namespace
