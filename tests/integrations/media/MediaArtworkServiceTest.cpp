/*
 * Runs the artwork service against a small HTTP server inside the test and checks which downloads
 * become thumbnails, which are refused and which are cached. Each test sets up routes, asks for a
 * picture through fetch or the service itself, and then compares the answer with the number of
 * requests the server saw. Answers have three outcomes that must not be mixed up: a thumbnail, a
 * success without artwork, and a transport failure.
 */
#include "integrations/media/MediaArtworkService.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace morvick::media_artwork_test {

// The side length is what identifies a picture once it comes back as a thumbnail, since the colour
// is the same for all of them.
QByteArray picture(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Downloads from a server of the test's own, which the sources allow over
// plain http for the test only.
struct ArtworkDownloads : ::testing::Test {
    // Members are destroyed in reverse order, so the service goes before the threads and the
    // server it works with.
    test::LocalHttpServer server;
    test::ThreadedWorkers threads; // the decoding runs on its worker
    MediaArtworkService service{MediaArtworkService::Sources{{QStringLiteral("127.0.0.1")}, {}, true}};
    QObject context;

    // Turns the callback into a return value by waiting for it. The outermost optional means "not
    // answered yet", the Result a transport failure, and the inner optional "no artwork". A
    // timeout fails the check and then returns "no artwork", so the calling test can carry on.
    Result<std::optional<QByteArray>> fetch(const QString& path)
    {
        std::optional<Result<std::optional<QByteArray>>> answer;
        service.artworkData(server.url(path), &context, [&answer](Result<std::optional<QByteArray>> result) {
            answer = std::move(result);
        });
        EXPECT_TRUE(test::waitUntil([&] { return answer.has_value(); }, 20000)) << path.toStdString();
        return answer.value_or(std::optional<QByteArray>());
    }
};

TEST_F(ArtworkDownloads, AnAllowedPictureBecomesACachedThumbnail)
{
    server.route(QStringLiteral("/cover.png"), {200, {}, picture(600)});
    const auto first = fetch(QStringLiteral("/cover.png"));
    ASSERT_TRUE(first && *first);
    // A 600 pixel square is scaled down to 256, while the 64 pixel one further down keeps its size
    // and is not enlarged.
    EXPECT_EQ(QImage::fromData(**first, "PNG").size(), QSize(256, 256));
    const auto again = fetch(QStringLiteral("/cover.png"));
    ASSERT_TRUE(again && *again);
    EXPECT_EQ(**again, **first);
    EXPECT_EQ(server.hits(QStringLiteral("/cover.png")), 1) << "the second answer came from the cache";

    // A redirect that stays on the allowed hosts is followed.
    server.redirect(QStringLiteral("/moved"), server.url(QStringLiteral("/cover2.png")).toString());
    server.route(QStringLiteral("/cover2.png"), {200, {}, picture(64), true});
    const auto moved = fetch(QStringLiteral("/moved"));
    ASSERT_TRUE(moved && *moved);
    EXPECT_EQ(QImage::fromData(**moved, "PNG").size(), QSize(64, 64));
}

TEST_F(ArtworkDownloads, RefusedAnswersGiveNoArtworkAndAreNotKept)
{
    const QByteArray big(MediaArtworkService::byteLimit + 1, 'x');
    // The body is a valid picture, so the refusal has to come from the status.
    server.route(QStringLiteral("/missing"), {404, {}, picture(10)});
    server.route(QStringLiteral("/unchanged"), {304, {}, {}});
    server.route(QStringLiteral("/text"), {200, {}, "not a picture"});
    // The body is small and valid, and just the announced length is one byte over the limit.
    server.route(QStringLiteral("/declared"), {200, {}, picture(10), false, MediaArtworkService::byteLimit + 1});
    server.route(QStringLiteral("/streamed"), {200, {}, big, true});
    server.redirect(QStringLiteral("/away"), QStringLiteral("http://localhost:%1/cover.png").arg(server.port()));
    for (const char* path : {"/missing", "/unchanged", "/text", "/declared", "/streamed", "/away"}) {
        SCOPED_TRACE(path);
        const auto answer = fetch(QString::fromLatin1(path));
        // A refusal is a successful answer holding nothing; a failed Result here would mean the
        // transport broke.
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, std::nullopt);
    }
    EXPECT_EQ(server.hits(QStringLiteral("/cover.png")), 0) << "a redirect off the allowed hosts is not followed";
    fetch(QStringLiteral("/text"));
    EXPECT_EQ(server.hits(QStringLiteral("/text")), 2) << "nothing refused is kept";

    // Addresses off the list are refused before any request.
    const int downloads = service.downloadCount();
    std::optional<Result<std::optional<QByteArray>>> answer;
    // The host is on the list, so it is the user name in the address that gets it refused. The
    // answer is checked without waiting because it arrives during the call.
    service.artworkData(QUrl(QStringLiteral("http://user@127.0.0.1:%1/cover.png").arg(server.port())), &context,
                        [&answer](auto result) { answer = std::move(result); });
    ASSERT_TRUE(answer && *answer);
    EXPECT_EQ(**answer, std::nullopt);
    EXPECT_EQ(service.downloadCount(), downloads);
}

TEST_F(ArtworkDownloads, ABodyCutAfterItsAnswerIsAFailureAndNeverKept)
{
    const QByteArray whole = picture(300);
    // Half of the bytes are sent under the full length, so the connection ends early after a good
    // status.
    server.route(QStringLiteral("/cut.png"), {200, {}, whole.left(whole.size() / 2), false, whole.size()});
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto answer = fetch(QStringLiteral("/cut.png"));
        EXPECT_FALSE(answer) << "a cut download is a transport failure, to be tried again";
        // The count rises with each attempt, which shows that the failure was not remembered as an
        // answer either.
        EXPECT_EQ(server.hits(QStringLiteral("/cut.png")), attempt) << "nothing of it was cached";
    }
}

TEST_F(ArtworkDownloads, AtMostTwoDownloadsRunPerHost)
{
    for (int i = 0; i < 5; ++i)
        server.route(QStringLiteral("/cover%1.png").arg(i), {200, {}, picture(20 + i)});
    // Held requests stay open at the server, so the number it has seen equals the number running
    // at once.
    server.hold(true);
    int answered = 0;
    for (int i = 0; i < 5; ++i)
        service.artworkData(server.url(QStringLiteral("/cover%1.png").arg(i)), &context,
                            [&answered](Result<std::optional<QByteArray>> result) {
                                EXPECT_TRUE(result && *result);
                                ++answered;
                            });
    const qsizetype limit = MediaArtworkService::connectionsPerHost;
    ASSERT_TRUE(test::waitUntil([&] { return server.requests().size() == limit; }, 20000));
    // Given time, no further request goes out while the first ones wait.
    test::waitUntil([] { return false; }, 300);
    EXPECT_EQ(server.requests().size(), limit);
    server.hold(false);
    ASSERT_TRUE(test::waitUntil([&] { return answered == 5; }, 20000));
    // Once released, the three waiting pictures follow, and none of the five is asked for twice.
    EXPECT_EQ(server.requests().size(), 5);
}

} // namespace morvick::media_artwork_test
