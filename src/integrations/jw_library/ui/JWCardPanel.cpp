/*
 * Builds two ready-made pieces for the card's panels: a complete loading panel, and a
 * symbol-and-text row for a panel the caller already has.
 */
#include "integrations/jw_library/ui/JWCardPanel.h"

#include "widgets/framework/ui/DockCardControls.h"
#include "widgets/framework/ui/DockCardProgress.h"

#include <QHBoxLayout>
#include <QLabel>

namespace morvick {

JWCardPanel* JWCardPanel::loading(const QString& text, QWidget* parent)
{
    auto* panel = new JWCardPanel(0, parent);
    auto* block = new QWidget(panel);
    block->setMinimumHeight(80);
    auto* row = new QHBoxLayout(block);
    row->setSpacing(10);
    // Equal stretches on both sides keep the indicator and its text together in the middle.
    row->addStretch(1);
    row->addWidget(new DockCardProgress(block));
    auto* label = new QLabel(text, block);
    label->setFont(dockCardFont(10));
    label->setForegroundRole(QPalette::PlaceholderText);
    row->addWidget(label);
    row->addStretch(1);
    panel->column()->addWidget(block);
    return panel;
}

QHBoxLayout* JWCardPanel::notice(QLabel* text, QWidget* owner)
{
    // The row is created without a parent, so the caller must add it to a layout, which then owns
    // it. The symbol belongs to `owner` from the start, and its colour is read from that widget's
    // palette once, here.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* symbol = new QLabel(owner);
    symbol->setObjectName(QStringLiteral("noticeSymbol"));
    symbol->setPixmap(dockCardSymbolPixmap(
        QStringLiteral("exclamationmark.circle"), 12, owner->palette().color(QPalette::PlaceholderText), owner));
    symbol->setAccessibleName(QString());
    row->addWidget(symbol, 0, Qt::AlignTop);
    text->setForegroundRole(QPalette::PlaceholderText);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(text, 1, Qt::AlignTop);
    return row;
}

} // namespace morvick
