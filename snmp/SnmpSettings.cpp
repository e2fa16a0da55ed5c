/*
 * Hands the configured community text to the message class, passing a null file name on as empty.
 */
#include "snmp/SnmpSettings.h"

#include <string>

#include "core/Settings.h"
#include "snmp/SnmpMessage.h"

namespace ovram {

void LoadSnmpCodecSettings(const char* iniFile)
{
    CSnmpMessage::SetDefaultCommunity(
        ReadSettingText(Setting::SnmpMessageCommunity, iniFile != nullptr ? iniFile : ""));
}

} // namespace ovram
