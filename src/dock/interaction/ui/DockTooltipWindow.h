#pragma once

#include "dock/model/DockPreferences.h"

#include <QWidget>

namespace morvick {

// The dock's tooltip: a small label window that takes no input and no focus.
class DockTooltipWindow final : public QWidget {
    Q_OBJECT
public:
    DockTooltipWindow();
    // Shows `text` centred on `anchor` (Qt global coordinates), `clearance`
    // away from it on the side away from the screen edge.
    void showLabel(const QString& text, const QPointF& anchor, DockPosition position, double clearance, bool dark);
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_dark = false;
};

} // namespace morvick
