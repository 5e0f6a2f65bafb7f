#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

class QWidget;

namespace morvick {

// This program's item in the system's menu bar (status area) and the popover
// that opens from it. Main thread only.
class StatusItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~StatusItem() override;

    // False while the desktop offers no place for the item: nothing shows and
    // the item never reports a click. A place can appear later (a panel that
    // starts after the program); availabilityChanged() tells.
    virtual bool isAvailable() const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // A template image is a mask that the menu bar tints.
    virtual void setImage(const QImage& image, bool isTemplate) = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual void setAccessibilityLabel(const QString& text) = 0;

    // The popover's content; the item takes ownership of it.
    virtual void setPopoverContent(QWidget* content) = 0;
    virtual void setPopoverContentSize(const QSize& size) = 0;
    // Shows the popover anchored below the item and makes it key; false when
    // it cannot be shown (item hidden or unavailable).
    virtual bool showPopover(bool animated) = 0;
    virtual void closePopover(bool animated) = 0;
    virtual bool isPopoverShown() const = 0;
    // Takes the item out of the menu bar for good.
    virtual void remove() = 0;

signals:
    // Left or right button released on the item.
    void clicked();
    // Whatever closed it (the item, the content, a click elsewhere).
    void popoverDidClose();
    // A place for the item appeared or went away.
    void availabilityChanged();
};

} // namespace morvick
