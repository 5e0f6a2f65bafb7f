#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkReply;

namespace morvick {

// One download of the media catalogue or one of its pictures: every hop and
// the final address must pass `allows`, the body stops at `byteLimit` while
// it streams, and the whole transfer has a time limit. Main thread.
class JWMediaDownload final : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 0;
        QByteArray body;
    };
    using Completion = std::function<void(Result<Response>)>;

    struct Request {
        QUrl url;
        std::function<bool(const QUrl&)> allows;
        qint64 byteLimit = 0;
        int timeoutMilliseconds = 15'000;
    };

    // Starts at once; the completion runs once on the main thread unless the
    // download is cancelled or destroyed first.
    JWMediaDownload(Request request, Completion completion, QObject* parent = nullptr);
    ~JWMediaDownload() override;
    void cancel();

    // The error of a refused address or an over-long body.
    static Error refused();

private:
    void finish();

    Request m_request;
    Completion m_completion;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    bool m_refused = false;
};

namespace JWMediaPictures {

inline constexpr int maximumSide = 4096;
inline constexpr qint64 maximumPixels = 16'000'000;
inline constexpr int allocationLimitMegabytes = 64;

// Decodes a downloaded picture only when its declared size is within the
// limits, with the decoder's own allocation capped too; null otherwise.
// Pure: any thread.
QImage decode(const QByteArray& bytes);

} // namespace JWMediaPictures

} // namespace morvick
