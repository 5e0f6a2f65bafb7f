#include "FuzzSupport.h"
#include "integrations/claude_code/ClaudeCodeActivity.h"

#include <QJsonDocument>
#include <QTimeZone>

// The hook endpoint's event payloads, one JSON object a line, folded into
// the sessions the dock shows: whatever comes, the lists stay bounded and
// every session keeps what it shows within its limits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace morvick;
    ClaudeCodeActivityReducer reducer;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    for (const QByteArray& line : fuzz::bytesOf(data, size).split('\n')) {
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject())
            continue;
        reducer.reduce(document.object(), now);
        now = now.addSecs(7);
        fuzz::require(reducer.sessions().size() <= ClaudeCodeActivityReducer::maximumSessions);
        fuzz::require(reducer.recent().size() <= ClaudeCodeActivityReducer::maximumRecent);
        for (const ClaudeCodeActivity& session : reducer.sessions()) {
            fuzz::require(!session.id.isEmpty());
            fuzz::require(session.state != ClaudeCodeActivity::State::ended);
            // What is stored reads back as it was.
            const std::optional<ClaudeCodeActivity> stored = ClaudeCodeActivity::fromJson(session.toJson());
            fuzz::require(stored.has_value() && stored->id == session.id);
        }
    }
    return 0;
}
