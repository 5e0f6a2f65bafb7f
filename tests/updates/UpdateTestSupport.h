/*
 * Makes the material for update tests: gzip-compressed tar archives in memory, signatures over
 * bytes, and small installation folders on disk. The member list for a version goes into tarGz,
 * and the resulting bytes can be signed with a SigningKey. The version marker has the same JSON
 * text in an archive and in a folder made here, so what is read back from a folder can be compared
 * with either.
 */
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstring>
#include <memory>
#include <openssl/evp.h>
#include <zlib.h>

namespace morvick::test {

// One member of a test archive.
struct TarMember {
    QByteArray name;
    QByteArray content;
    // The ustar type flag: '0' is a regular file, '5' a directory, 'x' an extended header. Only
    // '0' and 'x' get their content written.
    char type = '0';
    int mode = 0644;
    QByteArray linkTarget = {};
};

// A ustar archive of `members`, gzip-compressed.
inline QByteArray tarGz(const QList<TarMember>& members)
{
    QByteArray tar;
    for (const TarMember& member : members) {
        QByteArray header(512, '\0');
        // The name field holds 100 bytes; a longer name is cut there.
        std::memcpy(header.data(), member.name.constData(), size_t(std::min<qsizetype>(member.name.size(), 100)));
        // Writes width - 1 zero-padded octal digits and leaves the last byte zero: mode 0644 in a
        // field of 8 becomes "0000644". The value must fit those digits.
        const auto octal = [&header](int at, int width, qint64 value) {
            const QByteArray digits = QByteArray::number(value, 8).rightJustified(width - 1, '0');
            std::memcpy(header.data() + at, digits.constData(), size_t(width - 1));
        };
        octal(100, 8, member.mode);
        octal(108, 8, 1000);
        octal(116, 8, 1000);
        // Other types have no data blocks, so their size must be 0, or a reader would skip over
        // the next header.
        octal(124, 12, member.type == '0' || member.type == 'x' ? member.content.size() : 0);
        octal(136, 12, 0);
        header[156] = member.type;
        std::memcpy(header.data() + 157, member.linkTarget.constData(),
                    size_t(std::min<qsizetype>(member.linkTarget.size(), 100)));
        // The literal is split because "\000" would be read as one octal escape.
        std::memcpy(header.data() + 257, "ustar\0" "00", 8);
        // The checksum is summed with its own field as eight spaces, so this comes after the other
        // fields are filled.
        std::memset(header.data() + 148, ' ', 8);
        qint64 sum = 0;
        for (char c : header)
            sum += static_cast<unsigned char>(c);
        const QByteArray checksum = QByteArray::number(sum, 8).rightJustified(6, '0');
        std::memcpy(header.data() + 148, checksum.constData(), 6);
        header[154] = '\0';
        tar += header;
        if (member.type == '0' || member.type == 'x') {
            tar += member.content;
            // Pads to a full block: 10 bytes get 502 more, 512 get none.
            tar += QByteArray((512 - member.content.size() % 512) % 512, '\0');
        }
    }
    // Two zero blocks end a tar archive.
    tar += QByteArray(1024, '\0');

    z_stream zlib{};
    // Adding 16 to the window bits selects the gzip wrapper.
    deflateInit2(&zlib, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the setup, so one deflate call with Z_FINISH has enough room.
    QByteArray out(int(deflateBound(&zlib, uLong(tar.size()))), '\0');
    zlib.next_in = reinterpret_cast<Bytef*>(tar.data());
    zlib.avail_in = uInt(tar.size());
    zlib.next_out = reinterpret_cast<Bytef*>(out.data());
    zlib.avail_out = uInt(out.size());
    deflate(&zlib, Z_FINISH);
    out.truncate(qsizetype(zlib.total_out));
    deflateEnd(&zlib);
    return out;
}

// The members of an installation folder of `version`.
inline QList<TarMember> installationMembers(const QByteArray& version)
{
    return {
        {"./.morvick-installation", "{\"version\": \"" + version + "\"}"},
        {"bin/", {}, '5', 0755},
        {"bin/morvick", "#!/bin/sh\necho " + version + "\n", '0', 0755},
        {"share/morvick/notes.txt", "Morvick " + version},
    };
}

// An Ed25519 key pair for signing test archives.
class SigningKey {
public:
    // Each object generates a new pair, so two of them act as different signers.
    SigningKey() : m_key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free) {}

    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t length = 32;
        EVP_PKEY_get_raw_public_key(m_key.get(), reinterpret_cast<unsigned char*>(raw.data()), &length);
        return raw;
    }
    QByteArray sign(const QByteArray& data) const
    {
        QByteArray signature(64, '\0');
        size_t length = 64;
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        // Ed25519 takes no separate digest and signs in one call, hence the null digest.
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, m_key.get());
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        return signature;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

// Makes `root` an installed copy of `version`: bin/morvick, the marker, a file.
inline void makeInstallation(const QString& root, const QByteArray& version)
{
    // Creates `root` as well; QFile would not create folders.
    QDir().mkpath(root + QStringLiteral("/bin"));
    QFile marker(root + QStringLiteral("/.morvick-installation"));
    marker.open(QIODevice::WriteOnly);
    marker.write("{\"version\": \"" + version + "\"}");
    QFile program(root + QStringLiteral("/bin/morvick"));
    program.open(QIODevice::WriteOnly);
    program.write("#!/bin/sh\n");
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Returns the whole JSON text, or an empty array if there is no marker.
inline QByteArray installedVersionMarker(const QString& root)
{
    QFile marker(root + QStringLiteral("/.morvick-installation"));
    marker.open(QIODevice::ReadOnly);
    return marker.readAll();
}

} // namespace morvick::test
