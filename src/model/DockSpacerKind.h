#pragma once

#include <QString>
#include <optional>

class QUrl;

namespace morvick {

// The size of a spacer. A spacer has no record of its own: it is its identity
// URL, "morvick-spacer://<kind>/<UUID>", kept among the pinned items.
enum class DockSpacerKind { large, small };

QString rawValue(DockSpacerKind kind);
std::optional<DockSpacerKind> dockSpacerKindFromRawValue(const QString& raw);

inline constexpr const char* spacerURLScheme = "morvick-spacer";
// A new identity on every call.
QUrl makeSpacerURL(DockSpacerKind kind);
// The kind named by the host of a spacer URL; none for any other URL.
std::optional<DockSpacerKind> spacerKindFromURL(const QUrl& url);

} // namespace morvick
