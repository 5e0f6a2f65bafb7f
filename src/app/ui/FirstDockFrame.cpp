#include "app/ui/FirstDockFrame.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace morvick {

namespace {

class FirstDockFrameWatch final : public QObject {
public:
    explicit FirstDockFrameWatch(std::function<void()> shown)
        : QObject(qApp)
        , m_shown(std::move(shown))
    {
        qApp->installEventFilter(this);
    }

    void finish()
    {
        if (!m_shown)
            return;
        qApp->removeEventFilter(this);
        const std::function<void()> shown = std::move(m_shown);
        m_shown = nullptr;
        deleteLater();
        shown();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        // The dock panels are the frameless, unfocusable windows that stand
        // on top; without a compositor they are not translucent.
        const Qt::WindowFlags flags = static_cast<QWidget*>(watched)->window()->windowFlags();
        if (flags.testFlag(Qt::FramelessWindowHint) && flags.testFlag(Qt::WindowDoesNotAcceptFocus)
            && flags.testFlag(Qt::WindowStaysOnTopHint)) {
            // Once this paint has run: what follows must not delay it.
            QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_shown;
};

} // namespace

void whenFirstDockFrameShown(std::function<void()> shown, double fallbackSeconds)
{
    auto* watch = new FirstDockFrameWatch(std::move(shown));
    if (fallbackSeconds >= 0)
        QTimer::singleShot(int(fallbackSeconds * 1000), watch, [watch] { watch->finish(); });
}

} // namespace morvick
