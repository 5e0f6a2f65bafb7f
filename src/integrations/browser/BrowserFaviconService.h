#pragma once

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

namespace morvick {

// Site icons of web links, by host. For now it answers what its cache holds;
// loading icons from the network comes with the browser widget.
class BrowserFaviconService {
public:
    using Completion = std::function<void(std::optional<QImage>)>;

    static BrowserFaviconService& shared()
    {
        static BrowserFaviconService service;
        return service;
    }

    // `completion` runs on the main thread while `context` lives.
    void siteIcon(const QUrl& url, QObject* context, Completion completion)
    {
        ++m_requestCount;
        QPointer<QObject> guard(context);
        const auto found = m_cache.constFind(url.host().toLower());
        std::optional<QImage> icon;
        if (found != m_cache.constEnd())
            icon = *found;
        if (guard && completion)
            completion(icon);
    }
    void insert(const QString& host, const QImage& icon) { m_cache.insert(host.toLower(), icon); }
    int requestCount() const { return m_requestCount; }

private:
    QHash<QString, QImage> m_cache;
    int m_requestCount = 0;
};

} // namespace morvick
