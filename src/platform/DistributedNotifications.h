#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace morvick {

// System-wide notifications posted by other processes ("com.apple.screenIsLocked",
// "AppleInterfaceThemeChangedNotification" …). Only names someone observes are
// delivered.
class DistributedNotifications : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void observe(const QString& name) = 0;
    virtual void unobserve(const QString& name) = 0;

signals:
    void posted(const QString& name, const QVariantMap& userInfo);
};

} // namespace morvick
