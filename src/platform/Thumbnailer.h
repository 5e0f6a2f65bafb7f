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

    enum class Outcome {
        Made, // in the shared cache now
        NotDrawn, // the service cannot draw the file
        NoAnswer, // no service answered (none runs, or it hung): ask again later
    };
    // Asks for the large (256-pixel) thumbnail of the file at `uri` (as the
    // shared cache names it), of type `mimeType`; `done` tells how it went.
    // Never called back when the service goes first.
    virtual void make(const QByteArray& uri, const QString& mimeType, std::function<void(Outcome)> done) = 0;
};

} // namespace morvick
