#include "FuzzSupport.h"
#include "integrations/claude_code/ClaudeCodeHookServer.h"

// The hook endpoint's request head, as a local program of any user may send
// it: accepted only with the token and a length the endpoint can take.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using morvick::ClaudeCodeHookServer;
    static const QByteArray token = "0E9C1C8B-5B1B-4E7E-9A55-6C1D2B3A4F50";
    const QByteArray input = morvick::fuzz::bytesOf(data, size);
    const qsizetype end = input.indexOf("\r\n\r\n");
    const QByteArray head = end < 0 ? input : input.left(end);
    const std::optional<qint64> length = ClaudeCodeHookServer::parseHead(head, token);
    if (!length)
        return 0;
    morvick::fuzz::require(*length >= 1);
    morvick::fuzz::require(head.contains("Bearer " + token));
    morvick::fuzz::require(head.startsWith("POST /event HTTP/1."));
    // Another token never opens the same head.
    morvick::fuzz::require(!ClaudeCodeHookServer::parseHead(head, "11111111-2222-3333-4444-555555555555"));
    return 0;
}
