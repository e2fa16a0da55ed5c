#include "snmp/SnmpSettings.h"

#include "core/IniFile.h"
#include "snmp/SnmpMessage.h"

namespace ovram {

void LoadSnmpCodecSettings(const char* iniFile)
{
    const auto community =
        ReadIniString(kSnmpMsgCommunitySection, kSnmpMsgCommunityKey, kSnmpMsgCommunityDefault, iniFile);
    CSnmpMessage::SetDefaultCommunity(community ? *community : kSnmpMsgCommunityDefault);
}

} // namespace ovram
