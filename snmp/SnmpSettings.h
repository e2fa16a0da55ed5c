#pragma once
// Settings of the SNMP codec read from the configuration file.

namespace ovram {

// [LINK] SNMPMSGCOMMUNITY: the community a newly made message starts with
// (default "karwel"). Applied to CSnmpMessage::SetDefaultCommunity.
inline constexpr char kSnmpMsgCommunitySection[] = "LINK";
inline constexpr char kSnmpMsgCommunityKey[] = "SNMPMSGCOMMUNITY";
inline constexpr char kSnmpMsgCommunityDefault[] = "karwel";

void LoadSnmpCodecSettings(const char* iniFile);

} // namespace ovram
