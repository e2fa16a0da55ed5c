/*
 * Turns a numeric outcome code into the message a person sees. A code is looked up in the fixed
 * table first, then in the system's error descriptions, and falls back to a numbered text. The
 * result is joined to a title fetched through a loader, the only state that can change here.
 * Composing works before a loader is registered, but then yields no title.
 */
#include "core/wire/NetDrvError.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace ovram {
namespace {

struct ErrorText {
    int code;
    const char* text;
};

// The texts are the drivers' own wording, misspellings included: people
// search the field logs and the manuals for them.
constexpr ErrorText kErrorTexts[] = {
    {kNetDrvNotInitialized, "network driver not initialized yet"},
    {kNetDrvNotDisconnected, "network not disconnected"},
    {kNetDrvConnecting, "network in connectiong"},
    {kNetDrvNotConnected, "network not connected"},
    {kNetDrvLoginFailed, "failed to login"},
    {kNetDrvMutexCreateFailed, "failed to create mutex"},
    {kNetDrvConnectionCreateFailed, "failed to create network connection"},
    {kNetDrvReconnectTooFrequent, "reconnection too frequent"},
    {kNetDrvBadParameter, "parameters error or null"},
    {kNetDrvAgentBusy, "network driver agent busy"},
    {kNetDrvTransactionPending, "network transaction not finished yet"},
    {kNetDrvAgentError, "network driver agent error"},
    {kNetDrvInTransaction, "network in transaction"},
    {kNetDrvSendFailed, "failed to send EMS request"},
    {kNetDrvNoData, "no data received"},
    {kNetDrvReceiveFailed, "failed to receive EMS response"},
    {kNetDrvReceiveError, "receive error EMS message"},
    {kNetDrvParseFailed, "failed to parse EMS message"},
    {kNetDrvCancelled, "transaction cancelled by user"},
    {kNetDrvTimeout, "transaction timeout"},
    {kNetDrvMutexTimeout, "mutex timeout"},
    {kNetDrvMutexLockFailed, "failed to lock mutex"},
    {kNetDrvMutexLockedTwice, "locked mutex more than once"},
    {kNetDrvMutexNotLocked, "mutex not locked"},
    {kNetDrvMutexNotOwner, "not owner of mutex"},
    {kNetDrvMutexUnlockFailed, "failed to unlock mutex"},
    {kNetDrvNoMemory, "failed to allocate memory"},
    {kNetDrvReplyError, "reply error message"},
    {kNetDrvUnsupported, "unsupported function"},
    {kNetDrvOk, ""},
};

// Atomic, so a loader may be registered while another thread composes a message.
std::atomic<StringLoader> g_titleLoader{nullptr};

// The system's own wording for an error number it knows, else nothing.
std::string SystemErrorText(int code)
{
    // Zero and negative codes skip the system lookup, which gives null for a number it does not
    // know.
    const char* text = code > 0 ? strerrordesc_np(code) : nullptr;
    if (text == nullptr)
        return {};
    return std::string(text, ::strnlen(text, 128));
}

} // namespace

std::string GetNetDrvErrorText(int code)
{
    // The table must be searched first: its entry for 0 returns the empty text here, which would
    // otherwise end up as "error 0".
    for (const ErrorText& e : kErrorTexts)
        if (e.code == code)
            return e.text;
    std::string text = SystemErrorText(code);
    if (!text.empty())
        return text;
    char buf[32];
    // The cast makes a negative code print as a large number: -1 gives "error 4294967295" where
    // int has 32 bits.
    std::snprintf(buf, sizeof buf, "error %u", static_cast<unsigned>(code));
    return buf;
}

void SetErrorTitleLoader(StringLoader loader)
{
    g_titleLoader.store(loader);
}

std::string ComposeErrorMessage(unsigned titleId, std::string_view text)
{
    std::string title;
    // The pointer is loaded once, so the one tested is the one called even if the loader is
    // replaced meanwhile.
    if (titleId != 0)
        if (StringLoader loader = g_titleLoader.load())
            title = loader(titleId);
    // Cutting the title first keeps room for the text: 127 characters plus the 3 of the separator
    // leave 129 of the 259.
    if (title.size() > 127)
        title.resize(127);
    std::string out;
    if (!title.empty() && !text.empty()) {
        out = title + ":\n\n";
        out.append(text);
        if (out.size() > 259)
            out.resize(259);
    } else if (!title.empty()) {
        out = title;
    } else {
        // With both parts empty this gives an empty message.
        out.assign(text.substr(0, std::min<std::size_t>(text.size(), 127)));
    }
    return out;
}

std::string FormatNetDrvError(unsigned titleId, int code)
{
    return ComposeErrorMessage(titleId, GetNetDrvErrorText(code));
}

} // namespace ovram
