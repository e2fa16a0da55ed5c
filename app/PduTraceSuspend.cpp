/*
 * Holds PDU tracing off for a scope: construction passes 0 to SetPduTrace, destruction passes 1.
 */
#include "app/PduTraceSuspend.h"

#include "app/ManagerApp.h"

namespace ovram {

CPduTraceSuspend::CPduTraceSuspend()
{
    if (CManagerApp* app = AppIfAny())
        (void)app->SetPduTrace(0, 1);
}

CPduTraceSuspend::~CPduTraceSuspend()
{
    if (CManagerApp* app = AppIfAny())
        (void)app->SetPduTrace(1, 1);
}

} // namespace ovram
