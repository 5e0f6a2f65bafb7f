#include "integrations/clipboard/ClipboardHistoryPersistence.h"
#include "platform/sim/SimSecretStore.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace morvick {
namespace {

// A full history at its byte limit, as a user who copies screenshots and
// text fills it: 200 entries, two dozen images of about a megabyte, the
// rest text, 24,000,000 bytes in all.
QList<ClipboardItem> fullHistory()
{
    constexpr qint64 limit = 24'000'000;
    constexpr int entries = 200, images = 24;
    constexpr qint64 imageBytes = 900'000;
    const qint64 textBytes = (limit - images * imageBytes) / (entries - images);
    QList<ClipboardItem> items;
    qint64 total = 0;
    for (int i = 0; i < entries; ++i) {
        ClipboardItem item;
        item.id = QUuid::createUuid();
        item.date = QDateTime::currentDateTimeUtc();
        const bool image = i % (entries / images) == 0 && i / (entries / images) < images;
        const qint64 bytes = i == entries - 1 ? limit - total : image ? imageBytes : textBytes;
        if (image) {
            // Random bytes, as compressed picture data is.
            QByteArray png(bytes, Qt::Uninitialized);
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(png.data()), png.size() / 4);
            item.image = png;
            item.fingerprint = ClipboardItem::imageFingerprint(png);
        } else {
            item.text = QString(bytes, QLatin1Char('a' + i % 26));
            item.fingerprint = ClipboardItem::textFingerprint(*item.text, std::nullopt);
        }
        total += item.byteSize();
        items.append(item);
    }
    return items;
}

// Sealing the whole history into its file: encoding, AES-GCM, the atomic write.
void BM_ClipboardHistorySave(benchmark::State& state)
{
    const QList<ClipboardItem> items = fullHistory();
    QTemporaryDir folder;
    SimSecretStore secrets;
    ClipboardHistoryPersistence persistence(secrets, folder.path(), QStringLiteral("bench.clipboard"));
    qint64 revision = 0;
    for (auto _ : state) {
        const Status saved = persistence.save(items, ++revision);
        if (!saved)
            state.SkipWithError(saved.error().message.toUtf8().constData());
    }
    state.SetBytesProcessed(state.iterations() * 24'000'000);
}
BENCHMARK(BM_ClipboardHistorySave)->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening it again: the read, AES-GCM with its check, decoding the list.
void BM_ClipboardHistoryLoad(benchmark::State& state)
{
    QTemporaryDir folder;
    SimSecretStore secrets;
    ClipboardHistoryPersistence persistence(secrets, folder.path(), QStringLiteral("bench.clipboard"));
    if (!persistence.save(fullHistory(), 1))
        state.SkipWithError("could not save");
    for (auto _ : state) {
        auto loaded = persistence.load();
        if (!loaded || loaded->size() != 200)
            state.SkipWithError("could not load");
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(state.iterations() * 24'000'000);
}
BENCHMARK(BM_ClipboardHistoryLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cipher alone on the encoded list, both ways.
void BM_ClipboardHistorySealOnly(benchmark::State& state)
{
    const QByteArray plaintext = *ClipboardItem::encodeList(fullHistory());
    const QByteArray key(32, '\x2a');
    for (auto _ : state) {
        auto sealed = ClipboardHistoryPersistence::seal(plaintext, key);
        auto opened = ClipboardHistoryPersistence::open(*sealed, key);
        benchmark::DoNotOptimize(opened);
    }
    state.SetBytesProcessed(state.iterations() * plaintext.size() * 2);
}
BENCHMARK(BM_ClipboardHistorySealOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace morvick
