/*
 * Drives the clipboard history, the paste service and the history card together on a simulated
 * desktop. A copy reaches the history by polling the pasteboard or through a direct capture.
 * Choosing a row writes the entry to the pasteboard, closes the card and asks for a paste, which
 * acts when the simulated clock moves on. The paste goes to the application noted by
 * captureDestination, so that call has to come before an entry is chosen. Tests outside the
 * fixture check the card's title lines and its dates without any service.
 */
#include "integrations/clipboard/ClipboardPasteService.h"

#include "foundation/DesktopWords.h"
#include "foundation/Scheduler.h"
#include "integrations/clipboard/ClipboardHistoryService.h"
#include "integrations/clipboard/ui/ClipboardHistoryCard.h"
#include "integrations/files/FileThumbnailService.h"
#include "platform/DateTimeFormat.h"
#include "platform/Images.h"
#include "platform/KeyEvents.h"
#include "platform/SimPlatform.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/sim/SimAccessibilityWorld.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimKeyEvents.h"
#include "platform/sim/SimPasteboard.h"
#include "support/TestSupport.h"
#include "system/session/DesktopActivityGate.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// The process number of the dock itself. The paste service gets the same number, so it can tell
// its own windows from a destination.
constexpr int ownPid = 4242;

// One flat colour, so any pixel of the preview will do for a check. PNG loses nothing, which lets
// the colour be compared exactly.
QByteArray pngOf(const QColor& colour)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The image can be written only into a device that is already open for writing.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Finds the picture label by its "preview" property and reads the middle pixel. The colour is
// invalid while there is no label or no picture yet, so a test can call this repeatedly until the
// picture has arrived.
QColor previewCentre(QWidget* row)
{
    for (const QLabel* label : row->findChildren<QLabel*>()) {
        if (label->property("preview").isValid()) {
            const QImage image = label->pixmap().toImage();
            return image.isNull() ? QColor() : image.pixelColor(image.rect().center());
        }
    }
    return {};
}

class PasteBack : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An application has to be known to the desktop before it can be launched by its
        // identifier.
        desktop().addApplication({QStringLiteral("com.apple.TextEdit"), QStringLiteral("TextEdit")});
        desktop().addApplication({QStringLiteral("app.morvick.Morvick"), QStringLiteral("Morvick")});
        editor = desktop().launch(QStringLiteral("com.apple.TextEdit"));
        // The dock's process is attached without taking the front, so the editor stays the
        // frontmost application until a test activates ownPid.
        desktop().attachOwnProcess(QStringLiteral("app.morvick.Morvick"), ownPid);
        paste.start();
        history.start();
    }
    SimDesktop& desktop() const { return platform.desktop(); }
    QList<SimKeyEvents::PostedEvent> posted() const { return platform.simKeyEvents().postedEvents(); }
    // Goes straight to the history, past the pasteboard and its polling, so the clock need not
    // move.
    void captureText(const QString& text) { history.capture(ClipboardChange{ClipboardChange::Text{text, {}, {}}}); }
    // A thumbnail cache of the test's own.
    FileThumbnailService& thumbnails()
    {
        // Made on first use, so tests that show no card with thumbnails do not pay for it. The
        // fixture keeps it, and it therefore outlives the card that borrows it.
        if (!ownThumbnails)
            ownThumbnails = std::make_unique<FileThumbnailService>(temp.file(QStringLiteral("thumbnails")));
        return *ownThumbnails;
    }

    // Comes before the thumbnail service, so the folder is destroyed after the service that was
    // given a path in it.
    test::TempFolder temp;
    std::unique_ptr<FileThumbnailService> ownThumbnails;

    // Declared before the gate and the two services, which are built from parts of it. Members are
    // destroyed in reverse order, so the services go first.
    SimPlatform platform;
    DesktopActivityGate gate;
    ClipboardPasteService paste{ClipboardPasteService::Dependencies{platform.workspace(), platform.accessibility(),
                                                                    platform.keyEvents(), gate, platform.scheduler(),
                                                                    ownPid}};
    ClipboardHistoryService history{ClipboardHistoryService::Dependencies{
        platform.defaults().standard(), platform.scheduler(), &platform.pasteboard(), nullptr, {}, {},
        [this]() -> std::optional<QString> {
            // Names the source of a copy after the application in front at that moment. With
            // nothing in front the copy has no source.
            if (auto front = platform.workspace().frontmostApplication())
                return front->localizedName;
            return std::nullopt;
        }}};
    int editor = 0;
};

TEST_F(PasteBack, ACopyAppearsInTheHistoryAndPastesBackIntoTheApplicationThatWasInFront)
{
    platform.simPasteboard().copyText(QStringLiteral("hello"));
    // The pasteboard is read at intervals and holds one content at a time. Without this step
    // "later" would replace "hello" before the history had seen it.
    platform.manualScheduler().advance(ClipboardHistoryService::pollInterval);
    platform.simPasteboard().copyText(QStringLiteral("later"));
    platform.manualScheduler().advance(ClipboardHistoryService::pollInterval);
    ASSERT_EQ(history.items().size(), 2);
    // New entries go to the front of the list, so the last one is the older "hello".
    EXPECT_EQ(history.items().last().source, QStringLiteral("TextEdit"));

    // The dock itself comes to the front; the destination stays the editor.
    desktop().activate(ownPid);
    bool dismissed = false;
    ClipboardHistoryCard card({history, paste, [] { return false; }, [&] { dismissed = true; }});
    // The dock is in front by now, and the editor must still be the destination: the service has
    // to know which other application was there before.
    paste.captureDestination();
    EXPECT_EQ(paste.destinationPid(), editor);
    ASSERT_EQ(card.rows().size(), 2);
    // The older entry is chosen on purpose. "later" is already on the pasteboard, so finding
    // "hello" there proves that something was written.
    card.chooseItem(history.items().last());
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(platform.simPasteboard().written().text, QStringLiteral("hello"));

    // The pasteboard is filled at once, but the switch to the editor and the key events wait for
    // the scheduler.
    platform.manualScheduler().advance(1);
    EXPECT_EQ(platform.workspace().frontmostApplication()->pid, editor);
    const KeyModifiers command(KeyModifier::command);
    // One key goes down and up with Command held, both events addressed to the editor's process.
    EXPECT_EQ(posted(), (QList<SimKeyEvents::PostedEvent>{{editor, 9, true, command}, {editor, 9, false, command}}));
    EXPECT_EQ(history.items().size(), 2) << "the paste itself is no copy";
    EXPECT_EQ(paste.errorMessage(), std::nullopt);
}

TEST_F(PasteBack, APasteThatCannotHappenSaysWhyAndKeepsTheCardOpen)
{
    // Alt-click only copies.
    history.capture(ClipboardChange{ClipboardChange::Text{QStringLiteral("x"), {}, {}}});
    bool dismissed = false;
    // The card gets a function that reads this variable when an entry is chosen, so setting it
    // later changes what the same card does.
    bool copyOnly = true;
    ClipboardHistoryCard card({history, paste, [&] { return copyOnly; }, [&] { dismissed = true; }});
    paste.captureDestination();
    card.chooseItem(history.items().first());
    // Copying alone also finishes the user's request, so the card closes although no key is sent.
    EXPECT_TRUE(dismissed);
    platform.manualScheduler().advance(1);
    EXPECT_TRUE(posted().isEmpty());

    // The destination quit.
    copyOnly = false;
    dismissed = false;
    // The process captured above is now gone. The service has to notice this when the entry is
    // chosen, not only when the destination is captured.
    desktop().terminate(editor);
    card.chooseItem(history.items().first());
    EXPECT_FALSE(dismissed);
    EXPECT_EQ(paste.errorMessage(), QStringLiteral("Choose a destination app before opening clipboard history."));

    // No Accessibility: the item stays copied and the user is told.
    const int other = desktop().launch(QStringLiteral("com.apple.TextEdit"));
    // The new editor has another process number, so the destination must be captured again.
    paste.captureDestination();
    EXPECT_EQ(paste.destinationPid(), other);
    desktop().permissions().accessibilityTrusted = false;
    // The permission is looked at when the paste is asked for, so withdrawing it after the capture
    // still counts.
    EXPECT_FALSE(paste.pasteIntoDestination());
    EXPECT_EQ(paste.errorMessage(),
              QStringLiteral("Item copied. Allow Morvick in Accessibility, then select the item again to paste."));

    // An inactive desktop: nothing, and no message.
    desktop().permissions().accessibilityTrusted = true;
    paste.captureDestination();
    gate.setSuspended(true);
    EXPECT_FALSE(paste.pasteIntoDestination());
    // The Accessibility message of the attempt before must be gone too, or the user would read a
    // reason that no longer applies.
    EXPECT_EQ(paste.errorMessage(), std::nullopt);
    gate.setSuspended(false);

    // A second request replaces the first; stop ends a running one.
    EXPECT_TRUE(paste.pasteIntoDestination());
    EXPECT_TRUE(paste.pasteIntoDestination());
    platform.manualScheduler().advance(1);
    // Two requests were accepted, but there is one key down and one key up. Four events would mean
    // that the text was pasted twice.
    EXPECT_EQ(posted().size(), 2);
    EXPECT_TRUE(paste.pasteIntoDestination());
    // Called between the request and the next move of the clock, while the paste is still waiting.
    // The count of events stays at two.
    paste.stop();
    platform.manualScheduler().advance(1);
    EXPECT_EQ(posted().size(), 2);
}

TEST_F(PasteBack, APasteRestoresTheFocusTheDestinationHadWhenItWasAskedFor)
{
    SimAccessibilityWorld& ax = desktop().accessibility();
    // Adds the editor only when the accessibility world does not have it yet, so the test works
    // whether or not launching it did so.
    if (!ax.hasApplication(editor))
        ax.addApplication(editor, QStringLiteral("TextEdit"));
    const AXElement application = AXElement::application(editor);
    // These two lists record which window was raised and which field was given the focus, in the
    // order it happened.
    QStringList raised;
    QStringList focused;
    struct Place {
        AXElement window;
        AXElement field;
    };
    // Builds a window with one text field, and makes raising the window or focusing the field note
    // its name. The callbacks run after this function has returned, so they hold a copy of the
    // name and a reference to the lists of the test.
    const auto place = [&](const QString& name) {
        const AXElement window = ax.add(application, QStringLiteral("AXWindow"), name);
        const AXElement field = ax.add(window, QStringLiteral("AXTextArea"));
        ax.setAction(window, QStringLiteral("AXRaise"), [&raised, name] { raised << name; });
        ax.setSettable(field, QStringLiteral("AXFocused"));
        ax.setWriteEffect(field, QStringLiteral("AXFocused"), [&focused, name](const AXValue&) -> AXStatus {
            focused << name;
            return {};
        });
        return Place{window, field};
    };
    // Changes what the application itself reports as its focused window and field, which is where
    // a capture can read them.
    const auto focus = [&](const Place& where) {
        ax.set(application, QStringLiteral("AXFocusedWindow"), where.window);
        ax.set(application, QStringLiteral("AXFocusedUIElement"), where.field);
    };
    const Place letter = place(QStringLiteral("Letter"));
    const Place notes = place(QStringLiteral("Notes"));

    focus(letter);
    paste.captureDestination();
    ASSERT_TRUE(paste.pasteIntoDestination());
    // The card opens again before the paste acts, the editor on its other window.
    focus(notes);
    // The second capture changes the destination for later pastes. The waiting one must keep the
    // window and field it was asked for with, or the text would land in Notes.
    paste.captureDestination();
    platform.manualScheduler().advance(1);
    // Exactly one entry is expected, so Notes must not be raised even for a moment before or
    // after.
    EXPECT_EQ(raised, QStringList{QStringLiteral("Letter")});
    EXPECT_EQ(focused, QStringList{QStringLiteral("Letter")});
    EXPECT_EQ(posted().size(), 2);
}

TEST_F(PasteBack, TheCardListsPinnedFirstAndSearchesTitlesAndSources)
{
    auto item = [](const QString& text, std::optional<QString> source, bool pinned) {
        ClipboardItem entry;
        entry.id = QUuid::createUuid();
        entry.text = text;
        entry.source = std::move(source);
        entry.pinned = pinned;
        return entry;
    };
    ClipboardItem image;
    image.id = QUuid::createUuid();
    image.image = QByteArray("png");
    image.pinned = true;
    ClipboardItem files;
    files.id = QUuid::createUuid();
    files.files = QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/Alpha Notes.txt"))};
    // The pinned image stands second on purpose, so finding it first later shows that the card did
    // the sorting.
    const QList<ClipboardItem> items = {item(QStringLiteral("alpha"), std::nullopt, false), image, files,
                                        item(QStringLiteral("copied"), QStringLiteral("Safari"), false),
                                        item(QStringLiteral("café"), std::nullopt, false)};
    auto titles = [](const QList<ClipboardItem>& shown) {
        QStringList titles;
        for (const ClipboardItem& entry : shown)
            titles.append(entry.title());
        return titles;
    };
    // Case does not matter, and a file is found by its name. The pinned image is left out because
    // the word is in neither its title nor a source.
    EXPECT_EQ(titles(ClipboardHistoryCard::visibleItems(items, QStringLiteral("ALPHA"))),
              (QStringList{QStringLiteral("alpha"), QStringLiteral("Alpha Notes.txt")}));
    // An empty search hides nothing, which leaves the order as the thing to check.
    EXPECT_EQ(titles(ClipboardHistoryCard::visibleItems(items, {})).first(), QStringLiteral("Image"));
    // The title "copied" does not contain these letters; the entry is found through its source,
    // Safari.
    EXPECT_EQ(titles(ClipboardHistoryCard::visibleItems(items, QStringLiteral("saf"))), QStringList{QStringLiteral("copied")});
    // Only case is levelled out, not accents, so "cafe" does not find the accented word.
    EXPECT_TRUE(ClipboardHistoryCard::visibleItems(items, QStringLiteral("cafe")).isEmpty());

    // Clearing asks first; the confirmation goes when the card closes.
    history.capture(ClipboardChange{ClipboardChange::Text{QStringLiteral("pinned"), {}, {}}});
    history.togglePin(history.items().first());
    history.capture(ClipboardChange{ClipboardChange::Text{QStringLiteral("loose"), {}, {}}});
    ClipboardHistoryCard card({history, paste});
    // The search leaves the loose entry out of sight, and that is the one the clearing below has
    // to remove.
    card.setQuery(QStringLiteral("pinned"));
    card.askToClear();
    EXPECT_TRUE(card.isConfirmingClear());
    // Qt sends a hide event only to a widget that was visible, so the card has to be shown first
    // for hiding it to have an effect.
    card.show();
    card.hide();
    EXPECT_FALSE(card.isConfirmingClear());
    // Hiding took the question back, so it must be asked again before it can be confirmed.
    card.askToClear();
    card.confirm();
    EXPECT_EQ(history.items().size(), 1) << "clearing reaches entries the search hides";
    EXPECT_TRUE(history.items().first().pinned);
}

TEST(ClipboardCardTitles, KeepTheirLineBreaksOnAtMostTwoLinesEndingInAnEllipsisWhenCut)
{
    const QFont font;
    // Widths are measured with the same font the lines are made for, so the test holds whatever
    // default font the machine has.
    const QFontMetricsF metrics(font);
    const QString ellipsis(QChar(0x2026));
    const QString words = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu");
    // A line break of two characters counts as one, spaces and tabs at the start stay, and a blank
    // first line uses up one of the two. With three lines the second gets an ellipsis even though
    // it fits, because the third is lost. The long rows have no fixed answer: a third of the full
    // width makes two lines too few, and 10000 letters without a space must be cut inside the
    // word.
    struct Case {
        QString title;
        int width;
        QStringList lines; // empty: checked by shape below
    } const cases[] = {
        {QStringLiteral("short"), 1000, {QStringLiteral("short")}},
        {QString(), 1000, {QString()}},
        {QStringLiteral("one\r\ntwo"), 1000, {QStringLiteral("one"), QStringLiteral("two")}},
        {QStringLiteral("first\nsecond\nthird"), 1000, {QStringLiteral("first"), QStringLiteral("second") + ellipsis}},
        {QStringLiteral("  indented\n\tnext"), 1000, {QStringLiteral("  indented"), QStringLiteral("\tnext")}},
        {QStringLiteral("\nafter a blank line"), 1000, {QString(), QStringLiteral("after a blank line")}},
        {words, int(metrics.horizontalAdvance(words) / 3), {}},
        {QString(10000, QLatin1Char('x')), 120, {}},
    };
    for (const Case& c : cases) {
        const QStringList lines = ClipboardHistoryCard::titleLines(c.title, font, c.width);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines) << c.title.left(40).toStdString();
            continue;
        }
        // Too long for two lines: both full, the second cut with an ellipsis.
        ASSERT_EQ(lines.size(), ClipboardHistoryCard::titleLineLimit) << c.title.left(40).toStdString();
        // The first line must be the unchanged beginning of the title, so the ellipsis belongs to
        // the second line alone.
        EXPECT_TRUE(c.title.startsWith(lines[0]));
        EXPECT_TRUE(lines[1].endsWith(ellipsis));
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), c.width) << line.toStdString();
    }
}

TEST(ClipboardCardSubtitles, DateAnEntryInTheLocalesAbbreviatedStyleWithoutSeconds)
{
    // Nine seconds, so that ":09" would appear in the text if seconds were shown.
    const QDateTime moment(QDate(2025, 3, 3), QTime(14, 5, 9));
    // Parts are compared instead of the whole text, as the signs and spaces between them depend on
    // the locale data in use.
    const struct {
        const char* locale;
        QStringList parts;
    } cases[] = {
        {"en_US", {QStringLiteral("Mar 3, 2025"), QStringLiteral("2:05")}},
        {"pt_BR", {QStringLiteral("mar."), QStringLiteral("2025"), QStringLiteral("14:05")}},
        {"es_ES", {QStringLiteral("mar"), QStringLiteral("2025"), QStringLiteral("14:05")}},
        {"fr_FR", {QStringLiteral("mars 2025"), QStringLiteral("14:05")}},
    };
    for (const auto& c : cases) {
        const QString text = abbreviatedDateTimeText(moment, QLocale(QString::fromLatin1(c.locale)));
        for (const QString& part : c.parts)
            EXPECT_TRUE(text.contains(part)) << c.locale << ": " << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral(":09"))) << text.toStdString();
    }
    // A date that is not valid gives no text at all.
    EXPECT_TRUE(abbreviatedDateTimeText(QDateTime()).isEmpty());
}

TEST_F(PasteBack, ARowShowsATitleOfSeveralLinesOnTwo)
{
    // Captured first, so it ends up as the lower row, rows[1], and serves as the measure for the
    // other.
    history.capture(ClipboardChange{ClipboardChange::Text{QStringLiteral("one line"), {}, {}}});
    history.capture(ClipboardChange{ClipboardChange::Text{QStringLiteral("first\nsecond\nthird"), {}, {}}});
    ClipboardHistoryCard card({history, paste});
    card.show();
    const QList<QWidget*> rows = card.rows();
    ASSERT_EQ(rows.size(), 2);
    // Without a source the subtitle dates the copy.
    EXPECT_EQ(ClipboardHistoryCard::chooseButton(rows[0])->accessibleDescription(),
              history.items().first().source.value_or(abbreviatedDateTimeText(history.items().first().date)));
    // Asks for the height at one fixed width, so both titles are measured alike. A row without a
    // title gives 0, which the check on the single line catches.
    const auto titleHeight = [](QWidget* row) {
        QWidget* title = row->findChild<QWidget*>(QStringLiteral("title"));
        return title ? title->heightForWidth(250) : 0;
    };
    const int line = titleHeight(rows[1]);
    EXPECT_GT(line, 0);
    EXPECT_GT(titleHeight(rows[0]), line);
    // Three lines were copied but at most two may show. The extra point allows for rounding.
    EXPECT_LE(titleHeight(rows[0]), 2 * line + 1);
    EXPECT_GT(rows[0]->height(), rows[1]->height());
}

TEST_F(PasteBack, ARowIsAButtonTheKeyboardAndAssistiveToolsChooseWith)
{
    for (const char* text : {"first", "second", "third"})
        captureText(QString::fromLatin1(text));
    desktop().activate(ownPid);
    // A count and not a flag, so one press that chose the row twice would be noticed.
    int dismissed = 0;
    ClipboardHistoryCard card({history, paste, [] { return false; }, [&] { ++dismissed; }, nullptr, &thumbnails()});
    paste.captureDestination();
    // The newest copy is on top: the rows read third, second, first. That makes rows[1] "second"
    // and rows[2] "first".
    const QList<QWidget*> rows = card.rows();
    ASSERT_EQ(rows.size(), 3);
    QAbstractButton* second = ClipboardHistoryCard::chooseButton(rows[1]);
    ASSERT_TRUE(second);
    // Without a place in the Tab order the keyboard could not reach the row.
    EXPECT_TRUE(second->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(second->accessibleName(), QStringLiteral("second"));

    // Return on the focused row pastes it.
    QTest::keyClick(second, Qt::Key_Return);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(platform.simPasteboard().written().text, QStringLiteral("second"));
    platform.manualScheduler().advance(1);
    EXPECT_EQ(platform.simKeyEvents().postedEvents().size(), 2) << "the paste's key went down and up";

    // A screen reader's press does the same.
    paste.captureDestination();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(ClipboardHistoryCard::chooseButton(rows[2]));
    ASSERT_TRUE(accessible && accessible->actionInterface());
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Qt's press action animates the button and clicks it a little later, so the result cannot be
    // expected right after the call.
    EXPECT_TRUE(test::waitUntil([&] { return dismissed == 2; }));
    EXPECT_EQ(platform.simPasteboard().written().text, QStringLiteral("first"));
}

TEST_F(PasteBack, OnlyTheRowsOfChangedEntriesAreMadeAgainAndALongListIsMadeAsItScrolls)
{
    captureText(QStringLiteral("kept"));
    captureText(QStringLiteral("pinned later"));
    ClipboardHistoryCard card({history, paste, {}, {}, nullptr, &thumbnails()});
    // These pointers become null when their row is deleted. A plain pointer could equal the
    // address of a new row that took the same memory, and the checks below would be misled.
    const QPointer<QWidget> kept = card.rows().at(1);
    const QPointer<QWidget> pinned = card.rows().at(0);
    captureText(QStringLiteral("new"));
    ASSERT_EQ(card.rows().size(), 3);
    EXPECT_EQ(card.rows().at(2), kept.data()) << "an entry that did not change keeps its row";
    // After the copy above, "pinned later" has moved from the first place to the second.
    history.togglePin(history.items().at(1));
    EXPECT_FALSE(card.rows().contains(pinned.data())) << "a changed entry gets a new row";
    EXPECT_EQ(card.rows().at(2), kept.data());
    history.remove(history.items().at(2));
    EXPECT_FALSE(card.rows().contains(kept.data()));
    EXPECT_EQ(card.rows().size(), 2);

    for (int i = 0; i < 40; ++i)
        captureText(QStringLiteral("copy %1").arg(i));
    // There are 42 entries by now, but the card makes a single batch of rows to begin with.
    EXPECT_EQ(card.rows().size(), ClipboardHistoryCard::rowBatch) << "rows come as they come into view";
    card.show();
    auto* scroll = card.findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    // The scroll bar has no range until the layout has run, and moving it before that would do
    // nothing.
    ASSERT_TRUE(test::waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Reaching the end adds one more batch, not the whole rest of the list.
    EXPECT_EQ(card.rows().size(), 2 * ClipboardHistoryCard::rowBatch);
    card.setQuery(QStringLiteral("copy 3"));
    EXPECT_EQ(card.rows().size(), 11) << "copy 3, copy 30 … copy 39";
}

TEST_F(PasteBack, PreviewsShowAnImagesPictureElseItsSymbolAndAFilesTypeIcon)
{
    // The icon theme of the test: plain text files are green.
    const QString theme = temp.file(QStringLiteral("icons/mimetypes"));
    QDir().mkpath(theme);
    QImage green(32, 32, QImage::Format_ARGB32);
    green.fill(Qt::green);
    // The icon is found by the type's name with a dash for the slash, so text/plain becomes
    // text-plain.
    ASSERT_TRUE(green.save(theme + QStringLiteral("/text-plain.png")));
    const Images images({}, {theme});
    const QString notes = temp.file(QStringLiteral("notes.txt"));
    QFile file(notes);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain words");
    file.close();

    // Captured in the reverse of the order shown: the red picture is rows[0], the broken one
    // rows[1] and the text file rows[2].
    history.capture(ClipboardChange{ClipboardChange::Files{{QUrl::fromLocalFile(notes)}, {}}});
    history.capture(ClipboardChange{ClipboardChange::Image{QByteArray("not a picture"), {}, {}}});
    history.capture(ClipboardChange{ClipboardChange::Image{pngOf(Qt::red), {}, {}}});
    ClipboardHistoryCard card({history, paste, {}, {}, &images, &thumbnails()});
    const QList<QWidget*> rows = card.rows();
    ASSERT_EQ(rows.size(), 3);
    // The picture need not be there when the card is made, so the test looks again until the
    // middle turns red.
    EXPECT_TRUE(test::waitUntil([&] { return previewCentre(rows[0]) == QColor(Qt::red); })) << "the image's own picture";
    EXPECT_TRUE(previewCentre(rows[1]).isValid()) << "the photo symbol stands for bytes that are no picture";
    EXPECT_NE(previewCentre(rows[1]), QColor(Qt::red));
    EXPECT_EQ(previewCentre(rows[2]), QColor(Qt::green)) << "a text file without a thumbnail: its type's icon";
}

// The tip names the copy-only gesture of the desktop shown: window managers
// keep Alt-click for themselves, so this machine's desktop says Shift.
TEST_F(PasteBack, TheTipNamesTheDesktopsCopyOnlyGesture)
{
    struct Row {
        DesktopWords words;
        const char* tip;
    };
    const Row rows[] = {
        {DesktopWords::simulated, "Click to paste in the previous app. Alt-click to copy only."},
        {DesktopWords::thisDesktop, "Click to paste in the previous app. Shift-click to copy only."},
    };
    // Puts the words back when the test ends, even if it leaves early. They are set for the whole
    // process, and later tests expect the simulated desktop.
    struct Restore {
        ~Restore() { setDesktopWords(DesktopWords::simulated); }
    } restore;
    for (const Row& row : rows) {
        setDesktopWords(row.words);
        // A new card for each row, made after the words are set, so its tip is written with them.
        ClipboardHistoryCard card({history, paste});
        QStringList texts;
        for (const QLabel* label : card.findChildren<QLabel*>())
            texts << label->text();
        EXPECT_TRUE(texts.contains(QString::fromUtf8(row.tip))) << texts.join(u'|').toStdString();
    }
}

} // namespace
} // namespace morvick
