/*
 * Checks how a music video catalogue in JSON becomes a list of JWMusicVideo records, and how
 * encoded picture bytes become an image. Small builders make the JSON, so each test spells out
 * little more than the fields it is about. Decoding fails on two levels: a value of the wrong type
 * rejects the whole document, while a record with an unusable key or title is left out and the
 * rest survive. The picture test hands bytes straight to JWMediaPictures::decode, where a null
 * image means refusal.
 */
#include "integrations/jw_library/JWMusicVideo.h"
#include "integrations/jw_library/JWMediaDownload.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace morvick::jw_video_test {

QByteArray catalogueOf(const QJsonArray& media)
{
    return QJsonDocument(QJsonObject{{"category", QJsonObject{{"key", "VODOriginalSongs"}, {"media", media}}}}).toJson();
}

// Without a size the "filesize" key is left out altogether, which gives the tests a file of
// unknown size.
QJsonObject mp4(const QString& url, std::optional<qint64> size)
{
    QJsonObject file{{"progressiveDownloadURL", url}, {"mimetype", "video/mp4"}};
    if (size)
        file.insert("filesize", double(*size));
    return file;
}

QJsonObject song(const QString& key, const QString& title, const QJsonArray& files = {})
{
    return QJsonObject{{"languageAgnosticNaturalKey", key}, {"title", title}, {"duration", 187.5}, {"files", files}};
}

// The good pub-a record beside the mistyped duration shows that one wrong type costs the whole
// catalogue. When no record survives, the result is an empty optional too, not an empty list.
TEST(JWMusicVideoCatalogue, UnusableDocumentsGiveNothing)
{
    const struct {
        const char* name;
        QByteArray body;
    } cases[] = {
        {"not JSON", "<html>"},
        {"no category", R"({"media": []})"},
        {"category without media", R"({"category": {}})"},
        {"duration as a string spoils the others",
            catalogueOf({song("pub-a", "A"),
                QJsonObject{{"languageAgnosticNaturalKey", "pub-b"}, {"title", "B"}, {"duration", "3:00"}}})},
        {"fractional file size",
            catalogueOf({song("pub-a", "A", {QJsonObject{{"progressiveDownloadURL", "https://m.test/a.mp4"}, {"mimetype", "video/mp4"}, {"filesize", 1.5}}})})},
        {"image address not a string",
            catalogueOf({QJsonObject{{"languageAgnosticNaturalKey", "pub-a"}, {"title", "A"},
                {"images", QJsonObject{{"sqr", QJsonObject{{"lg", 7}}}}}}})},
        {"every record skipped", catalogueOf({song("PUB-a", "A"), song("pub-b", "   ")})},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(JWMusicVideo::decodeCatalogue(c.body)) << c.name;
}

TEST(JWMusicVideoCatalogue, ReadsKeysTitlesFilesAndPictures)
{
    // The title is trimmed before it is cut: cutting first would leave 198 letters, not 200. The
    // two smallest files must lose, one for plain http and one for being audio/mp4, so the
    // 8,000,000 byte file wins over the 30,000,000 byte one.
    QJsonObject pictured = song("pub-b", "  " + QString(250, QChar('x')) + "  ",
        {mp4("https://m.test/big.mp4", 30'000'000), mp4("https://m.test/small.mp4", 8'000'000),
            mp4("http://m.test/plain.mp4", 1), QJsonObject{{"progressiveDownloadURL", "https://m.test/a.m4a"}, {"mimetype", "audio/mp4"}, {"filesize", 2}}});
    pictured.insert("images", QJsonObject{{"sqr", QJsonObject{{"lg", "https://i.test/lg.jpg"}, {"sm", "https://i.test/sm.jpg"}}},
                                  {"wss", QJsonObject{{"sm", "https://i.test/wide.jpg"}}}});
    pictured.insert("duration", -4);
    // A known size beats an unknown one even when it is listed later. An unsized file is taken
    // when it is the only one, as for pub-d.
    QJsonObject lgInsecure = song("pub-c", "C", {mp4("https://m.test/unsized.mp4", {}), mp4("https://m.test/sized.mp4", 9)});
    lgInsecure.insert("images", QJsonObject{{"sqr", QJsonObject{{"lg", "http://i.test/lg.jpg"}, {"sm", "https://i.test/sm.jpg"}}}});
    QJsonObject smOnly = song("pub-d", "D", {mp4("https://m.test/only-unsized.mp4", {})});
    smOnly.insert("images", QJsonObject{{"sqr", QJsonObject{{"sm", "https://i.test/d.jpg"}}}});

    // Seven records go in and four come out in their original order: both pub-a records and the
    // keyless one drop out.
    const std::optional<QList<JWMusicVideo>> videos = JWMusicVideo::decodeCatalogue(catalogueOf({
        song("pub-a", ""), // claims the key although it is skipped
        song("pub-a", "Second A"), pictured, lgInsecure, smOnly, song("pub-e", "No files"),
        QJsonObject{{"title", "keyless"}}}));
    ASSERT_TRUE(videos);
    ASSERT_EQ(videos->size(), 4);

    const JWMusicVideo& b = (*videos)[0];
    EXPECT_EQ(b.id, "pub-b");
    EXPECT_EQ(b.title, QString(200, QChar('x')));
    EXPECT_EQ(b.duration, 0);
    EXPECT_EQ(b.audio, QUrl("https://m.test/small.mp4"));
    EXPECT_EQ(b.cover, QUrl("https://i.test/lg.jpg"));
    EXPECT_EQ(b.artwork, QUrl("https://i.test/wide.jpg"));

    const JWMusicVideo& c = (*videos)[1];
    EXPECT_EQ(c.audio, QUrl("https://m.test/sized.mp4"));
    EXPECT_FALSE(c.cover) << "an unusable lg entry is not replaced by sm";
    EXPECT_EQ(c.duration, 187.5);

    EXPECT_EQ((*videos)[2].audio, QUrl("https://m.test/only-unsized.mp4"));
    EXPECT_EQ((*videos)[2].cover, QUrl("https://i.test/d.jpg"));
    EXPECT_FALSE((*videos)[3].audio);

    // The copy differs in its cover alone, so equality has to take that field in.
    JWMusicVideo other = b;
    other.cover = QUrl("https://i.test/other.jpg");
    EXPECT_NE(other, b);
}

QByteArray encodedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The 5000 by 2 picture has only 10,000 pixels and is still refused, so a small area alone is not
// enough.
TEST(JWMediaPictures, DecodesOnlyWithinTheLimits)
{
    EXPECT_EQ(JWMediaPictures::decode(encodedPicture({64, 64})).size(), QSize(64, 64));
    EXPECT_TRUE(JWMediaPictures::decode(encodedPicture({5000, 2})).isNull());
    EXPECT_TRUE(JWMediaPictures::decode("not a picture").isNull());
    // A header that claims a vast picture is refused before anything is allocated.
    EXPECT_TRUE(JWMediaPictures::decode("P6\n30000 30000\n255\n\x01\x02\x03").isNull());
}

} // namespace morvick::jw_video_test
