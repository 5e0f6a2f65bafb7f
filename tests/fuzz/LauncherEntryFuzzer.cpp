#include "FuzzSupport.h"
#include "platform/linux/LauncherEntryState.h"

#include <QVariantMap>
#include <cmath>
#include <cstring>

namespace {

// The properties of one "Update" signal from the bytes: records of a name
// (one length byte, then the name), a kind byte and its value, in the kinds a
// bus message carries.
QVariantMap propertiesOf(const QByteArray& bytes)
{
    static const char* const names[] = {"count", "count-visible", "progress", "progress-visible", "urgent"};
    QVariantMap properties;
    qsizetype at = 0;
    auto take = [&](qsizetype length) {
        const QByteArray part = bytes.mid(at, length);
        at += length;
        return part;
    };
    while (at + 2 <= bytes.size()) {
        const uchar nameByte = uchar(bytes[at++]);
        // Mostly the known names, sometimes any text.
        const QString name = nameByte < 200 ? QString::fromLatin1(names[nameByte % 5])
                                            : QString::fromUtf8(take(nameByte - 200));
        const uchar kind = at < bytes.size() ? uchar(bytes[at++]) : 0;
        QByteArray value = take(8);
        value.resize(8, '\0');
        qint64 integer = 0;
        double number = 0;
        std::memcpy(&integer, value.constData(), 8);
        std::memcpy(&number, value.constData(), 8);
        switch (kind % 8) {
        case 0: properties.insert(name, integer); break;
        case 1: properties.insert(name, quint64(integer)); break;
        case 2: properties.insert(name, int(integer)); break;
        case 3: properties.insert(name, uint(integer)); break;
        case 4: properties.insert(name, number); break;
        case 5: properties.insert(name, bool(integer & 1)); break;
        case 6: properties.insert(name, QString::fromUtf8(value)); break;
        default: properties.insert(name, QVariant::fromValue(qint16(integer))); break;
        }
    }
    return properties;
}

} // namespace

// A launcher entry's properties as any program on the session bus may send
// them: whatever comes, the state holds only what a badge can show.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using morvick::LauncherEntryState;
    LauncherEntryState state;
    for (const QByteArray& update : morvick::fuzz::bytesOf(data, size).split('|')) {
        state = LauncherEntryState::updated(state, propertiesOf(update));
        morvick::fuzz::require(state.count >= 0 && state.count <= LauncherEntryState::maximumCount);
        morvick::fuzz::require(std::isfinite(state.progress) && state.progress >= 0 && state.progress <= 1);
        const QString label = LauncherEntryState::labelOf(state);
        morvick::fuzz::require(label.size() <= 13);
        morvick::fuzz::require(!label.startsWith(QLatin1Char('-')));
    }
    return 0;
}
