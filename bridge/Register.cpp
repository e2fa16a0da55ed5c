#include "bridge/Register.h"

namespace ovram {

void RegisterBridgeCommands()
{
}

} // namespace ovram
