// Class and function names of the server protocol, as the PDU log prints them.
#include "comm/EmsCatalogue.h"

namespace ovram::comm {

namespace {
// Turns the class and function numbers of a PDU into printable names. Two constant tables pair
// numbers with names, and one shared search serves both through a thin public function for each.
// Nothing here changes at run time, so calls need no lock and no set-up, and the returned pointers
// refer to string literals that the caller must not free.
struct NameEntry {
    uint16_t number;
    const char* name;
};

// The numbering has gaps, for example 7 to 10, so a number is not an index into the table. Class 0
// has the text "NULL" as its name, which is not the null pointer an unlisted class gives. The
// operation log takes its object names from a separate table, so an entry added here does not
// reach it.
constexpr NameEntry kCidNames[] = {
    {0, "NULL"}, {1, "ADSL_PROFILE"}, {2, "ALM_PROFILE"}, {3, "ALARM_DEF"}, {4, "IP_PROFILE"},
    {5, "MULTICAST_PROFILE"}, {6, "MULTICAST_SERVICE_PROFILE"}, {11, "DB_ADSL_PROFILE"},
    {12, "DB_ALM_PROFILE"}, {13, "DB_ALARM_DEF"}, {14, "DB_IP_PROFILE"}, {15, "DB_MULTICAST_PROFILE"},
    {16, "DB_MULTICAST_SERVICE_PROFILE"}, {21, "NE"}, {22, "LOCATION"}, {23, "ADSLLINE"}, {24, "EOA"},
    {25, "ALARM"}, {26, "ACCOUNT"}, {27, "USERLOG"}, {28, "NODE_ALARM"}, {29, "MULTICAST_EOA"},
    {30, "PMCOND"}, {31, "USER_STATUS"}, {32, "MAIL"}, {33, "DB_PM_ATUC_PHYS"}, {34, "DB_PM_ATUR_PHYS"},
    {35, "DB_PM_ATUC_CHAN"}, {36, "DB_PM_ATUR_CHAN"}, {40, "HIS_ALARM"}, {41, "COMMAND"}, {43, "QSTATUS"},
    {44, "OPTION"}, {45, "NE_CM"}, {46, "NE_BKFILE"}, {47, "PING"}, {49, "ENTITY"}, {50, "DB_CM"},
    {51, "DB_BKFILE"}, {52, "CRONTAB"}, {53, "ACCESS_CONTROL"}, {55, "NE_SYSTEM_TIME"}, {56, "CUSTOMER"},
    {57, "EMAIL_CRITERIA"}, {58, "ALARM_STATISTIC"}, {60, "SERVER_SYSTEM_TIME"}, {61, "CURRENT_LINE_OS"},
    {62, "NE_UPGRADE"}, {70, "CURR_PM_ATUC_PHYS"}, {71, "CURR_PM_ATUR_PHYS"}, {72, "CURR_PM_ATUC_CHAN"},
    {73, "CURR_PM_ATUR_CHAN"}, {74, "HIS_PM_ATUC_CHAN"}, {75, "HIS_PM_ATUR_CHAN"}, {76, "HIS_PM_ATUC_PHYS"},
    {77, "HIS_PM_ATUR_PHYS"}, {80, "SNMP_MANAGER"}, {81, "UNICAST_AGE"}, {82, "MULTICAST_AGE"},
    {83, "FORWARDING_TABLE"}, {84, "IGMP_SNOOP_TABLE"}, {85, "CURRENT_VLAN"}, {86, "AUTO_DISCOVERY_CRITERIA"},
    {87, "DIGITAL_INPUT"}, {88, "BITS_ALLOCATION"}, {89, "TRUNK_PM"}, {90, "IPOA"}, {91, "LOOPDIAG"},
    {92, "LOOPDIAG_RESULT"}, {93, "AUTO_DISCOVERY_NE"}, {94, "ACL"}, {95, "DHCP_RELAY"},
    {96, "DHCP_RELAY_SERVER"}, {97, "DHCP_OPTION82"}, {111, "SNMP_COMMUNITY"}, {112, "LOOP_MONITOR"},
    {113, "LOOP_MONITOR_RESULT"}, {114, "HARDWARE_INFO"}, {115, "SERVER_MONITOR"}, {116, "IGMP"},
    {117, "IGMP_PROXY_GROUP"}, {118, "IGMP_PROXY_MEMBER"}, {120, "LACP"}, {121, "LACP_STATUS"}, {122, "UGE"},
    {123, "RSTP_STP_BRIDGE"}, {124, "RSTP_STP_PORT"}, {125, "MIB2_SYSTEM"}, {126, "NE_USER_ACCOUNT"},
    {127, "COS_QUEUE_MAPPING"}, {128, "NE_BOOT_DEVICE"},
};

constexpr NameEntry kFidNames[] = {
    {1, "ERROR"}, {2, "QUERY"}, {3, "QUERY_REPLY"}, {4, "MODIFY"}, {5, "MODIFY_REPLY"}, {6, "DELETE"},
    {7, "DELETE_REPLY"}, {8, "CREATE"}, {9, "CREATE_REPLY"}, {10, "DELETE_ALL"}, {15, "LOGON"},
    {16, "LOGON_REPLY"}, {17, "ONLINE"}, {18, "OFFLINE"}, {25, "LOGOFF"}, {26, "LOGOFF_REPLY"}, {41, "SEND"},
    {42, "SEND_REPLY"}, {43, "BK"}, {44, "RESTORE"}, {45, "ACK"}, {46, "UPLOAD"}, {47, "DOWNLOAD"},
    {48, "VERIFY"}, {49, "ACK_BY"}, {50, "TRAP"}, {51, "SYNC"}, {52, "LOOPBACK"}, {53, "LOGON_QUERY"},
    {57, "SUMMARY"}, {200, "REPLACE"},
};

// N is deduced from the array, so a table can grow without a count to keep in step.
template <std::size_t N>
const char* Lookup(const NameEntry (&table)[N], uint32_t number)
{
    // The scan runs from the front, so entries need no order, and of two with the same number the
    // first would win. The 16-bit entry is widened for the comparison: 65537 is not cut down to 1
    // and finds nothing.
    for (const NameEntry& e : table)
        if (e.number == number)
            return e.name;
    return nullptr;
}
} // namespace

// Null for an unlisted class, such as 7, so check the result before printing it as a string.
const char* EmsCidName(uint32_t cid) { return Lookup(kCidNames, cid); }
// Function 0 is not listed and gives null, unlike class 0.
const char* EmsFidName(uint32_t fid) { return Lookup(kFidNames, fid); }

} // namespace ovram::comm
