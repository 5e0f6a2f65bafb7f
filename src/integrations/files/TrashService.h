#pragma once

#include "foundation/Observable.h"

#include <QList>
#include <QUrl>
#include <optional>

namespace morvick {

class Files;

// The trash tile's service. For now it moves dropped files to the Trash and
// knows whether it was started; the count, the watches and emptying come with
// the trash tile.
class TrashService : public Observable {
    Q_OBJECT
public:
    explicit TrashService(const Files& files, QObject* parent = nullptr);

    // Starts once; later calls do nothing.
    void start();
    void stop();
    bool isStarted() const { return m_started; }
    quint64 generation() const { return m_generation; }

    // Moves the file URLs (each once) to the Trash; others are ignored.
    void recycle(const QList<QUrl>& urls);
    int operationsInFlight() const { return m_inFlight; }
    // The Trash holds something; known after a refresh.
    bool isFull() const { return m_isFull; }
    // Goes up each time the trash tile should play its motion once.
    int visualRevision() const { return m_visualRevision; }
    const QString& trashFolder() const;
    // Recounts the Trash (Finder is not asked here).
    void requestRefresh(bool includingFinder = false);
    const QString& lastError() const { return m_lastError; }
    // The last failure the user should hear about; the dock moves it into
    // the store's message and clears it here.
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(std::optional<QString> message) { set(m_errorMessage, std::move(message)); }

private:
    const Files& m_files;
    bool m_started = false;
    quint64 m_generation = 0;
    int m_inFlight = 0;
    QString m_lastError;
    std::optional<QString> m_errorMessage;
    bool m_isFull = false;
    int m_visualRevision = 0;
};

} // namespace morvick
