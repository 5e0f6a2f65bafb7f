#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace morvick {

// Code that only some services need lives in modules of its own: shared
// objects in the installation's library folder (<prefix>/lib/morvick, which in
// a build folder sits beside the binaries' folders), opened the first time
// such a service is used. The libraries they bring (the calendar server's
// client, the sound server's, the keyring's, the media backend) are neither
// loaded at start nor resident for a dock that never uses them. A module is
// never closed once open. Any thread.
class PlatformModule {
public:
    // The entry point `symbol` of the module `name` ("calendar" for
    // calendar.so), opening it on first use; null when the module cannot be
    // opened or lacks the entry (said once in the log), which its service
    // treats as the facility being absent.
    static QFunctionPointer entry(const QString& name, const char* symbol);
    template <typename Function>
    static Function* entry(const QString& name, const char* symbol)
    {
        return reinterpret_cast<Function*>(entry(name, symbol));
    }
    // Opens the module on a worker thread, then runs `then` on `receiver`'s
    // thread unless the receiver is gone by then (whether or not it opened).
    static void openInBackground(const QString& name, QObject* receiver, std::function<void()> then);
    // Whether the module was opened (by an entry asked of it).
    static bool isOpen(const QString& name);
    // Where modules are looked for: the library folder of the installation
    // the running binary belongs to.
    static QString folder();
};

} // namespace morvick
