#pragma once
// Settings of the SNMP codec read from the configuration file.

namespace ovram {

// Applies [LINK] SNMPMSGCOMMUNITY (Setting::SnmpMessageCommunity) to
// CSnmpMessage::SetDefaultCommunity: the community a newly made message
// starts with.
void LoadSnmpCodecSettings(const char* iniFile);

} // namespace ovram
