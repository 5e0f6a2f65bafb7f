#pragma once

#include "platform/Sounds.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

namespace morvick {

// Plays a named system sound as the desktop's sound theme has it (through
// the sound server's own player, else the media backend); the bell where the
// theme has nothing that fits, or nothing can play it. Main thread.
class LinuxSounds final : public Sounds {
public:
    // Finds the file for a name; the desktop's theme unless a test gives another.
    using Finder = std::function<QString(const QString& name)>;

    LinuxSounds();
    explicit LinuxSounds(Finder finder);
    ~LinuxSounds() override;

    bool play(const QString& name) override;
    // The file a name plays, found once and remembered; empty: the bell.
    QString fileFor(const QString& name);

private:
    Finder m_finder;
    QHash<QString, QString> m_files;
};

} // namespace morvick
