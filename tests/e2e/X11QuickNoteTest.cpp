// The quick note tile on a real desktop: a notes application's tile shows the
// draft, and its send button keeps the note in Morvick's own notes file.

#include "e2e/X11Harness.h"
#include "integrations/utilities/QuickNoteWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace morvick;
using namespace morvick::e2e;

namespace {

constexpr int quickNoteStartTimeoutMs = 30000;
const char* const notesEntry = "morvick.test.Notes";

struct X11QuickNote : SessionTest {
    QTemporaryDir data;

    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        QDir().mkpath(data.filePath("applications"));
        QFile entry(entryPath());
        ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Notes\nExec=xterm -title notes\n");
    }
    QString entryPath() const { return data.filePath(QStringLiteral("applications/%1.desktop").arg(QLatin1String(notesEntry))); }
};

TEST_F(X11QuickNote, TheSendButtonKeepsTheDraftInMorvicksNotesAndEmptiesIt)
{
    SessionProgram dock(*session);
    dock.useDesktopApplications();
    dock.setEnvironment(QStringLiteral("XDG_DATA_DIRS"), data.path() + QStringLiteral(":/usr/share"));
    const QString draft = QStringLiteral("Buy \"milk\" & <bread>\nthen call Ana");
    const QJsonObject item{{QStringLiteral("widget"), QStringLiteral("note")}, {QStringLiteral("note"), draft}};
    // The item is known by its entry's id; its path stands in where the id is not used.
    const QJsonObject configurations{{QLatin1String(notesEntry), item}, {QFileInfo(entryPath()).canonicalFilePath(), item}};
    const QVariantMap preferences{{"onboarding.automaticDockImportCompleted", true},
                                  {"onboarding.folderImportCompleted", true},
                                  {"dock.pinnedApps", QStringList{QUrl::fromLocalFile(entryPath()).toString()}},
                                  {"dock.itemConfigurations", QJsonDocument(configurations).toJson(QJsonDocument::Compact)}};
    ASSERT_TRUE(writeDockPreferences(dock.homeFolder(), R"({"magnification":false})", preferences));
    ASSERT_TRUE(dock.start(QStringLiteral(MORVICK_BINARY)));

    QString id;
    QRect tile, before;
    // Shown once the dock has slid in: the tile stands still where it is.
    ASSERT_TRUE(eventually(
        [&] {
            eventually([] { return false; }, 150); // a slide moves the tile between two reads this far apart
            before = std::exchange(tile, QRect());
            for (auto [key, rect] : dockTiles(dock).asKeyValueRange())
                if (key.startsWith(QLatin1String("app:")) && key.contains(QLatin1String(notesEntry))) {
                    id = key.mid(4);
                    tile = rect;
                }
            if (tile.isEmpty() || tile != before)
                return false;
            session->roundTrip();
            return true;
        },
        quickNoteStartTimeoutMs)) << dock.ask("tiles", "tiles").toStdString();
    ASSERT_GT(tile.width(), tile.height()) << "the item shows its widget tile";
    session->roundTrip();
    ASSERT_TRUE(session->syncWindowManager() && dock.sync());

    // The send button stands at the trailing end of the tile's body.
    const QPoint send(tile.right() - 22, tile.center().y() - 4);
    session->movePointer(send);
    session->click(send);

    const QString notesFile = dock.homeFolder() + QStringLiteral("/data/morvick/notes.json");
    ASSERT_TRUE(eventually([&] { return QFile::exists(notesFile); }, changeTimeoutMs)) << "tile " << tile.x() << ","
        << tile.y() << " " << tile.width() << "x" << tile.height();
    const auto notes = QuickNotesFile::read(notesFile);
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 1);
    EXPECT_EQ(notes->first().text, draft);
    EXPECT_TRUE(eventually([&] { return storedItemNote(dock, id) == QString(); }, changeTimeoutMs))
        << "the emptied draft is saved shortly after";
}

} // namespace
