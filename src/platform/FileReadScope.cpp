/*
 * Tracks each thread's outermost scope: the first one installs itself, nested ones leave it alone,
 * and only the installer clears it.
 */
#include "platform/FileReadScope.h"

namespace morvick {

namespace {

thread_local FileReadScope* currentScope = nullptr;

} // namespace

FileReadScope::FileReadScope()
    : m_installed(currentScope == nullptr)
{
    if (m_installed)
        currentScope = this;
}

FileReadScope::~FileReadScope()
{
    if (m_installed)
        currentScope = nullptr;
}

FileReadScope* FileReadScope::current()
{
    return currentScope;
}

} // namespace morvick
