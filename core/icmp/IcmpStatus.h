#pragma once
// The status of one echo and of a whole ping run, as the program reports it:
// 0 for an echo reply, 11001..11018 for what went wrong, 11000 while a run
// has seen no answer yet.

#include <cstdint>

namespace ovram::icmp {

inline constexpr int32_t kIcmpSuccess = 0;
inline constexpr int32_t kIcmpPending = 11000;  // a run before its first answer
inline constexpr int32_t kIcmpBufferTooSmall = 11001;
inline constexpr int32_t kIcmpNetUnreachable = 11002;
inline constexpr int32_t kIcmpHostUnreachable = 11003;
inline constexpr int32_t kIcmpProtocolUnreachable = 11004;
inline constexpr int32_t kIcmpPortUnreachable = 11005;
inline constexpr int32_t kIcmpNoResources = 11006;
inline constexpr int32_t kIcmpBadOption = 11007;
inline constexpr int32_t kIcmpHardwareError = 11008;
inline constexpr int32_t kIcmpPacketTooBig = 11009;
inline constexpr int32_t kIcmpTimedOut = 11010;
inline constexpr int32_t kIcmpBadRequest = 11011;
inline constexpr int32_t kIcmpBadRoute = 11012;
inline constexpr int32_t kIcmpTtlExpiredTransit = 11013;
inline constexpr int32_t kIcmpTtlExpiredReassembly = 11014;
inline constexpr int32_t kIcmpParameterProblem = 11015;
inline constexpr int32_t kIcmpSourceQuench = 11016;
inline constexpr int32_t kIcmpOptionTooBig = 11017;
inline constexpr int32_t kIcmpBadDestination = 11018;

// "success", "request timed out", ...; "unknown error" for any other value.
[[nodiscard]] const char* IcmpStatusText(int32_t status);

// The status an ICMP answer of this type and code gives the echo it answers;
// -1 for a message that answers no echo (an echo request, a redirect, ...).
[[nodiscard]] int32_t IcmpAnswerStatus(uint8_t type, uint8_t code);

} // namespace ovram::icmp
