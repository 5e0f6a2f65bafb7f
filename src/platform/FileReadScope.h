#pragma once

#include "platform/PathResolver.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace morvick {

// A burst of file-system reads that may share what it read. While a scope
// lives on a thread, Files::resolved and Files::exists on that thread go
// through the scope's one PathResolver, and services may keep what they read
// for the scope's life (kept()): a stored dock of thousands of entries in a
// few folders then reads each folder once, and each entry costs a status
// read instead of a walk from the root. Changes made on disk while it lives may go
// unseen, so a scope spans one load or one rebuild, never a turn of the event
// loop; the next scope reads afresh. Scopes nest: an inner one shares the
// outer one's reads.
class FileReadScope {
public:
    FileReadScope();
    ~FileReadScope();
    FileReadScope(const FileReadScope&) = delete;
    FileReadScope& operator=(const FileReadScope&) = delete;

    // The outermost scope living on this thread, if any.
    static FileReadScope* current();

    PathResolver& resolver() { return m_resolver; }
    // The one T kept for this scope's life, made empty on first use. Each
    // reader keeps its own type, private to it.
    template <typename T> T& kept()
    {
        std::shared_ptr<void>& slot = m_kept[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    PathResolver m_resolver;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_kept;
    bool m_installed;
};

} // namespace morvick
