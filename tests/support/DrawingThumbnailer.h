#pragma once

#include "integrations/files/FileThumbnailService.h"
#include "platform/Thumbnailer.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QUrl>

namespace morvick::test {

// The desktop's thumbnailing service as a test's own: while `running`, it
// draws a plain picture of `colour` for whatever it is asked into the shared
// cache `cache` at once; otherwise nobody answers.
class DrawingThumbnailer final : public Thumbnailer {
public:
    DrawingThumbnailer(QString cache, QColor colour) : m_cache(std::move(cache)), m_colour(colour) {}

    void make(const QByteArray& uri, const QString& type, std::function<void(Outcome)> done) override
    {
        asked.append(type);
        if (!running) {
            done(Outcome::NoAnswer);
            return;
        }
        const QString path = QUrl::fromEncoded(uri).toLocalFile();
        QImage drawn(QSize(180, 256), QImage::Format_RGB32);
        drawn.fill(m_colour);
        drawn.setText(QStringLiteral("Thumb::URI"), QString::fromLatin1(uri));
        drawn.setText(QStringLiteral("Thumb::MTime"), QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
        QDir().mkpath(m_cache + QStringLiteral("/large"));
        done(drawn.save(m_cache + QStringLiteral("/large/") + FileThumbnailService::cacheName(path), "PNG")
                 ? Outcome::Made
                 : Outcome::NotDrawn);
    }

    QStringList asked; // the types, in order
    bool running = true;

private:
    QString m_cache;
    QColor m_colour;
};

} // namespace morvick::test
