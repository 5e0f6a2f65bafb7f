#pragma once

#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace morvick::test {

// A fresh folder per test, removed afterwards.
class TempFolder {
public:
    TempFolder() { m_dir.setAutoRemove(true); }
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

// The repository's source folder, for tests that read checked-in resources.
QString sourceDir();

// Runs the event loop until `condition` holds or `timeoutMs` passes; for work
// that really crosses threads. Returns whether the condition came true.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);

// Serial workers made while this lives run on real threads (tests run them
// inline otherwise).
class RealThreads {
public:
    RealThreads();
    ~RealThreads();
    RealThreads(const RealThreads&) = delete;
    RealThreads& operator=(const RealThreads&) = delete;
};

} // namespace morvick::test
