#pragma once

#include "platform/StatusItem.h"

#include <QWidget>
#include <memory>

namespace morvick {

// A menu-bar item that exists only in memory. Tests click it and click
// elsewhere; the popover closes on an outside click (transient) like a real one.
class SimStatusItem final : public StatusItem {
    Q_OBJECT
public:
    explicit SimStatusItem(QObject* parent = nullptr);
    ~SimStatusItem() override;

    bool isAvailable() const override { return m_available; }
    void setVisible(bool visible) override;
    bool isVisible() const override { return m_available && m_visible && !m_removed; }
    void setImage(const QImage& image, bool isTemplate) override;
    void setToolTip(const QString& text) override { m_toolTip = text; }
    void setAccessibilityLabel(const QString& text) override { m_accessibilityLabel = text; }
    void setPopoverContent(QWidget* content) override;
    // The content takes the popover's size, as it does in a real popover window.
    void setPopoverContentSize(const QSize& size) override;
    bool showPopover(bool animated) override;
    void closePopover(bool animated) override;
    bool isPopoverShown() const override { return m_popoverShown; }
    void remove() override;

    // --- For tests ---
    // The desktop's tray comes or goes.
    void setAvailable(bool available)
    {
        if (available == m_available)
            return;
        m_available = available;
        emit availabilityChanged();
    }
    // The user clicks the item (either button).
    void click();
    // The user clicks in another application.
    void clickElsewhere();
    const QImage& image() const { return m_image; }
    bool isTemplateImage() const { return m_template; }
    const QString& toolTip() const { return m_toolTip; }
    const QString& accessibilityLabel() const { return m_accessibilityLabel; }
    QWidget* popoverContent() const { return m_content.get(); }
    QSize popoverContentSize() const { return m_contentSize; }
    bool isRemoved() const { return m_removed; }
    int popoverShowCount() const { return m_showCount; }
    // Whether the last show / close asked for animation.
    bool lastShowAnimated() const { return m_lastShowAnimated; }
    bool lastCloseAnimated() const { return m_lastCloseAnimated; }

private:
    bool m_available = true;
    bool m_visible = true;
    bool m_removed = false;
    QImage m_image;
    bool m_template = false;
    QString m_toolTip;
    QString m_accessibilityLabel;
    std::unique_ptr<QWidget> m_content;
    QSize m_contentSize;
    bool m_popoverShown = false;
    int m_showCount = 0;
    bool m_lastShowAnimated = false;
    bool m_lastCloseAnimated = false;
};

} // namespace morvick
