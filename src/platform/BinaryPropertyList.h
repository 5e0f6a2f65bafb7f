#pragma once

#include "platform/PropertyList.h"

namespace morvick {

// Limits that keep reading any input, however made, bounded in stack, time
// and memory. A property list that passes them is still far larger than any
// preferences file.
struct PropertyListLimits {
    // Containers inside containers.
    static constexpr int maximumDepth = 256;
    // Values once shared objects are counted at every place they are used:
    // a small file whose arrays all point at one another would otherwise
    // unfold into billions.
    static constexpr qint64 maximumValues = 4'000'000;
};

// Reads a binary property list ("bplist00") in two steps. First a structural
// check: header, trailer, offset table, every object inside the file, every
// reference to an existing object, no object that contains itself, nesting
// and unfolded size within PropertyListLimits, dictionary keys that are text
// without U+0000. Only then are the values built, each object once. Anything
// that fails is reported as damaged; nothing is ever read outside the bytes.
Result<PlistValue> readBinaryPropertyList(const QByteArray& bytes);

bool isBinaryPropertyList(const QByteArray& bytes);

// A bounded look at an XML property list's nesting before a parser recurses
// into it: fails when elements nest deeper than the depth limit allows.
Status checkXmlPropertyListNesting(const QByteArray& bytes);

} // namespace morvick
