#pragma once
// Deleting a profile or an IPoA next hop on the NE. The NE destroys a row
// whatever still names it, so the driver first walks the table that refers
// to the object, one row per GetNext, and answers with an in-use text as soon
// as a row names it; only when none does, it sends the destroy request. Each
// step is one pass of the send loop inside one transaction.

#include <cstddef>
#include <cstdint>

#include "snmp/SnmpRequestBuild.h"
#include "snmp/SnmpSendStep.h"

namespace ovram::snmp::drv {

// The multi-step state kept by the send loop for one transaction.
inline constexpr int32_t kMultiStepStart = 0;
inline constexpr int32_t kMultiStepDestroy = INT32_MIN;  // the walk found no use: destroy next

struct MultiStepEnv {
    ISnmpDrvHost* host = nullptr;
    uint32_t neAddress = 0;  // network order
    uint16_t nePort = 161;
    size_t capacity = 0;     // bytes of the reply's records area
};

// True for the deletions that run this way (request type 2 of these tables).
bool IsMultiStepDeletion(uint16_t tableCode);

// Builds the step's request: 0 with the list filled and pduType GetNext (walk)
// or Set (destroy); 0 with pduType kPduAnswered when the object is in use
// (the reply is then the type-6 in-use text); kNetDrvParseFailed when the request is not
// one of these deletions; kNetDrvUnsupported for an invalid state or a later step whose
// reply holds no row.
[[nodiscard]] int BuildMultiStepRequest(const MultiStepEnv& env, int32_t state, Msg* request, Msg* reply,
                                        BindingList* list, uint8_t* pduType, uint32_t* errorTolerated);

// Reads the answer of a step into the reply and advances the state: a row
// (type 2, one row record, state + 1), the end of the walk (type 2, no
// record, kMultiStepDestroy) or the destroy answer (type 4, the final record).
[[nodiscard]] int TranslateMultiStepReply(const MultiStepEnv& env, int32_t* state, const BindingList& list,
                                          const Msg* request, Msg* reply);

// Lets a send step outside the driver object (tests, tools) run these deletions.
void UseMultiStepDeletion(SendStepEnv& env);

} // namespace ovram::snmp::drv
