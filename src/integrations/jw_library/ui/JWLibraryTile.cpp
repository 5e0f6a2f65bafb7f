#include "integrations/jw_library/ui/JWLibraryTile.h"

#include "dock/model/DockStore.h"
#include "integrations/jw_library/JWLibraryService.h"
#include "widgets/framework/DockWidgetFonts.h"
#include "widgets/framework/DockWidgetMetrics.h"
#include "widgets/framework/ui/DockCardControls.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace morvick {

namespace {

QColor primaryInk(bool dark) { return dark ? QColor(255, 255, 255, 235) : QColor(0x1d, 0x1d, 0x1f); }
QColor secondaryInk(bool dark) { return dark ? QColor(255, 255, 255, 150) : QColor(0, 0, 0, 140); }

// Up to `maximumLines` lines of `text` in `width`, the last one elided.
QStringList wrappedLines(const QString& text, const QFont& font, double width, int maximumLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (lines.size() < maximumLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(width, 1.0));
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        if (lines.size() == maximumLines && line.textStart() + line.textLength() < text.size())
            lines.last() = QFontMetricsF(font).elidedText(
                text.mid(line.textStart()).simplified(), Qt::ElideRight, std::max(width, 1.0));
    }
    layout.endLayout();
    return lines;
}

} // namespace

JWLibraryTile::JWLibraryTile(Content content) : m_content(std::move(content)) {}

QString JWLibraryTile::loadingText()
{
    return QCoreApplication::translate("JWLibrary", "Loading daily text…");
}

JWLibraryTile::Content JWLibraryTile::content(const JWLibraryService& service, const QDate& today)
{
    Content content;
    if (const std::optional<JWLibraryReading>& reading = service.todayReading()) {
        content.passage = reading->passage();
        content.reference = reading->reference();
    } else {
        content.reference = QLocale().toString(today, QStringLiteral("d MMM"));
    }
    content.read = service.readDays().contains(JWLibraryLinks::dayKey(today));
    return content;
}

std::shared_ptr<const DockWidgetView::LiveBody> JWLibraryTile::make(DockStore& store)
{
    JWLibraryService& service = store.jwLibrary();
    return std::make_shared<JWLibraryTile>(content(service, store.now().toLocalTime().date()));
}

bool JWLibraryTile::sameAs(const LiveBody& other) const
{
    const auto* tile = dynamic_cast<const JWLibraryTile*>(&other);
    return tile && tile->m_content == m_content;
}

void JWLibraryTile::paintBody(QPainter& painter, const QRectF& body, const DockWidgetView::Face& face) const
{
    const DockWidgetMetrics m = DockWidgetView::metrics(face);
    const QFont passageFont = DockWidgetFont{11, QFont::DemiBold, DockFontDesign::standard, true}.font(m);
    const QFont referenceFont = DockWidgetFont{10, QFont::Normal}.font(m);
    const double spacing = m.scaled(5);
    const double check = (m.zoom > 1.001 ? 13 * m.zoom : 13);
    const QString passage = m_content.passage.isEmpty() ? loadingText() : m_content.passage;

    const double textWidth = body.width() - (m_content.read ? check + spacing : 0);
    const QStringList lines = wrappedLines(passage, passageFont, textWidth, 2);
    const double lineHeight = QFontMetricsF(passageFont).height();
    const double referenceHeight = QFontMetricsF(referenceFont).height();
    const double blockHeight = lines.size() * lineHeight + spacing + referenceHeight;
    double y = body.top() + std::max(0.0, (body.height() - blockHeight) / 2);

    painter.save();
    painter.setFont(passageFont);
    painter.setPen(primaryInk(face.dark));
    double widest = 0;
    for (const QString& line : lines) {
        painter.drawText(QRectF(body.left(), y, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        widest = std::max(widest, QFontMetricsF(passageFont).horizontalAdvance(line));
        y += lineHeight;
    }
    if (m_content.read) {
        const double side = check;
        const QRectF box(body.left() + std::min(widest, textWidth) + spacing,
            y - lines.size() * lineHeight / 2 - side / 2, side, side);
        const QImage symbol = dockCardSymbol(
            QStringLiteral("checkmark.circle.fill"), int(std::lround(side * face.displayScale)), face.accent);
        painter.drawImage(box, symbol);
    }
    y += spacing;
    painter.setFont(referenceFont);
    painter.setPen(secondaryInk(face.dark));
    painter.drawText(QRectF(body.left(), y, body.width(), referenceHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
        QFontMetricsF(referenceFont).elidedText(m_content.reference, Qt::ElideRight, body.width()));
    painter.restore();
}

void JWLibraryTile::paintCompact(QPainter& painter, const QRectF& tile, const DockWidgetView::Face& face) const
{
    // The compact tile keeps the read mark: a check when today is read, else a book.
    const double side = 0.42 * face.iconSize;
    QRectF box(0, 0, side, side);
    box.moveCenter(tile.center());
    const QImage symbol = dockCardSymbol(m_content.read ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("book"),
        int(std::lround(side * face.displayScale)), face.accent);
    painter.drawImage(box, symbol);
}

QString JWLibraryTile::accessibilityValue() const
{
    if (m_content.passage.isEmpty())
        return loadingText() + QStringLiteral(", ") + m_content.reference;
    QString value = m_content.passage + QStringLiteral(", ") + m_content.reference;
    if (m_content.read)
        value += QStringLiteral(", ") + QCoreApplication::translate("JWLibrary", "Read");
    return value;
}

} // namespace morvick
