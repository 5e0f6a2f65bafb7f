#pragma once

#include "platform/MediaKeyTap.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>

#include <xcb/xcb.h>

class QSocketNotifier;

namespace morvick {

// The volume, mute and brightness keys on an X11 desktop, grabbed on the root
// window over a connection of our own with any modifiers held. The grab is
// synchronous: a press is held until the handler has decided, then dropped
// or replayed to the program with the keyboard. A key another program holds
// already (a desktop's own volume handler) stays with it; that is logged
// once and the other keys are taken all the same.
class X11MediaKeyTap final : public QObject, public MediaKeyTap {
    Q_OBJECT
public:
    // On `display`, or the one of the environment when empty.
    explicit X11MediaKeyTap(const QByteArray& display = {}, QObject* parent = nullptr);
    ~X11MediaKeyTap() override;

    bool install(KeyGroups groups, Handler handler) override;
    void remove() override;
    bool isInstalled() const override { return bool(m_handler); }
    KeyGroups groups() const override { return m_groups; }

    // The X key symbols of the media keys, by auxiliary control code.
    static quint32 keysymOf(int key);

private:
    struct Grab {
        xcb_keycode_t keycode = 0;
        int key = 0;
    };
    void readEvents();
    void handle(xcb_generic_event_t* event, bool repeat);
    void ungrabAll();
    int keyOf(xcb_keycode_t keycode) const;

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    QSocketNotifier* m_notifier = nullptr;
    Handler m_handler;
    KeyGroups m_groups{};
    QList<Grab> m_grabs;
    // Keys whose press was swallowed and whose release has not come yet.
    QSet<xcb_keycode_t> m_held;
    // Key symbols already reported as held by another program.
    QSet<quint32> m_reportedBusy;
};

} // namespace morvick
