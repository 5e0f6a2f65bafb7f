/*
 * Follows a quick note from the tile or the card, through the draft held in the store, to Notes or
 * to a file of Morvick's own. Tile and card share that draft, so text typed in one appears in the
 * other. Edits are written to the configuration after a pause, but a tile that goes away writes at
 * once. Most tests read the result right after sending, while those with threaded workers have to
 * wait for it. The last tests use the notes file by itself.
 */
#include "dock/model/DockStore.h"
#include "dock/model/DockStoreTestWorld.h"
#include "integrations/utilities/QuickNoteWriter.h"
#include "integrations/utilities/ui/DraftApplicationCard.h"
#include "integrations/utilities/ui/NoteDockWidget.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimScriptWorld.h"
#include "platform/sim/apps/SimApplications.h"
#include "support/TestSupport.h"
#include "widgets/framework/DockInteractionState.h"
#include "widgets/framework/ui/DockWidgetLiveBodies.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <thread>
#include <gtest/gtest.h>

namespace morvick::quick_note_test {

using test::DockStoreTestWorld;

// A note's body as the user reads it in Notes: one entry a line.
QStringList noteLines(QString body)
{
    // The split comes before the entities are decoded, so a "<br>" that the user typed, stored as
    // "&lt;br&gt;", does not break the line.
    QStringList lines = body.split(QStringLiteral("<br>"));
    // The ampersand must be decoded last. Otherwise "&amp;lt;", which stands for a typed "&lt;",
    // would turn into "<".
    for (QString& line : lines)
        line.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
    return lines;
}

// Pins a running, simulated Notes and makes a store around it. A derived fixture can pass a path
// for the notes file.
struct QuickNoteFixture : ::testing::Test {
    explicit QuickNoteFixture(const QString& notesFile = {})
    {
        // The path, the pinned item and the simulated Notes are all in place before the store is
        // made, and the application is looked up after that.
        world.quickNotesFile = notesFile;
        world.pin({world.install(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"))});
        world.desktop.launch(QStringLiteral("com.apple.Notes"));
        notesApp.install();
        world.makeStore();
        application = world.application(QStringLiteral("com.apple.Notes"));
    }
    // A tile as the dock keeps it: its state and the face built from it.
    std::shared_ptr<NoteDockWidgetState> tileState()
    {
        // The state is created without being told its application. Making one face hands it over,
        // and until then the state could not know whose draft it holds.
        auto state = DockWidgetLiveBodies::tileState(DockWidgetKind::note, *world.store);
        DockWidgetLiveBodies::make(DockWidgetKind::note, *world.store, application, state);
        return std::dynamic_pointer_cast<NoteDockWidgetState>(state);
    }
    // The returned pointer is valid until the next call, which replaces the face that the fixture
    // keeps alive. Do not hold on to it across calls.
    const NoteDockWidget* face(const std::shared_ptr<NoteDockWidgetState>& state)
    {
        m_face = DockWidgetLiveBodies::make(DockWidgetKind::note, *world.store, application, state);
        return dynamic_cast<const NoteDockWidget*>(m_face.get());
    }
    // Counts writes of the configurations. Tests compare it with an earlier reading, since setting
    // up may already have written some.
    int configurationSaves() { return world.persistence.saves.value("configurations"); }

    DockStoreTestWorld world;
    SimApplications notesApp{world.desktop, world.desktop.scripting(), world.desktop.accessibility()};
    DockInteractionState interaction;
    DockApplication application;

private:
    std::shared_ptr<const DockWidgetView::LiveBody> m_face;
};

TEST_F(QuickNoteFixture, TileSendsTheDraftAsTypedAndClearsIt)
{
    auto state = tileState();
    ASSERT_TRUE(state);
    // White space alone counts as blank, so such a draft offers no action to press.
    for (const QString& blank : {QString(), QStringLiteral("  \n\t ")}) {
        state->setDraft(blank);
        EXPECT_FALSE(face(state)->canSubmit()) << "blank: " << blank.toStdString();
        EXPECT_TRUE(face(state)->actions().isEmpty());
    }

    // The text holds quotes, a backslash, an ampersand, angle brackets and leading spaces, which
    // would be damaged if they were not escaped on the way into a script and an HTML body.
    const QString typed = QStringLiteral("Say \"hi\" \\ to A&B <b>\nsecond line\n  third");
    state->setDraft(typed);
    EXPECT_EQ(world.store->noteDrafts().value(application.id), typed) << "the store follows every edit";
    const auto* tile = face(state);
    ASSERT_TRUE(tile->canSubmit());
    ASSERT_EQ(tile->actions().size(), 1);
    EXPECT_EQ(tile->accessibilityValue(), typed);
    tile->actions().first().run();

    ASSERT_EQ(notesApp.notes().size(), 1);
    EXPECT_EQ(noteLines(notesApp.notes().first()),
              (QStringList{"Say \"hi\" \\ to A&B <b>", "second line", "  third"}));
    EXPECT_EQ(state->draft(), QString());
    EXPECT_FALSE(state->submitting());
    EXPECT_EQ(world.store->noteDrafts().value(application.id), QString());
    EXPECT_FALSE(world.store->errorMessage());
}

// Each edit reaches the store at once, but the write to disk waits for a pause in typing.
TEST_F(QuickNoteFixture, TileSavesOncePerPauseAndAtOnceWhenItGoes)
{
    const int before = configurationSaves();
    {
        auto state = tileState();
        for (const char* text : {"a", "ab", "abc"})
            state->setDraft(text);
        EXPECT_EQ(world.store->noteDrafts().value(application.id), "abc");
        EXPECT_TRUE(test::waitUntil([&] { return configurationSaves() > before; }));
        // Waits for longer than the save delay after the first write, so a second write for the
        // same three edits would have shown up by now.
        QTest::qWait(NoteDockWidgetState::saveDelayMs + 100);
        EXPECT_EQ(configurationSaves(), before + 1) << "three quick keys, one write";
        // This edit is still waiting for its pause when the block ends and the state is destroyed,
        // so the write has to come from the destruction.
        state->setDraft("abcd");
    }
    EXPECT_EQ(configurationSaves(), before + 2) << "the tile going away writes at once";
    // A new store on the same world has to read the draft back from what was saved.
    world.makeStore();
    EXPECT_EQ(world.store->itemConfiguration(application).note, "abcd") << "the draft is there after a relaunch";
}

TEST_F(QuickNoteFixture, TileFollowsTheCardAndKeepsTheDraftOnFailure)
{
    auto state = tileState();
    {
        // The card lives in its own block, so the tile is checked after the card has gone and must
        // get the text from the store.
        DraftApplicationCard card(application, *world.store, &interaction);
        card.editor()->setPlainText(QStringLiteral("from the card"));
    }
    EXPECT_EQ(face(state)->content().draft, "from the card");

    // The simulated Notes now answers with a script error. The tile must keep the text, report the
    // error and allow another try.
    world.desktop.scripting().fail(QStringLiteral("com.apple.Notes"), -1728, QStringLiteral("Notes got an error."));
    face(state)->actions().first().run();
    EXPECT_EQ(state->draft(), "from the card");
    EXPECT_FALSE(state->submitting());
    ASSERT_TRUE(world.store->errorMessage());
    EXPECT_FALSE(world.store->errorMessage()->isEmpty());
    EXPECT_TRUE(face(state)->canSubmit()) << "the button is enabled again";
}

TEST_F(QuickNoteFixture, TextTypedWhileNotesAnswersStays)
{
    // Sending has to run on a real thread here, so that the test can go on typing while the answer
    // is held back.
    test::ThreadedWorkers threaded;
    test::Latch answer;
    std::atomic<int> received = 0;
    // The handler blocks until the test opens the latch. The counter is atomic because this code
    // runs on the worker's thread.
    world.desktop.scripting().respond(QStringLiteral("com.apple.Notes"), [&](const QString&) -> Result<ScriptDescriptor> {
        ++received;
        answer.wait();
        return ScriptDescriptor::missingValue();
    });
    auto state = tileState();
    state->setDraft("first");
    state->submit();
    EXPECT_TRUE(state->submitting());
    EXPECT_FALSE(face(state)->canSubmit());
    state->submit(); // a second press while sending does nothing
    // The draft no longer equals the "first" that was sent, so success must not clear it, or the
    // added words would be lost.
    state->setDraft("first and more");
    answer.open();
    ASSERT_TRUE(test::waitUntil([&] { return !state->submitting(); }));
    EXPECT_EQ(received.load(), 1);
    EXPECT_EQ(state->draft(), "first and more");
}

// The card sends the trimmed text, clears the editor and writes the empty draft without waiting
// for the pause.
TEST_F(QuickNoteFixture, CardSavesTheTrimmedDraftAndWritesTheEmptyNoteAtOnce)
{
    DraftApplicationCard card(application, *world.store, &interaction);
    EXPECT_FALSE(card.saveButton()->isEnabled());
    EXPECT_EQ(card.saveButton()->text(), "Save Note");
    EXPECT_FALSE(card.findChild<QLabel*>(QStringLiteral("notesFile"))) << "notes go to the Notes application";

    card.editor()->setPlainText(QStringLiteral("   Groceries\n"));
    ASSERT_TRUE(card.saveButton()->isEnabled());
    const int before = configurationSaves();
    card.saveButton()->click();
    EXPECT_EQ(notesApp.notes(), QStringList{"Groceries"});
    EXPECT_EQ(card.editor()->toPlainText(), QString()) << "its trimmed form was sent, so it is cleared";
    EXPECT_GT(configurationSaves(), before) << "written before any wait";
    EXPECT_EQ(world.store->itemConfiguration(application).note, QString());
    EXPECT_EQ(card.message(), "Note saved");
    EXPECT_TRUE(card.messageLabel()->isVisibleTo(&card));

    // A failure stays through edits until the next save.
    world.desktop.scripting().fail(QStringLiteral("com.apple.Notes"), -1728, QStringLiteral("Notes got an error."));
    card.editor()->setPlainText(QStringLiteral("Call Ana"));
    card.save();
    ASSERT_TRUE(card.message());
    const QString failure = *card.message();
    EXPECT_NE(failure, "Note saved");
    // Editing must not wipe the error, since the user may still need to read it while correcting
    // the text.
    card.editor()->appendPlainText(QStringLiteral("tomorrow"));
    EXPECT_EQ(card.message(), failure);
    EXPECT_EQ(card.editor()->toPlainText(), "Call Ana\ntomorrow") << "the draft stays";
    world.desktop.scripting().clearFailure(QStringLiteral("com.apple.Notes"));
    card.save();
    EXPECT_EQ(card.message(), "Note saved");
}

TEST_F(QuickNoteFixture, CardTracksEditingAndCountsCharacters)
{
    struct Case {
        QString text;
        qsizetype count;
    };
    // Characters are counted as a reader sees them. The thumb with a skin tone is two code points
    // but counts as 1, and "e" with a combining accent plus "!" counts as 2.
    for (const Case& c : {Case{"", 0}, Case{"abc", 3}, Case{QStringLiteral("\U0001F44D\U0001F3FD"), 1},
                          Case{QStringLiteral("e\u0301!"), 2}, Case{"a\nb", 3}})
        EXPECT_EQ(DraftApplicationCard::characterCount(c.text), c.count) << c.text.toStdString();

    auto card = std::make_unique<DraftApplicationCard>(application, *world.store, &interaction);
    card->show();
    card->activateWindow();
    card->editor()->setFocus();
    // Focus may arrive through the event loop, so the editing flag is waited for and not read at
    // once.
    ASSERT_TRUE(test::waitUntil([&] { return interaction.isEditing(); }));
    card->editor()->setPlainText(QStringLiteral("\U0001F600 hi"));
    // One emoji, a space and two letters make 4, although the string holds 5 UTF-16 units.
    EXPECT_EQ(card->countLabel()->text(), "4");
    card.reset();
    EXPECT_FALSE(interaction.isEditing()) << "closing the card ends editing";
}

// The path is made from the folder, so the folder must stay declared first.
struct OwnNotesFolder {
    test::TempFolder folder;
    QString path = folder.file(QStringLiteral("morvick/notes.json"));
};

// Where no notes application takes notes, they go to Morvick's own file.
struct OwnNotesFixture : OwnNotesFolder, QuickNoteFixture {
    // Base classes are constructed in the order listed, so the path already exists when it is
    // passed to the second base. In return, the folder is removed after the store has gone.
    OwnNotesFixture()
        : QuickNoteFixture(path)
    {
    }
};

// The tile keeps its text as typed while the card trims its own, and both notes land in the same
// file in the order they were sent.
TEST_F(OwnNotesFixture, TileAndCardKeepNotesInTheOwnFileOnTheirWorkers)
{
    test::ThreadedWorkers threaded;
    auto state = tileState();
    EXPECT_TRUE(state->keepsOwnNotes());
    state->setDraft(QStringLiteral("from the tile\nsecond"));
    state->submit();
    ASSERT_TRUE(test::waitUntil([&] { return !state->submitting(); }));
    EXPECT_EQ(state->draft(), QString());

    DraftApplicationCard card(application, *world.store, &interaction);
    auto* where = card.findChild<QLabel*>(QStringLiteral("notesFile"));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->toolTip(), path);
    card.editor()->setPlainText(QStringLiteral("  from the card  "));
    card.save();
    ASSERT_TRUE(test::waitUntil([&] { return !card.submitting(); }));
    EXPECT_EQ(card.message(), "Note saved");

    const auto notes = QuickNotesFile::read(path);
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 2);
    EXPECT_EQ(notes->at(0).text, "from the tile\nsecond");
    EXPECT_EQ(notes->at(1).text, "from the card");
    EXPECT_TRUE(notesApp.notes().isEmpty());
}

TEST(QuickNotesFile, AppendsAndNeverOverwritesAFileItCannotRead)
{
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("notes/notes.json"));
    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00.000Z"), Qt::ISODateWithMs);
    ASSERT_TRUE(QuickNotesFile::append(path, QStringLiteral("one"), at));
    ASSERT_TRUE(QuickNotesFile::append(path, QStringLiteral("two \"quoted\"\nlines"), at.addSecs(60)));
    const auto notes = QuickNotesFile::read(path);
    ASSERT_TRUE(notes);
    EXPECT_EQ(*notes, (QList<QuickNotesFile::Entry>{{at, "one"}, {at.addSecs(60), "two \"quoted\"\nlines"}}));

    // The cases are JSON that breaks off, a list where an object is expected, and an entry without
    // its fields. Each must be refused with a message and not replaced by a new file.
    for (const QByteArray& corrupt : {QByteArray("{\"notes\": [tru"), QByteArray("[1, 2]"), QByteArray("{\"notes\": [{}]}")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(corrupt);
        file.close();
        const auto refused = QuickNotesFile::append(path, QStringLiteral("three"), at);
        ASSERT_FALSE(refused) << corrupt.toStdString();
        EXPECT_FALSE(refused.error().message.isEmpty());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), corrupt) << "the unreadable file is left as it was";
    }
}

TEST(QuickNotesFile, AppendsFromManyThreadsLoseNothing)
{
    test::TempFolder folder;
    const QString path = folder.file(QStringLiteral("notes.json"));
    std::vector<std::thread> threads;
    // The thread's number is captured by value because the loop changes it while the threads run.
    // The path is shared by reference and outlives them, as they are joined below.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&path, t] {
            for (int i = 0; i < 10; ++i)
                EXPECT_TRUE(QuickNotesFile::append(path, QStringLiteral("%1-%2").arg(t).arg(i), QDateTime::currentDateTimeUtc()));
        });
    for (std::thread& thread : threads)
        thread.join();
    const auto notes = QuickNotesFile::read(path);
    ASSERT_TRUE(notes);
    // 4 threads with 10 notes each make 40. Two appends that started from the same old content
    // would leave fewer.
    EXPECT_EQ(notes->size(), 40);
}

} // namespace morvick::quick_note_test
