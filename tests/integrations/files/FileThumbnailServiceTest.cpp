/*
 * Checks how thumbnails are found, made and handed out, from the cache folder on disk up to the
 * service that answers requests. The static calls come first, against cache folders in a temporary
 * directory: a path gives an entry's name, and a stored entry is used as long as it is fresh. The
 * service tests then pass a callback and wait for it, since an answer may come after the call
 * returns. The last test puts a mocked thumbnailing service on a private bus, so a document goes
 * out as a D-Bus call and comes back as a cache entry. Solid colours tell which picture was
 * returned.
 */
#include "integrations/files/FileThumbnailService.h"

#include "platform/linux/DBusThumbnailer.h"
#include "support/PrivateBus.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QDBusArgument>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <gtest/gtest.h>

namespace morvick {
namespace {

// Returns void because ASSERT_TRUE needs it; a failed save ends this helper but not the test that
// called it.
void savePicture(const QString& path, QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

// A PNG whose header claims `width` × `height` pixels, with nothing behind it.
QByteArray claimedPNG(quint32 width, quint32 height)
{
    // The length is given explicitly because both literals hold or border on zero bytes, and a
    // length taken from a C string would stop at the first one.
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    QByteArray header("\0\0\0\x0dIHDR", 8);
    // PNG stores its integers with the highest byte first, so both sizes are swapped on a
    // little-endian machine before their bytes are copied.
    const quint32 w = qToBigEndian(width), h = qToBigEndian(height);
    header.append(reinterpret_cast<const char*>(&w), 4).append(reinterpret_cast<const char*>(&h), 4);
    // The chunk length of 13 (0x0d) written above is the two 4-byte sizes plus these 5 bytes; the
    // last 4 bytes fill the place of the chunk's checksum. No image data follows.
    header.append("\x08\x02\0\0\0", 5).append("\0\0\0\0", 4);
    return bytes + header;
}

TEST(FileThumbnailsTest, TheSharedCacheIsNamedByTheURIsMD5AndKeptFreshByTheFilesTime)
{
    // The example the thumbnail cache itself documents.
    EXPECT_EQ(FileThumbnailService::cacheName(QStringLiteral("/home/jens/photos/me.png")),
              QStringLiteral("c6ee772d9e49320e97ec29a7eb5b1697.png"));

    // The cache folder does not exist yet, so the first request must also create it, with its
    // "large" subfolder.
    test::TempFolder temp;
    const QString cache = temp.file(QStringLiteral("cache/thumbnails"));
    const QString photo = temp.file(QStringLiteral("photo one.png"));
    savePicture(photo, QSize(1000, 500), Qt::red);

    // Made when missing, at most 256 pixels, and stored with what makes it fresh.
    auto made = FileThumbnailService::sharedThumbnail(photo, cache);
    ASSERT_TRUE(made);
    // The longer side is brought down to 256 and the ratio kept: 1000 × 500 scaled by 0.256 gives
    // 256 × 128.
    EXPECT_EQ(made->size(), QSize(256, 128));
    const QString stored = cache + QStringLiteral("/large/") + FileThumbnailService::cacheName(photo);
    ASSERT_TRUE(QFile::exists(stored)) << QDir(cache + QStringLiteral("/large")).entryList().join(QLatin1Char(' ')).toStdString();
    QImage marked(stored);
    EXPECT_EQ(marked.text(QStringLiteral("Thumb::URI")), QUrl::fromLocalFile(photo).toString(QUrl::FullyEncoded));
    // The mask leaves just the read bits of group and others, and both must be off: a thumbnail
    // shows what a private file contains, so other users must not be able to read it.
    EXPECT_EQ(QFile::permissions(stored) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());

    // Present and fresh: read from the cache, not from the file.
    marked.setPixelColor(0, 0, Qt::green);
    // Saving the loaded image writes its text entries back with it, so the entry still counts as
    // fresh. The one green pixel exists in the cache and not in the photo, which proves where the
    // next answer came from.
    marked.save(stored, "PNG");
    EXPECT_EQ(FileThumbnailService::sharedThumbnail(photo, cache)->pixelColor(0, 0), QColor(Qt::green));
    // The file changed since: made again.
    QFile touched(photo);
    // The file has to be open for its time to be set, and ReadWrite opens it without emptying it,
    // so the picture stays intact.
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // A whole minute is added because the cache notes the time in seconds; a change within the
    // same second could leave the number equal and the old entry in use.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    EXPECT_EQ(FileThumbnailService::sharedThumbnail(photo, cache)->pixelColor(0, 0), QColor(Qt::red));

    // Folders, other files and pictures too large are never decoded.
    EXPECT_FALSE(FileThumbnailService::sharedThumbnail(temp.path(), cache));
    QFile text(temp.file(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    EXPECT_FALSE(FileThumbnailService::sharedThumbnail(text.fileName(), cache));
    QFile huge(temp.file(QStringLiteral("huge.png")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // 20000 × 20000 is 400 million pixels, about 1.6 GB at 4 bytes each, claimed by a file of a
    // few dozen bytes. The size in the header has to be enough to refuse it.
    huge.write(claimedPNG(20000, 20000));
    huge.close();
    EXPECT_FALSE(FileThumbnailService::sharedThumbnail(huge.fileName(), cache));
    // Bytes held in memory have to meet the same refusals as files on disk.
    EXPECT_FALSE(FileThumbnailService::makeImageThumbnailPNG(claimedPNG(20000, 20000)));
    EXPECT_FALSE(FileThumbnailService::makeImageThumbnailPNG("not a picture"));
}

// Names with ";", "[" or "]" share the entries the desktop's file managers
// make (their URIs escape those), and still find one stored under Qt's form.
TEST(FileThumbnailsTest, ReservedCharactersAreEscapedAsTheDesktopNamesItsEntries)
{
    // Fixed pairs of path and expected name pin the exact escaping: one character escaped
    // differently changes the whole MD5, and the entries of other programs would no longer be
    // found.
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/jens/[2024] a;b.png", "a37f3ad5341b6d279ddbbede75cdd843.png"}, // file:///home/jens/%5B2024%5D%20a%3Bb.png
        {"/home/jens/Tom & Jerry (1940)!.png", "a2149c4249af104887d2b0736eae8495.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileThumbnailService::cacheName(QString::fromUtf8(c.path)), QLatin1String(c.name)) << c.path;

    test::TempFolder temp;
    const QString cache = temp.file(QStringLiteral("thumbnails"));
    const QString photo = temp.file(QStringLiteral("[old] photo.png"));
    savePicture(photo, QSize(40, 40), Qt::red);
    // Qt's own encoding of the same URL, which differs from the desktop's for the brackets in this
    // name.
    const QByteArray qtForm = QUrl::fromLocalFile(photo).toEncoded();
    // Blue and 8 × 8, while the photo is red and 40 × 40, so a thumbnail made afresh cannot be
    // mistaken for this stored one.
    QImage theirs(QSize(8, 8), QImage::Format_RGB32);
    theirs.fill(Qt::blue);
    theirs.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(qtForm));
    // The time must equal the photo's own in whole seconds, or the entry would be taken as stale
    // and a red one made instead.
    theirs.setText(QStringLiteral("Thumb::MTime"), QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch()));
    // The entry goes into "normal", whereas the service stores its own under "large", so the
    // lookup has to cover both folders.
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/normal")));
    const QString theirName = QString::fromLatin1(QCryptographicHash::hash(qtForm, QCryptographicHash::Md5).toHex());
    // If both forms gave one name, the entry would be found at the first try and the test would
    // show nothing about the second form.
    ASSERT_NE(theirName + QStringLiteral(".png"), FileThumbnailService::cacheName(photo));
    ASSERT_TRUE(theirs.save(cache + QStringLiteral("/normal/") + theirName + QStringLiteral(".png"), "PNG"));
    const auto found = FileThumbnailService::sharedThumbnail(photo, cache);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pixelColor(0, 0), QColor(Qt::blue));
}

TEST(FileThumbnailsTest, RequestsAreAnsweredOnTheMainThreadAndCached)
{
    test::ThreadedWorkers threaded;
    test::TempFolder temp;
    FileThumbnailService service(temp.file(QStringLiteral("thumbnails")));
    const QString photo = temp.file(QStringLiteral("a.png"));
    savePicture(photo, QSize(64, 64), Qt::blue);
    QObject context;
    std::optional<QImage> answer;
    bool answered = false;
    // Asking for the cached picture does not make one: before the first request there is nothing
    // to return.
    EXPECT_FALSE(service.cachedThumbnail(QUrl::fromLocalFile(photo)));
    service.thumbnail(QUrl::fromLocalFile(photo), &context, [&](std::optional<QImage> image) {
        answer = std::move(image);
        answered = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer);
    // A picture smaller than the limit keeps its size and is not enlarged to 256.
    EXPECT_EQ(answer->size(), QSize(64, 64));
    EXPECT_TRUE(service.cachedThumbnail(QUrl::fromLocalFile(photo)));

    // The flag is cleared for the next request, whose callback sets it only when no image is
    // given. It is checked without waiting, so the callback must have run before thumbnail()
    // returned.
    answered = false;
    service.thumbnail(QUrl::fromLocalFile(temp.path()), &context, [&](std::optional<QImage> image) {
        answered = !image;
    });
    EXPECT_TRUE(answered) << "a folder gets none, at once";

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoded into memory, since clipboard pictures come as bytes with an id instead of a file.
    // Only the size is looked at: 600 × 300 becomes 256 × 128.
    QImage(600, 300, QImage::Format_RGB32).save(&buffer, "PNG");
    answered = false;
    service.clipboardThumbnail(QUuid::createUuid(), png, &context, [&](std::optional<QImage> image) {
        answer = std::move(image);
        answered = true;
    });
    ASSERT_TRUE(test::waitUntil([&] { return answered; }));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->size(), QSize(256, 128));
}

} // namespace
} // namespace morvick

namespace morvick {
namespace {

// A document the cache has nothing of is drawn by the desktop's thumbnailing
// service (a stand-in on a bus of the test's own, which answers before its
// reply as a quick service may); a file it cannot draw is never asked again.
TEST(FileThumbnailsTest, DocumentsAreDrawnByTheDesktopsThumbnailingService)
{
    test::ThreadedWorkers threaded;
    test::PrivateBus bus;
    // The bus needs programs that a machine may lack, so the test is skipped there and does not
    // fail.
    if (!bus.available())
        GTEST_SKIP() << "dbus-daemon or python3-dbusmock is not installed";
    const QString name = QString::fromLatin1(DBusThumbnailer::service), path = QString::fromLatin1(DBusThumbnailer::path);
    ASSERT_TRUE(bus.startMock({name, path, name}, name));
    test::TempFolder temp;
    const QString cache = temp.file(QStringLiteral("thumbnails"));
    const QString report = temp.file(QStringLiteral("report [final].pdf"));
    const QString odd = temp.file(QStringLiteral("odd.bin"));
    // The two files lead to the two branches of the mock: the report is queued as application/pdf,
    // the other under some other type. Each is closed at the end of its round, so its bytes are on
    // disk before its time is read below.
    for (const QString& file : {report, odd}) {
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(file == report ? "%PDF-1.4\n" : "\x01\x02\x03");
    }
    // What the service will put in the cache for the report.
    QImage drawn(QSize(180, 256), QImage::Format_RGB32);
    drawn.fill(Qt::darkGreen);
    // The address and time must match the report's, or the service would not accept the copied
    // picture as its thumbnail.
    drawn.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(FileThumbnailService::cacheURI(report)));
    drawn.setText(QStringLiteral("Thumb::MTime"), QString::number(QFileInfo(report).lastModified().toSecsSinceEpoch()));
    ASSERT_TRUE(drawn.save(temp.file(QStringLiteral("drawn.png")), "PNG"));
    // The body of the mocked Queue method. args[0] holds the URIs and args[1] their types; a PDF
    // gets the drawn picture copied under the MD5 of its URI, anything else an Error. The signals
    // carry the number 7 and go out before the reply that returns 7, so the caller hears of a
    // request whose number it does not know yet.
    const QString queue = QStringLiteral(
        "import hashlib, os, shutil\n"
        "uri = args[0][0]\n"
        "os.makedirs('%1/large', exist_ok=True)\n"
        "if args[1][0] == 'application/pdf':\n"
        "    shutil.copy('%2', '%1/large/' + hashlib.md5(uri.encode()).hexdigest() + '.png')\n"
        "    self.EmitSignal('%3', 'Ready', 'uas', [7, [uri]])\n"
        "else:\n"
        "    self.EmitSignal('%3', 'Error', 'uasis', [7, [uri], 1, 'no thumbnailer'])\n"
        "self.EmitSignal('%3', 'Finished', 'u', [7])\n"
        "ret = 7\n").arg(cache, temp.file(QStringLiteral("drawn.png")), name);
    // The signature "asasssu" means two lists of strings, two strings and an unsigned number; "u"
    // is the number returned. The method must be in place before the first request is made.
    ASSERT_EQ(bus.call(name, path, QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("AddMethod"),
                       {name, QStringLiteral("Queue"), QStringLiteral("asasssu"), QStringLiteral("u"), queue})
                  .type(),
              QDBusMessage::ReplyMessage);

    // Declared before the service, which is given its address: locals are destroyed in reverse
    // order, so the thumbnailer outlives its user.
    DBusThumbnailer thumbnailer(bus.connection());
    FileThumbnailService service(cache);
    service.setThumbnailer(&thumbnailer);
    QObject context;
    // The outer optional tells whether an answer came, the inner one whether it holds a picture.
    // Without the two levels, an answer of "no thumbnail" would look like no answer and the wait
    // would run out.
    const auto ask = [&](const QString& file) {
        std::optional<std::optional<QImage>> answer;
        service.thumbnail(QUrl::fromLocalFile(file), &context, [&](std::optional<QImage> image) { answer = image; });
        EXPECT_TRUE(test::PrivateBus::waitFor([&] { return answer.has_value(); })) << file.toStdString();
        return answer.value_or(std::nullopt);
    };
    const std::optional<QImage> made = ask(report);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->pixelColor(0, 0), QColor(Qt::darkGreen));
    EXPECT_TRUE(service.cachedThumbnail(QUrl::fromLocalFile(report)));

    // Asked twice on purpose: both answers are empty, and the count of calls below shows that the
    // second did not reach the bus.
    EXPECT_FALSE(ask(odd));
    EXPECT_FALSE(ask(odd));
    const QDBusMessage calls = bus.call(name, path, QStringLiteral("org.freedesktop.DBus.Mock"),
                                        QStringLiteral("GetMethodCalls"), {QStringLiteral("Queue")});
    ASSERT_EQ(calls.type(), QDBusMessage::ReplyMessage) << calls.errorMessage().toStdString();
    // The reply is a list of structures, each a time followed by a list of variants. Every begin
    // needs its matching end, or the reading position is wrong for the next call.
    const QDBusArgument list = calls.arguments().value(0).value<QDBusArgument>();
    int queued = 0;
    list.beginArray();
    while (!list.atEnd()) {
        list.beginStructure();
        quint64 when = 0;
        list >> when;
        // The arguments are read and dropped, since the loop has to get past them to reach the end
        // of the structure.
        list.beginArray();
        while (!list.atEnd()) {
            QDBusVariant argument;
            list >> argument;
        }
        list.endArray();
        list.endStructure();
        ++queued;
    }
    list.endArray();
    EXPECT_EQ(queued, 2) << "the report once, the odd file once";
}

} // namespace
} // namespace morvick
