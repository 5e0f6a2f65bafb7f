#pragma once

#include "integrations/jw_library/JWLibraryPage.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace morvick {

class DesktopActivityGate;

// Fetches one page of the online library at a time and hands back what the
// parser read from it. A new fetch or cancel() drops the previous fetch: its
// completion is never called.
class JWLibraryPageReading {
public:
    using Completion = std::function<void(Result<JWLibraryPageContent>)>;
    virtual ~JWLibraryPageReading() = default;
    // The completion runs once on the main thread, or never when superseded;
    // it may run before fetch() returns (an inactive desktop).
    virtual void fetch(const QUrl& url, const JWLibraryPageExtraction& extraction, Completion completion) = 0;
    virtual void cancel() = 0;
};

class JWLibraryPageReader final : public QObject, public JWLibraryPageReading {
    Q_OBJECT
public:
    static constexpr int requestTimeoutMilliseconds = 15'000;
    static constexpr int resourceTimeoutMilliseconds = 18'000;
    // A page is a few hundred kilobytes; anything far beyond is refused while it streams.
    static constexpr qint64 byteLimit = 4'000'000;
    static constexpr int maximumRedirects = 5;

    JWLibraryPageReader(const DesktopActivityGate& gate, JWLibrarySites sites, QObject* parent = nullptr);
    ~JWLibraryPageReader() override;

    void fetch(const QUrl& url, const JWLibraryPageExtraction& extraction, Completion completion) override;
    void cancel() override;

    // The one network session of all readers: made on first use, no disk
    // cache, no cookies.
    static QNetworkAccessManager& session();

private:
    void finish(QNetworkReply* reply, quint64 token, bool refused, const QByteArray& body,
        const JWLibraryPageExtraction& extraction, const QUrl& requested);

    const DesktopActivityGate& m_gate;
    JWLibrarySites m_sites;
    QPointer<QNetworkReply> m_reply;
    quint64 m_token = 0;
    quint64 m_nextToken = 0;
    Completion m_completion;
};

} // namespace morvick
