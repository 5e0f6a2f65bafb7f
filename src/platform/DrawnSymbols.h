#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace morvick {

// Symbols the program draws itself because no installed icon theme carries
// their shape: the agent's status glyphs (a raised hand, a waveform, a speech
// bubble), the reply label's text bubble, the up-and-down chevron of a
// menu's label and the clipboard history's pin. None for any other name.
namespace DrawnSymbols {

std::optional<QImage> draw(const QString& name, QSize pixelSize, const QColor& color);
// The names drawn here.
const QStringList& names();

} // namespace DrawnSymbols

} // namespace morvick
