#pragma once

#include "foundation/Error.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace morvick {

// Morvick's hook entries in the coding agent's own settings file: how they
// look, how they are told apart from everybody else's, and the rewrite that
// adds or removes them and keeps everything else.
namespace ClaudeCodeHookSettings {

inline constexpr const char* errorDomain = "Morvick.ClaudeCodeSettings";
enum class ErrorCode { unreadable = 1, notJSON = 2, corrupt = 3, changedMeanwhile = 4, writeFailed = 5 };

// The events hooked, in the order they are processed.
const QStringList& hookEvents();
QString endpointURL(int port);
QString shellQuoted(const QString& text);
// The session-start command: it posts the agent's event with the
// authorisation header read from `headerFile`, so the token never shows on a
// command line (where any local user reads it while the hook runs).
QString sessionStartHookCommand(const QString& url, const QString& headerFile);
// The command as older versions wrote it, token and all: recognised so that
// it is replaced at the next start.
QString legacySessionStartHookCommand(const QString& url, const QString& token);
// The owner-only file the command reads its header from: beside the settings.
QString headerFileFor(const QString& settingsPath);
QString defaultHeaderFile();
// Writes the header file (atomically, owner-only) unless it holds it already.
Status writeHeaderFile(const QString& headerFile, const QString& token);

bool isOwnHookEntry(const QJsonObject& entry, const QString& url, const QString& token);
// Written by Morvick for some endpoint and token, this one's or an older one's.
bool isMorvickHookEntry(const QJsonObject& entry);
bool hookEntriesInstalled(const QByteArray& bytes, const QString& url, const QString& token);
bool hookEntriesOutdated(const QByteArray& bytes, const QString& url, const QString& token);

// The file's new content; no bytes stand for a missing file. Installing also
// drops Morvick's entries of an older token or port.
Result<QByteArray> rewriteHookSettings(const std::optional<QByteArray>& bytes, const QString& url,
                                       const QString& token, bool install,
                                       const QString& headerFile = defaultHeaderFile());

// Rewrites the file at `path` (following a symbolic link, which stays), with a
// backup of the old content beside it; owner-only throughout. Either the
// whole new content lands or the file is untouched. Installing writes the
// header file first; removing removes it after.
Status writeHookSettings(const QString& path, const QString& url, const QString& token, bool install);

// The write step of the above, given what was read (none: no file) and the
// new content. Refuses when the file no longer holds what was read.
Status replaceSettings(const QString& path, const std::optional<QByteArray>& read, const QByteArray& rewritten);

// The path a rewrite writes: the target of a symbolic link, else `path`.
QString resolvedPath(const QString& path);

// Makes the file at `path` (the target of a symbolic link) readable and
// writable by its owner only: it holds the endpoint's token.
void restrictToOwner(const QString& path);

} // namespace ClaudeCodeHookSettings

} // namespace morvick
