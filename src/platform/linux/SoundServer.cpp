#include "platform/linux/SoundServer.h"

#include "platform/PlatformModule.h"
#include "platform/linux/ModuleEntries.h"

namespace morvick {

namespace {
template <typename Entry>
Entry* soundServerEntry(const char* symbol)
{
    return PlatformModule::entry<Entry>(QString::fromLatin1(modules::soundServer), symbol);
}

// Made by the module the first time it is watched; read as no process with
// an audio object until then.
class ModuleApplicationAudio final : public ApplicationAudio {
public:
    void setWatching(bool watching) override
    {
        // Turning off what was never on must not open the module.
        if (!m_made && !watching)
            return;
        if (!m_made) {
            auto* make = soundServerEntry<modules::MakeApplicationAudio>(modules::makeApplicationAudio);
            m_made.reset(make ? make() : nullptr);
            // A failed attempt leaves m_made empty, so the next setWatching(true) tries again and
            // reads go on giving 0 or nothing.
            if (!m_made)
                return;
            // Passed on before watching starts below, so changes told while it starts reach our
            // listeners too.
            connect(m_made.get(), &ApplicationAudio::processObjectsChanged, this, &ApplicationAudio::processObjectsChanged);
            connect(m_made.get(), &ApplicationAudio::runningOutputChanged, this, &ApplicationAudio::runningOutputChanged);
        }
        m_made->setWatching(watching);
    }
    quint32 processObject(int pid) const override { return m_made ? m_made->processObject(pid) : 0; }
    std::optional<bool> isRunningOutput(quint32 object) const override
    {
        return m_made ? m_made->isRunningOutput(object) : std::nullopt;
    }

private:
    std::unique_ptr<ApplicationAudio> m_made;
};
} // namespace

std::unique_ptr<SoundServerOutputs> connectSoundServerOutputs(const QString& server, int timeoutMs)
{
    // The entry point gives a bare pointer; the unique_ptr takes it over here.
    auto* connect = soundServerEntry<modules::ConnectSoundServerOutputs>(modules::connectSoundServerOutputs);
    return std::unique_ptr<SoundServerOutputs>(connect ? connect(server, timeoutMs) : nullptr);
}

std::unique_ptr<SoundServerStreams> connectSoundServerStreams(const QString& server, int timeoutMs)
{
    auto* connect = soundServerEntry<modules::ConnectSoundServerStreams>(modules::connectSoundServerStreams);
    return std::unique_ptr<SoundServerStreams>(connect ? connect(server, timeoutMs) : nullptr);
}

std::unique_ptr<ApplicationAudio> makeSoundServerApplicationAudio()
{
    return std::make_unique<ModuleApplicationAudio>();
}

} // namespace morvick
