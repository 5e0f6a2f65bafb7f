/*
 * Tests what is loaded or made only when needed: entries looked up by name in library modules, the
 * cryptography that rests on one of them, and a secret store built at its first use. Each is tried
 * with its backing present and with it missing, where the answer must be a plain false or an error
 * rather than a crash. PlatformModule is used through static calls and no test closes a module, so
 * a test should not count on one being still unopened.
 */
#include "platform/Cryptography.h"
#include "platform/DeferredSecretStore.h"
#include "platform/PlatformModule.h"
#include "platform/linux/ModuleEntries.h"
#include "platform/sim/SimSecretStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <thread>
#include <tuple>
#include <vector>

namespace morvick {
namespace {

TEST(PlatformModules, EachOpensFromTheBuildsLibraryFolderWithItsEntries)
{
    struct Case {
        const char* module;
        const char* entry;
    };
    // A module is listed once for each entry expected of it, so an entry missing from a library
    // that does load is caught too.
    for (const Case& c : {Case{modules::calendar, modules::connectCalendarStore}, Case{modules::keyring, modules::openKeyring},
                          Case{modules::soundServer, modules::connectSoundServerOutputs},
                          Case{modules::soundServer, modules::connectSoundServerStreams},
                          Case{modules::soundServer, modules::makeApplicationAudio},
                          Case{modules::media, modules::makeMediaStreamPlayer}, Case{modules::media, modules::playSoundFile},
                          Case{modules::cryptography, modules::fillRandomBytes},
                          Case{modules::cryptography, modules::sealAes256Gcm},
                          Case{modules::cryptography, modules::openAes256Gcm},
                          Case{modules::cryptography, modules::verifyEd25519}}) {
        SCOPED_TRACE(c.entry);
        // The entry is asked for first, because the lookup is what opens the module. The trace
        // above names the entry in a failure.
        EXPECT_TRUE(PlatformModule::entry(QString::fromLatin1(c.module), c.entry));
        EXPECT_TRUE(PlatformModule::isOpen(QString::fromLatin1(c.module)));
    }
}

TEST(PlatformModules, AMissingModuleOrEntryIsAbsent)
{
    const QString missing = QStringLiteral("no-such-module");
    EXPECT_FALSE(PlatformModule::entry(missing, modules::connectCalendarStore));
    EXPECT_FALSE(PlatformModule::isOpen(missing));
    // Asked again, it stays absent.
    EXPECT_FALSE(PlatformModule::entry(missing, modules::connectCalendarStore));
    // Here the module itself is there and only the entry is not, which must give the same empty
    // answer.
    EXPECT_FALSE(PlatformModule::entry(QString::fromLatin1(modules::keyring), "morvick_no_such_entry"));
}

TEST(PlatformModules, OpenedInTheBackgroundTellsAReceiverStillThereOnItsThread)
{
    QObject receiver;
    // Holds the thread the callback ran on, not just that it ran. It is atomic because a callback
    // on the wrong thread would write it while this one reads.
    std::atomic<QThread*> told{nullptr};
    PlatformModule::openInBackground(QString::fromLatin1(modules::media), &receiver, [&told] { told = QThread::currentThread(); });
    const QDeadlineTimer deadline(30000);
    // The news reaches this thread through its event loop, so events must be processed while
    // waiting. The deadline keeps a lost callback from hanging the test.
    while (!told && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(told.load(), QThread::currentThread());
    EXPECT_TRUE(PlatformModule::isOpen(QString::fromLatin1(modules::media)));

    // A receiver gone before or while the module opens is never told.
    bool toldGone = false;
    // Both outcomes are tried, a module that opens and one that cannot.
    for (const QString& module : {QString::fromLatin1(modules::keyring), QStringLiteral("no-such-module")}) {
        auto gone = std::make_unique<QObject>();
        PlatformModule::openInBackground(module, gone.get(), [&toldGone] { toldGone = true; });
        gone.reset();
    }
    // The order matters: first the background work ends, so nothing more can be posted, then the
    // posted events are delivered. Only after both does an unset flag prove that nothing was told.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(toldGone);
}

TEST(Cryptography, SealsAndOpensAndWithoutItsModuleEveryCallFails)
{
    const QByteArray key(Cryptography::aesKeyBytes, 'k');
    const QByteArray nonce(Cryptography::gcmNonceBytes, 'n');
    const QByteArray text = "a copied text";
    // In GCM the sealed text is as long as the plain one, 13 bytes here, and the tag is kept
    // apart. The calls write through bare pointers, so each buffer must have its full size
    // beforehand.
    QByteArray sealed(text.size(), '\0');
    QByteArray tag(Cryptography::gcmTagBytes, '\0');
    const auto out = [](QByteArray& bytes) { return reinterpret_cast<uchar*>(bytes.data()); };
    const auto in = [](const QByteArray& bytes) { return reinterpret_cast<const uchar*>(bytes.constData()); };

    const Cryptography& standard = Cryptography::standard();
    ASSERT_TRUE(standard.isAvailable());
    ASSERT_TRUE(standard.sealAes256Gcm(key, nonce, text, out(sealed), out(tag)));
    EXPECT_NE(sealed, text);
    QByteArray opened(text.size(), '\0');
    ASSERT_TRUE(standard.openAes256Gcm(key, nonce, in(sealed), sealed.size(), tag, out(opened)));
    EXPECT_EQ(opened, text);
    // Another key, nonce or tag: nothing of the text comes out.
    QByteArray otherTag = tag;
    // One flipped bit is enough to make the tag wrong.
    otherTag[0] = char(otherTag[0] ^ 1);
    // The other key and nonce have the usual lengths, 32 and 12 bytes, so they are refused for
    // their content and not for their size.
    for (const auto& [otherKey, otherNonce, checkedTag] :
         {std::tuple{QByteArray(32, 'x'), nonce, tag}, std::tuple{key, QByteArray(12, 'x'), tag},
          std::tuple{key, nonce, otherTag}}) {
        // Filled with 'r' so that the zeros expected afterwards show the output was wiped, not
        // merely left alone.
        QByteArray refused(text.size(), 'r');
        EXPECT_FALSE(standard.openAes256Gcm(otherKey, otherNonce, in(sealed), sealed.size(), checkedTag, out(refused)));
        EXPECT_EQ(refused, QByteArray(text.size(), '\0'));
    }
    QByteArray random(32, '\0');
    EXPECT_TRUE(standard.fillRandom(random.data(), random.size()));
    // Thirty-two random bytes are all zero with a chance of 1 in 2^256, so equality means nothing
    // was written.
    EXPECT_NE(random, QByteArray(32, '\0'));

    const Cryptography absent(QStringLiteral("no-such-module"));
    EXPECT_FALSE(absent.isAvailable());
    EXPECT_FALSE(absent.fillRandom(random.data(), random.size()));
    EXPECT_FALSE(absent.sealAes256Gcm(key, nonce, text, out(sealed), out(tag)));
    QByteArray unopened(text.size(), 'r');
    EXPECT_FALSE(absent.openAes256Gcm(key, nonce, in(sealed), sealed.size(), tag, out(unopened)));
    // A missing module wipes the output just as a failed check does, so a caller that overlooks
    // the false finds no leftovers.
    EXPECT_EQ(unopened, QByteArray(text.size(), '\0'));
    EXPECT_FALSE(absent.verifyEd25519(in(text), text.size(), QByteArray(32, 'p'), QByteArray(64, 's')));
}

TEST(DeferredSecretStore, IsMadeOnceByTheFirstCallOfAnyThread)
{
    // Counts the runs of the maker. It is atomic because the maker runs on whichever reader thread
    // comes first.
    std::atomic<int> made{0};
    DeferredSecretStore store([&made]() -> std::unique_ptr<SecretStore> {
        ++made;
        // Slow to make, as a keyring reached over the bus is.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto keyring = std::make_unique<SimSecretStore>();
        EXPECT_TRUE(keyring->add(QStringLiteral("service"), QStringLiteral("account"), "secret", QString()));
        return keyring;
    });
    // Building the deferred store must not run the maker yet.
    EXPECT_EQ(made, 0);
    std::vector<std::thread> readers;
    std::atomic<int> found{0};
    // The 50 ms pause in the maker gives the other readers time to arrive while the store is still
    // being made. They must wait for it: a second making would raise the count above 1, and a
    // reader turned away would leave fewer than 8 found.
    for (int i = 0; i < 8; ++i)
        readers.emplace_back([&] {
            if (store.find(QStringLiteral("service"), QStringLiteral("account")) == QByteArray("secret"))
                ++found;
        });
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(found, 8);
}

TEST(DeferredSecretStore, WithoutAKeyringEveryCallIsUnavailable)
{
    int made = 0;
    // The maker answers with a null pointer, which stands for a keyring that cannot be reached.
    DeferredSecretStore store([&made] {
        ++made;
        return std::unique_ptr<SecretStore>();
    });
    const QString service = QStringLiteral("service");
    const QString account = QStringLiteral("account");
    // The list runs all three calls before the first check, so the single making counted at the
    // end covers find, add and remove.
    for (const Error& error : {store.find(service, account).error(), store.add(service, account, "x", QString()).error(),
                               store.remove(service, account).error()}) {
        EXPECT_EQ(error.domain, QLatin1String(SecretStore::errorDomain));
        EXPECT_EQ(error.code, SecretStore::Unavailable);
        EXPECT_FALSE(error.message.isEmpty());
    }
    // Tried once, not at every call.
    EXPECT_EQ(made, 1);
}

} // namespace
} // namespace morvick
