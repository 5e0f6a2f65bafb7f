#pragma once

#include "FuzzSupport.h"
#include "platform/PropertyList.h"

#include <QJsonValue>
#include <QVariant>

namespace morvick::fuzz {

// Reads a property list, converts what it gives to every other form, and
// checks that a value that can be stored is written and read back in both
// formats, the binary one unchanged (XML keeps dates to the second only).
// Bytes are not compared: libplist shares equal objects in a binary file, and
// which ones it finds equal may vary from one write to the next.
inline void exercisePropertyList(const QByteArray& input)
{
    const auto parsed = parsePropertyList(input);
    if (!parsed)
        return;
    (void)parsed->toVariant();
    (void)PlistValue::fromJson(parsed->toJson());
    (void)PlistValue::fromVariant(parsed->toVariant());
    if (!parsed->isStorable()) {
        require(!serializePropertyList(*parsed, PlistFormat::Binary));
        return;
    }
    for (PlistFormat format : { PlistFormat::Binary, PlistFormat::Xml }) {
        const auto written = serializePropertyList(*parsed, format);
        require(written.has_value());
        const auto read = parsePropertyList(*written);
        require(read.has_value());
        require(serializePropertyList(*read, format).has_value());
        if (format == PlistFormat::Binary)
            require(*read == *parsed);
    }
}

} // namespace morvick::fuzz
