#include "widgets/framework/ui/DockCardLimitedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace morvick {

QList<std::pair<qsizetype, qsizetype>> dockCardWrappedLines(const QString& text, const QFont& font, double width,
                                                            int limit)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<std::pair<qsizetype, qsizetype>> lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < limit; line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return lines;
}

DockCardLimitedLabel::DockCardLimitedLabel(int maximumLines, QWidget* parent)
    : QLabel(parent), m_maximumLines(std::max(1, maximumLines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DockCardLimitedLabel::setFullText(const QString& text)
{
    if (text == m_full && !this->text().isEmpty())
        return;
    m_full = text;
    refit();
    updateGeometry(); // the number of lines may differ
}

int DockCardLimitedLabel::textWidth(int width) const
{
    const QMargins margins = contentsMargins();
    return std::max(1, width - margins.left() - margins.right() - 2 * margin());
}

DockCardLimitedLabel::Fitted DockCardLimitedLabel::fitted(int width) const
{
    const int room = textWidth(width);
    // Line breaks of the text become line separators, so one layout shows
    // every line as the label wraps it.
    QString laidOut = m_full;
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const auto lines = dockCardWrappedLines(laidOut, font(), room, m_maximumLines + 1);
    if (lines.size() <= m_maximumLines)
        return {m_full, int(std::max<qsizetype>(1, lines.size())), false};

    // The last line allowed keeps what fits of its own text, then the ellipsis.
    const auto [lastStart, lastLength] = lines[m_maximumLines - 1];
    QString lastText = m_full.mid(lastStart, lastLength);
    while (!lastText.isEmpty() && (lastText.back().isSpace() || lastText.back() == QChar::LineSeparator))
        lastText.chop(1);
    const QFontMetricsF metrics(font());
    const QString ending = metrics.elidedText(lastText + QChar(0x2026), Qt::ElideRight, room);
    QString kept = m_full.left(lastStart);
    return {kept + ending, m_maximumLines, true};
}

int DockCardLimitedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const Fitted shown = fitted(width);
    const QFontMetricsF metrics(font());
    const double lines = metrics.lineSpacing() * shown.lines;
    return int(std::ceil(lines)) + margins.top() + margins.bottom() + 2 * margin();
}

QSize DockCardLimitedLabel::minimumSizeHint() const
{
    // As narrow as a layout likes: the text wraps and cuts to fit.
    return {0, QFontMetricsF(font()).height() > 0 ? int(std::ceil(QFontMetricsF(font()).lineSpacing())) : 0};
}

void DockCardLimitedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    refit();
}

void DockCardLimitedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        refit();
}

void DockCardLimitedLabel::refit()
{
    // Until a layout gives the label its width there is nothing to fit to.
    const Fitted shown = testAttribute(Qt::WA_Resized) ? fitted(width()) : Fitted {m_full, 1, false};
    // Setting the same text again would drop the user's selection.
    if (text() != shown.text) {
        setText(shown.text);
        updateGeometry();
    }
    if (shown.cut != m_cut) {
        m_cut = shown.cut;
        emit cutChanged(m_cut);
    }
}

} // namespace morvick
