#pragma once
// Outcome of every communication operation: 0, a driver code 32001..32029, or
// a socket or system error number passed through unchanged. The text a person
// sees is built here, in one place.

#include <cstdint>
#include <string>
#include <string_view>

namespace ovram {

enum NetDrvError : int {
    kNetDrvOk = 0,
    kNetDrvNotInitialized = 32001,
    kNetDrvNotDisconnected = 32002,
    kNetDrvConnecting = 32003,
    kNetDrvNotConnected = 32004,
    kNetDrvLoginFailed = 32005,
    kNetDrvMutexCreateFailed = 32006,
    kNetDrvConnectionCreateFailed = 32007,
    kNetDrvReconnectTooFrequent = 32008,
    kNetDrvBadParameter = 32009,
    kNetDrvAgentBusy = 32010,
    kNetDrvTransactionPending = 32011,
    kNetDrvAgentError = 32012,
    kNetDrvInTransaction = 32013,
    kNetDrvSendFailed = 32014,
    kNetDrvNoData = 32015,
    kNetDrvReceiveFailed = 32016,
    kNetDrvReceiveError = 32017,
    kNetDrvCancelled = 32018,
    kNetDrvTimeout = 32019,
    kNetDrvParseFailed = 32020,
    kNetDrvMutexTimeout = 32021,
    kNetDrvMutexLockFailed = 32022,
    kNetDrvMutexLockedTwice = 32023,
    kNetDrvMutexNotLocked = 32024,
    kNetDrvMutexNotOwner = 32025,
    kNetDrvMutexUnlockFailed = 32026,
    kNetDrvNoMemory = 32027,
    kNetDrvReplyError = 32028,
    kNetDrvUnsupported = 32029,
};

// The code's text; "" for 0; the system's text for an error number it knows
// (at most 128 characters); else "error <n>".
[[nodiscard]] std::string GetNetDrvErrorText(int code);

// Failure titles are string resources of the window layer, which registers
// the loader at start-up. Without one, or for a missing string, a title id
// gives no title.
using StringLoader = std::string (*)(unsigned id);
void SetErrorTitleLoader(StringLoader loader);

// "title:\n\ntext" cut to 259 characters; the title alone when text is empty;
// the text cut to 127 characters when there is no title (id 0 or empty).
[[nodiscard]] std::string ComposeErrorMessage(unsigned titleId, std::string_view text);
// ComposeErrorMessage(titleId, GetNetDrvErrorText(code)).
[[nodiscard]] std::string FormatNetDrvError(unsigned titleId, int code);

} // namespace ovram
