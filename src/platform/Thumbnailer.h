#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace morvick {

// The desktop's thumbnailing service: it draws files it knows (documents,
// videos, fonts…) into the shared thumbnail cache. Main thread.
class Thumbnailer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Thumbnailer() override = default;

    // Asks for the large (256-pixel) thumbnail of the file at `uri` (as the
    // shared cache names it), of type `mimeType`; `done` later tells whether
    // it is in the cache now. Never called back when the service goes first.
    virtual void make(const QByteArray& uri, const QString& mimeType, std::function<void(bool made)> done) = 0;
};

} // namespace morvick
