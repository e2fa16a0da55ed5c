/*
 * Switches the host's PDU trace off on construction, on again on destruction.
 */
#include "kit/PduTraceSuspend.h"

#include "kit/BaseHost.h"

namespace ovram {

CPduTraceSuspend::CPduTraceSuspend() { (void)BaseHost().SetPduTrace(0, 1); }

CPduTraceSuspend::~CPduTraceSuspend() { (void)BaseHost().SetPduTrace(1, 1); }

} // namespace ovram
