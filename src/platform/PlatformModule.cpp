#include "platform/PlatformModule.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

#include <memory>

#ifndef MORVICK_MODULES_FROM_BINARY
#define MORVICK_MODULES_FROM_BINARY "../lib/morvick"
#endif

namespace morvick {

namespace {
Q_LOGGING_CATEGORY(lcPlatformModule, "morvick.platform.modules")

struct OpenModules {
    QMutex mutex;
    // Null: tried, and it could not be opened.
    QHash<QString, QLibrary*> libraries;
};

OpenModules& openModules()
{
    static OpenModules modules;
    return modules;
}
} // namespace

QString PlatformModule::folder()
{
    // The binary itself, not where it was started from or a link to it.
    const QString binary = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return QDir::cleanPath(QFileInfo(binary).absolutePath() + QLatin1Char('/')
                           + QString::fromUtf8(MORVICK_MODULES_FROM_BINARY));
}

namespace {
// The module, opened on first use; null when it cannot be.
QLibrary* openModule(const QString& name)
{
    OpenModules& modules = openModules();
    const QMutexLocker lock(&modules.mutex);
    auto found = modules.libraries.find(name);
    if (found != modules.libraries.end())
        return *found;
    auto library = std::make_unique<QLibrary>(PlatformModule::folder() + QLatin1Char('/') + name + QStringLiteral(".so"));
    // Every symbol bound now: a module that does not fit this binary fails
    // here, not at some later call.
    library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library->load()) {
        qCWarning(lcPlatformModule).noquote() << "The module" << name << "could not be opened, so what it serves is absent:"
                                              << library->errorString();
        library.reset();
    }
    return *modules.libraries.insert(name, library.release());
}
} // namespace

QFunctionPointer PlatformModule::entry(const QString& name, const char* symbol)
{
    QLibrary* library = openModule(name);
    if (!library)
        return nullptr;
    const QFunctionPointer function = library->resolve(symbol);
    if (!function)
        qCWarning(lcPlatformModule).noquote() << "The module" << name << "has no entry" << symbol;
    return function;
}

void PlatformModule::openInBackground(const QString& name, QObject* receiver, std::function<void()> then)
{
    // The receiver, while it lives: it may go before the module is open.
    struct Waiter {
        QMutex mutex;
        QObject* receiver = nullptr;
    };
    auto waiter = std::make_shared<Waiter>();
    waiter->receiver = receiver;
    QObject::connect(receiver, &QObject::destroyed, [waiter] {
        const QMutexLocker lock(&waiter->mutex);
        waiter->receiver = nullptr;
    });
    QThreadPool::globalInstance()->start([name, waiter, then = std::move(then)]() mutable {
        openModule(name);
        const QMutexLocker lock(&waiter->mutex);
        if (waiter->receiver)
            QMetaObject::invokeMethod(waiter->receiver, std::move(then), Qt::QueuedConnection);
    });
}

bool PlatformModule::isOpen(const QString& name)
{
    OpenModules& modules = openModules();
    const QMutexLocker lock(&modules.mutex);
    return modules.libraries.value(name) != nullptr;
}

} // namespace morvick
