# The main window's commands, menus, accelerators and command prompts.
#
# Main menus by mode and by the state of the selected NE: IDR_MAIN_SERVER
# (server, no NE), IDR_MENU_NE (an NE in service as planned),
# IDR_MENU_NE_OFFLINE (off line or not as planned), IDR_MENU_NE_PLANNED (an
# NE only planned), IDR_MENU_DIRECT_NE and IDR_MENU_DIRECT (direct control,
# with and without an NE). The frame greys every item whose command has no
# handler yet, so a command of a window still to come is shown but cannot be
# chosen.
#
# Context menus of the tree, map and equipment items, one per mode and NE
# state, all four with their submenus at the same positions: the views pop
# a submenu up by position (an entity model's menu class, or the position of
# a tree item's kind). List context menus likewise, by position.

# Commands
ID_COMMAND_DIALOG = 1063
ID_SHOW_PDU_LOG = 1203
ID_VIEW_FOCUS_FRAME = 32769
ID_VIEW_LOCATION_INDICATOR = 32770
ID_VIEW_PORT_TIP = 32773
ID_ACKNOWLEDGE = 33000
ID_NE_CONFIG_BACKUP = 33001
ID_SERVER_DB_BACKUP = 33002
ID_RESET_LOG = 33004
ID_DELETE = 33008
ID_DELETE_LOCATION = 33009
ID_DELETE_NE = 33010
ID_DELETE_MEMBER = 33011
ID_DETAIL = 33012
ID_MODIFY = 33015
ID_EDIT_LOCATION = 33016
ID_EDIT_NE = 33017
ID_EDIT_MEMBER = 33018
ID_INVENTORY = 33021
ID_XDSL_VC_VLAN = 33022
ID_EXPORT = 33024
ID_BROWSE = 33025
ID_FILTER = 33026
ID_NE_ACTIVE_ALARM = 33029
ID_LOCATION_ACTIVE_ALARM = 33030
ID_NE_ALARM_DEFINITION = 33031
ID_NE_ALARM_INPUT = 33032
ID_NE_HISTORY_ALARM = 33034
ID_LOCATION_HISTORY_ALARM = 33035
ID_HISTORY_ALARM_STATISTICS = 33036
ID_ALARM_NOTIFICATION = 33040
ID_ALARM_SYNC = 33041
ID_NE_FIRMWARE_UPGRADE = 33043
ID_GRAPH = 33045
ID_LOCATION_MANAGEMENT = 33046
ID_LOCATION_NE_MANAGEMENT = 33047
ID_LOCATION_MEMBER_MANAGEMENT = 33048
ID_HELP_CONTENTS = 33049
ID_XDSL_IPOA_NEXT_HOP = 33052
ID_LOGOUT = 33054
ID_SHOW_ENTITY_TYPE = 33057
ID_BOARD_TYPE = 33058
ID_ADD = 33059
ID_ADD_SUB_LOCATION = 33061
ID_ADD_NE = 33062
ID_ADD_MEMBER = 33063
ID_NE_AUTO_DISCOVERY = 33066
ID_XDSL_IGMP_SNOOPING = 33069
ID_NE_MANAGEMENT = 33070
ID_NE_MAC_AGING = 33071
ID_CLIENT_OPTIONS = 33072
ID_PING_NE_FROM_CLIENT = 33073
ID_TRUNK_PORT_PM = 33074
ID_XDSL_CURRENT_PM = 33075
ID_XDSL_LONG_TERM_PM = 33076
ID_XDSL_HISTORY_PM = 33077
ID_ADSL_PROFILE = 33079
ID_SHDSL_PROFILE = 33080
ID_SHOW = 33081
ID_SHOW_NE = 33082
ID_REFRESH = 33083
ID_RESET = 33084
ID_SAVE_CONFIGURATION = 33087
ID_NE_SNMP_MANAGERS = 33091
ID_CONTINUE = 33092
ID_STOP_TRANSACTION = 33093
ID_SUB_LOCATION_MANAGEMENT = 33094
ID_XDSL_SUBSCRIBER = 33095
ID_SERVER_MANAGEMENT_OPTIONS = 33097
ID_SERVER_SYSTEM_TIME = 33098
ID_VERIFY_CONFIGURATION = 33099
ID_DOWNLOAD_CONFIGURATION = 33100
ID_UPLOAD_CONFIGURATION = 33101
ID_NE_SYSTEM_TIME = 33102
ID_TELNET = 33103
ID_CHECK_SNMP_CONNECTION = 33104
ID_USER_ACCESS_CONTROL = 33109
ID_ACCOUNT_MANAGEMENT = 33110
ID_USER_OPERATION_LOG = 33111
ID_ONLINE_USER = 33112
ID_XDSL_BITS_ALLOCATION = 33114
ID_XDSL_FAST_PROVISION = 33115
ID_XDSL_BRIDGE_FDB = 33116
ID_MULTICAST_CHANNEL_STATUS = 33117
ID_MULTICAST_GROUP_MEMBERSHIP = 33118
ID_XDSL_LOOP_DIAGNOSIS = 33119
ID_XDSL_MULTICAST_CHANNEL = 33120
ID_MULTICAST_FAST_PROVISION = 33121
ID_XDSL_RATE_STATUS = 33123
ID_XDSL_VLAN_MEMBERSHIP = 33126
ID_ADSL_PORT_SETTING = 33129
ID_SHOW_LOCATION = 33135
ID_SHOW_MEMBER = 33136
ID_SELECT_ALL = 33139
ID_DESELECT_ALL = 33140
ID_ADSL_PROFILE_TEMPLATE = 33141
ID_ALARM_DEFINITION_TEMPLATE = 33142
ID_SYNC_NE_PROFILES = 33143
ID_TRACEROUTE_NE_FROM_CLIENT = 33144
ID_NE_SNMP_COMMUNITY = 33145
ID_XDSL_LOOP_MONITORING = 33146
ID_PING_NE_FROM_SERVER = 33147
ID_HARDWARE_MONITORING = 33151
ID_SERVER_SYSTEM_MONITORING = 33153
ID_FIND_NEXT = 33157
ID_XDSL_IGMP_PROXY = 33158
ID_DHCP_SETTING = 33162
ID_DHCP_RELAY_SERVERS = 33164
ID_PORT_AGENT_ID = 33165
ID_LINK_AGGREGATION = 33166
ID_BOARD_SETTING = 33167
ID_LINK_AGGREGATION_STATUS = 33168
ID_TRUNK_PORT = 33169
ID_RSTP_STATUS = 33170
ID_RSTP_SETTING = 33171
ID_XDSL_ACCESS_CONTROL = 33173
ID_NE_USER_ACCOUNT = 33174
ID_COS_MAPPING = 33175
ID_BOOT_PARTITION = 33176
ID_IGMP_SNOOPING_PROXY = 33177
ID_TRUNK_PORT_LIST = 33179
ID_VLAN_PROFILE_TEMPLATE = 33181
ID_VLAN_PROFILE = 33182
ID_SHDSL_PROFILE_TEMPLATE = 33183
ID_SHDSL_PORT_SETTING = 33185
ID_SHDSL_RATE_STATUS = 33187
ID_SHDSL_CURRENT_PM = 33188
ID_SHDSL_HISTORY_PM = 33189
ID_VLAN_MAC_LIMIT = 33191
ID_DHCP_BROADCAST_CONTROL = 33192
ID_STATIC_LINK_AGGREGATION = 33193
ID_XDSL_SELT = 33194
ID_PPPOE_SETTING = 33195
ID_DNS_SERVERS = 33196
ID_TIME_SERVERS = 33197
ID_REDUNDANCY_CONTROL = 33198
ID_SECURED_HOSTS = 33199
ID_PACKET_FILTER = 33200
ID_PROTOCOL_VLAN = 33201
ID_HARDWARE_MONITORING_THRESHOLD = 33202
ID_BROADCAST_FILTER_STATUS = 33205
ID_MAC_SPOOFING_STATUS = 33209
ID_NE_SHDSL_FIRMWARE_UPGRADE = 33210
ID_SFP_INFORMATION = 33212
ID_MANUAL_VLAN_SETTING = 33213
ID_UGE_VLAN_STATUS = 33214
ID_CASCADED_MANAGEMENT = 33215
ID_CASCADED_REMOTE_NE = 33216
ID_ERASE_CONFIGURATION = 33217
ID_FILE_SYSTEM_FORMAT = 33218
ID_FILE_SYSTEM_LIST = 33219
ID_DHCP_SESSION_INFO = 33222
ID_PPPOE_SESSION_INFO = 33223
ID_XDSL_STATIC_FDB = 33224
# Menu 905's alarm-output item: no handler serves it, so it shows greyed.
# The list it would open reads a table the server does not serve; the NE
# menus of a planned NE and of direct control open it under 33227.
ID_SERVER_ALARM_OUTPUT = 33225
ID_NE_ALARM_OUTPUT = 33227
ID_TELNET_TIMEOUT = 33228
ID_EDIT_FIND = 57636
ID_APP_ABOUT = 57664
ID_APP_EXIT = 57665
ID_VIEW_TOOLBAR = 59392
ID_VIEW_STATUS_BAR = 59393

# Prompts: the status-bar text and the tooltip, separated by a line feed.
STRING IDS_PROMPT_VIEW_FOCUS_FRAME = 32769 "Hide or Show Focus Frame\nHide or Show Focus Frame"
STRING IDS_PROMPT_VIEW_LOCATION_INDICATOR = 32770 "Hide or Show Location Indicator\nHide or Show Location Indicator"
STRING IDS_PROMPT_VIEW_PORT_TIP = 32773 "Hide or Show Port Tool Tip\nHide or Show Port Tool Tip"
STRING IDS_PROMPT_NE_CONFIG_BACKUP = 33001 "NE Configuration Backup  and Restore\nNE Configuration Backup  and Restore"
STRING IDS_PROMPT_SERVER_DB_BACKUP = 33002 "Server Database Backup and Restore\nServer Database Backup and Restore"
STRING IDS_PROMPT_DELETE_LOCATION = 33009 "Delete Location\nDelete Location"
STRING IDS_PROMPT_DELETE_NE = 33010 "Delete NE\nDelete NE"
STRING IDS_PROMPT_DELETE_MEMBER = 33011 "Delete Member\nDelete Member"
STRING IDS_PROMPT_EDIT_LOCATION = 33016 "Edit Location Data\nEdit Location Data"
STRING IDS_PROMPT_EDIT_NE = 33017 "Edit NE Data\nEdit NE Data"
STRING IDS_PROMPT_EDIT_MEMBER = 33018 "Edit Member Data\nEdit Member Data"
STRING IDS_PROMPT_INVENTORY = 33021 "Inventory Management\nInventory Management"
STRING IDS_PROMPT_XDSL_VC_VLAN = 33022 "xDSL VC-to-VLAN\nxDSL VC-to-VLAN"
STRING IDS_PROMPT_NE_ACTIVE_ALARM = 33029 "NE Active Alarm\nNE Active Alarm"
STRING IDS_PROMPT_LOCATION_ACTIVE_ALARM = 33030 "Location Active Alarm\nLocation Active Alarm"
STRING IDS_PROMPT_NE_ALARM_DEFINITION = 33031 "NE Alarm Definition\nNE Alarm Definition"
STRING IDS_PROMPT_NE_ALARM_INPUT = 33032 "Relay Input\nRelay Input"
STRING IDS_PROMPT_NE_HISTORY_ALARM = 33034 "NE History Alarm\nNE History Alarm"
STRING IDS_PROMPT_LOCATION_HISTORY_ALARM = 33035 "Location History Alarm\nLocation History Alarm"
STRING IDS_PROMPT_HISTORY_ALARM_STATISTICS = 33036 "History Alarm Statistics\nHistory Alarm Statistics"
STRING IDS_PROMPT_ALARM_NOTIFICATION = 33040 "Alarm Notification\nAlarm Notification"
STRING IDS_PROMPT_ALARM_SYNC = 33041 "Alarm Synchronization\nAlarm Synchronization"
STRING IDS_PROMPT_NE_FIRMWARE_UPGRADE = 33043 "NE Firmware Upgrade\nNE Firmware Upgrade"
STRING IDS_PROMPT_LOCATION_MANAGEMENT = 33046 "Location Management\nLocation Management"
STRING IDS_PROMPT_LOCATION_NE_MANAGEMENT = 33047 "Location NE Management\nLocation NE Management"
STRING IDS_PROMPT_LOCATION_MEMBER_MANAGEMENT = 33048 "Location Member Management\nLocation Member Management"
STRING IDS_PROMPT_HELP_CONTENTS = 33049 "Help Contents\nHelp Contents"
STRING IDS_PROMPT_XDSL_IPOA_NEXT_HOP = 33052 "xDSL ISP Information for IP over ATM\nxDSL ISP Information for IP over ATM"
STRING IDS_PROMPT_SHOW_ENTITY_TYPE = 33057 "Show Entity Type\nShow Entity Type"
STRING IDS_PROMPT_BOARD_TYPE = 33058 "Board Type\nBoard Type"
STRING IDS_PROMPT_ADD_SUB_LOCATION = 33061 "Add Sub-location\nAdd Sub-location"
STRING IDS_PROMPT_ADD_NE = 33062 "Add NE\nAdd NE"
STRING IDS_PROMPT_ADD_MEMBER = 33063 "Add Member\nAdd Member"
STRING IDS_PROMPT_NE_AUTO_DISCOVERY = 33066 "NE Auto-discovery\nNE Auto-discovery"
STRING IDS_PROMPT_XDSL_IGMP_SNOOPING = 33069 "xDSL IGMP Snooping\nxDSL IGMP Snooping"
STRING IDS_PROMPT_NE_MANAGEMENT = 33070 "NE Management\nNE Management"
STRING IDS_PROMPT_NE_MAC_AGING = 33071 "NE MAC Aging\nNE MAC Aging"
STRING IDS_PROMPT_CLIENT_OPTIONS = 33072 "Client Options\nClient Options"
STRING IDS_PROMPT_PING_NE_FROM_CLIENT = 33073 "Ping NE from Client\nPing NE from Client"
STRING IDS_PROMPT_TRUNK_PORT_PM = 33074 "Trunk Port Performance\nTrunk Port Performance"
STRING IDS_PROMPT_XDSL_CURRENT_PM = 33075 "xDSL Line Port Current PM\nxDSL Line Port Current PM"
STRING IDS_PROMPT_XDSL_LONG_TERM_PM = 33076 "xDSL Line Port Long-Term PM\nxDSL Line Port Long-Term PM"
STRING IDS_PROMPT_XDSL_HISTORY_PM = 33077 "xDSL Line Port History PM\nxDSL Line Port History PM"
STRING IDS_PROMPT_ADSL_PROFILE = 33079 "NE xDSL Configuration Profile\nNE xDSL Configuration Profile"
STRING IDS_PROMPT_SHDSL_PROFILE = 33080 "NE xDSL Configuration Profile\nNE xDSL Configuration Profile"
STRING IDS_PROMPT_SHOW_NE = 33082 "Show NE Data\nShow NE Data"
STRING IDS_PROMPT_RESET = 33084 "Reset NE, Board, or Port\nReset NE, Board, or Port"
STRING IDS_PROMPT_SAVE_CONFIGURATION = 33087 "Save NE Configuration\nSave NE Configuration"
STRING IDS_PROMPT_NE_SNMP_MANAGERS = 33091 "NE SNMP Managers\nNE SNMP Managers"
STRING IDS_PROMPT_STOP_TRANSACTION = 33093 "Stop transaction\nStop transaction"
STRING IDS_PROMPT_SUB_LOCATION_MANAGEMENT = 33094 "Sub-location Management\nSub-location Management"
STRING IDS_PROMPT_XDSL_SUBSCRIBER = 33095 "xDSL Subscriber Data\nxDSL Subscriber Data"
STRING IDS_PROMPT_SERVER_MANAGEMENT_OPTIONS = 33097 "Server Management Options\nServer Management Options"
STRING IDS_PROMPT_SERVER_SYSTEM_TIME = 33098 "Server System Time\nServer System Time"
STRING IDS_PROMPT_VERIFY_CONFIGURATION = 33099 "Verify Configuration between Server and NE\nVerify Configuration between Server and NE"
STRING IDS_PROMPT_DOWNLOAD_CONFIGURATION = 33100 "Download Configuration to NE\nDownload Configuration to NE"
STRING IDS_PROMPT_UPLOAD_CONFIGURATION = 33101 "Retrieve Configuration from NE\nRetrieve Configuration from NE"
STRING IDS_PROMPT_NE_SYSTEM_TIME = 33102 "NE System Date/Time and UpTime\nNE System Date/Time and UpTime"
STRING IDS_PROMPT_TELNET = 33103 "Telnet NE from Client\nTelnet NE from Client"
STRING IDS_PROMPT_CHECK_SNMP_CONNECTION = 33104 "Check NE's SNMP Connection from Server\nCheck NE's SNMP Connection from Server"
STRING IDS_PROMPT_USER_ACCESS_CONTROL = 33109 "User Access Control\nUser Access Control"
STRING IDS_PROMPT_ACCOUNT_MANAGEMENT = 33110 "Account Management\nAccount Management"
STRING IDS_PROMPT_USER_OPERATION_LOG = 33111 "User Operation Log\nUser Operation Log"
STRING IDS_PROMPT_ONLINE_USER = 33112 "Online User\nOnline User"
STRING IDS_PROMPT_XDSL_BITS_ALLOCATION = 33114 "xDSL Bits Allocation\nxDSL Bits Allocation"
STRING IDS_PROMPT_XDSL_FAST_PROVISION = 33115 "xDSL Port and VC-to-VLAN Fast Provision\nxDSL Port and VC-to-VLAN Fast Provision"
STRING IDS_PROMPT_XDSL_BRIDGE_FDB = 33116 "xDSL Bridge Filtering Database\nxDSL Bridge Filtering Database"
STRING IDS_PROMPT_MULTICAST_CHANNEL_STATUS = 33117 "xDSL Multicast Channel Current Status\nxDSL Multicast Channel Current Status"
STRING IDS_PROMPT_MULTICAST_GROUP_MEMBERSHIP = 33118 "xDSL Multicast Group Membership Current Status\nxDSL Multicast Group Membership Current Status"
STRING IDS_PROMPT_XDSL_LOOP_DIAGNOSIS = 33119 "xDSL Loop Diagnosis (DELT)\nxDSL Loop Diagnosis (DELT)"
STRING IDS_PROMPT_XDSL_MULTICAST_CHANNEL = 33120 "xDSL Multicast Channel\nxDSL Multicast Channel"
STRING IDS_PROMPT_MULTICAST_FAST_PROVISION = 33121 "xDSL Multicast Channel Fast Provision\nxDSL Multicast Channel Fast Provision"
STRING IDS_PROMPT_XDSL_RATE_STATUS = 33123 "xDSL Current Rate Status\nxDSL Current Rate Status"
STRING IDS_PROMPT_XDSL_VLAN_MEMBERSHIP = 33126 "xDSL VLAN Membership\nxDSL VLAN Membership"
STRING IDS_PROMPT_ADSL_PORT_SETTING = 33129 "xDSL Line Port Setting\nxDSL Line Port Setting"
STRING IDS_PROMPT_SHOW_LOCATION = 33135 "Show Location Data\nShow Location Data"
STRING IDS_PROMPT_SHOW_MEMBER = 33136 "Show User Data\nShow User Data"
STRING IDS_PROMPT_ADSL_PROFILE_TEMPLATE = 33141 "xDSL Configuration Profile Template in Server\nxDSL Configuration Profile Template in Server"
STRING IDS_PROMPT_ALARM_DEFINITION_TEMPLATE = 33142 "Alarm Definition Template in Server\nAlarm Definition Template in Server"
STRING IDS_PROMPT_SYNC_NE_PROFILES = 33143 "Synchronize NE Profiles by Server Templates\nSynchronize NE Profiles by Server Templates"
STRING IDS_PROMPT_TRACEROUTE_NE_FROM_CLIENT = 33144 "Traceroute NE from Client\nTraceroute NE from Client"
STRING IDS_PROMPT_NE_SNMP_COMMUNITY = 33145 "NE SNMP Community\nNE SNMP Community"
STRING IDS_PROMPT_XDSL_LOOP_MONITORING = 33146 "xDSL Loop Monitoring\nxDSL Loop Monitoring"
STRING IDS_PROMPT_PING_NE_FROM_SERVER = 33147 "Ping NE from Server\nPing NE from Server"
STRING IDS_PROMPT_HARDWARE_MONITORING = 33151 "Hardware Monitoring\nHardware Monitoring"
STRING IDS_PROMPT_SERVER_SYSTEM_MONITORING = 33153 "Server System Monitoring\nServer System Monitoring"
STRING IDS_PROMPT_XDSL_IGMP_PROXY = 33158 "xDSL IGMP Proxy\nxDSL IGMP Proxy"
STRING IDS_PROMPT_DHCP_SETTING = 33162 "DHCP Setting\nDHCP Setting"
STRING IDS_PROMPT_DHCP_RELAY_SERVERS = 33164 "DHCP Server for DHCP Relay\nDHCP Server for DHCP Relay"
STRING IDS_PROMPT_PORT_AGENT_ID = 33165 "Port Agent ID\nPort Agent ID"
STRING IDS_PROMPT_LINK_AGGREGATION = 33166 "Link Aggregation Setting\nLink Aggregation Setting"
STRING IDS_PROMPT_BOARD_SETTING = 33167 "Board Setting\nBoard Setting"
STRING IDS_PROMPT_LINK_AGGREGATION_STATUS = 33168 "Link Aggregation Status\nLink Aggregation Status"
STRING IDS_PROMPT_TRUNK_PORT = 33169 "Trunk Line Port Setting\nTrunk Line Port Setting"
STRING IDS_PROMPT_RSTP_STATUS = 33170 "RSTP Status\nRSTP Status"
STRING IDS_PROMPT_RSTP_SETTING = 33171 "RSTP Setting\nRSTP Setting"
STRING IDS_PROMPT_XDSL_ACCESS_CONTROL = 33173 "Access Control List\nAccess Control List"
STRING IDS_PROMPT_NE_USER_ACCOUNT = 33174 "NE User Account\nNE User Account"
STRING IDS_PROMPT_COS_MAPPING = 33175 "CoS Priority-Queue Mapping\nCoS Priority-Queue Mapping"
STRING IDS_PROMPT_BOOT_PARTITION = 33176 "Boot Partition\nBoot Partition"
STRING IDS_PROMPT_IGMP_SNOOPING_PROXY = 33177 "IGMP Snooping / Proxy\nIGMP Snooping / Proxy"
STRING IDS_PROMPT_TRUNK_PORT_LIST = 33179 "Trunk Line Port Setting\nTrunk Line Port Setting"
STRING IDS_PROMPT_VLAN_PROFILE_TEMPLATE = 33181 "VLAN Configuration Profile Template in Server\nVLAN Configuration Profile Template in Server"
STRING IDS_PROMPT_VLAN_PROFILE = 33182 "NE VLAN Configuration Profile\nNE VLAN Configuration Profile"
STRING IDS_PROMPT_SHDSL_PROFILE_TEMPLATE = 33183 "xDSL Configuration Profile Template in Server\nxDSL Configuration Profile Template in Server"
STRING IDS_PROMPT_SHDSL_PORT_SETTING = 33185 "xDSL Line Port Setting\nxDSL Line Port Setting"
STRING IDS_PROMPT_SHDSL_RATE_STATUS = 33187 "xDSL Current Rate Status\nxDSL Current Rate Status"
STRING IDS_PROMPT_SHDSL_CURRENT_PM = 33188 "xDSL Line Port Current PM\nxDSL Line Port Current PM"
STRING IDS_PROMPT_SHDSL_HISTORY_PM = 33189 "xDSL Line Port History PM\nxDSL Line Port History PM"
STRING IDS_PROMPT_VLAN_MAC_LIMIT = 33191 "VLAN MAC Limit\nVLAN MAC Limit"
STRING IDS_PROMPT_DHCP_BROADCAST_CONTROL = 33192 "DHCP Broadcast Control\nDHCP Broadcast Control"
STRING IDS_PROMPT_STATIC_LINK_AGGREGATION = 33193 "Static Link Aggregation\nStatic Link Aggregation"
STRING IDS_PROMPT_XDSL_SELT = 33194 "xDSL Loop SELT Test\nxDSL Loop SELT Test"
STRING IDS_PROMPT_PPPOE_SETTING = 33195 "PPPoE Setting\nPPPoE Setting"
STRING IDS_PROMPT_DNS_SERVERS = 33196 "DNS Servers\nDNS Servers"
STRING IDS_PROMPT_TIME_SERVERS = 33197 "Time Servers\nTime Servers"
STRING IDS_PROMPT_REDUNDANCY_CONTROL = 33198 "Redundancy Control\nRedundancy Control"
STRING IDS_PROMPT_SECURED_HOSTS = 33199 "Secured Hosts\nSecured Hosts"
STRING IDS_PROMPT_PACKET_FILTER = 33200 "Packet Filter\nPacket Filter"
STRING IDS_PROMPT_PROTOCOL_VLAN = 33201 "Protocol-based VLAN\nProtocol-based VLAN"
STRING IDS_PROMPT_BROADCAST_FILTER_STATUS = 33205 "Broadcast Filter Status\nBroadcast Filter Status"
STRING IDS_PROMPT_MAC_SPOOFING_STATUS = 33209 "xDSL MAC Spoofing Status\nxDSL MAC Spoofing Status"
STRING IDS_PROMPT_NE_SHDSL_FIRMWARE_UPGRADE = 33210 "NE SHDSL Firmware Upgrade\nNE SHDSL Firmware Upgrade"
STRING IDS_PROMPT_SFP_INFORMATION = 33212 "Mini-GBIC Information\nMini-GBIC Information"
STRING IDS_PROMPT_MANUAL_VLAN_SETTING = 33213 "Manual VLAN Setting List\nManual VLAN Setting List"
STRING IDS_PROMPT_UGE_VLAN_STATUS = 33214 "UGE VLAN Status\nUGE VLAN Status"
STRING IDS_PROMPT_CASCADED_MANAGEMENT = 33215 "Single IP Management\nSingle IP Management"
STRING IDS_PROMPT_CASCADED_REMOTE_NE = 33216 "Cascaded Remote NE\nCascaded Remote NE"
STRING IDS_PROMPT_ERASE_CONFIGURATION = 33217 "Configuration data erase\nConfiguration data erase"
STRING IDS_PROMPT_FILE_SYSTEM_FORMAT = 33218 "File System Format\nFile System Format"
STRING IDS_PROMPT_FILE_SYSTEM_LIST = 33219 "File System File List\nFile System File List"
STRING IDS_PROMPT_DHCP_SESSION_INFO = 33222 "DHCP Session Information\nDHCP Session Information"
STRING IDS_PROMPT_PPPOE_SESSION_INFO = 33223 "PPPoE Session Information\nPPPoE Session Information"
STRING IDS_PROMPT_XDSL_STATIC_FDB = 33224 "Static FDB List\nStatic FDB List"
STRING IDS_PROMPT_NE_ALARM_OUTPUT = 33227 "Alarm Output\nAlarm Output"
STRING IDS_PROMPT_TELNET_TIMEOUT = 33228 "Telnet Time-out\nTelnet Time-out"
STRING IDS_PROMPT_LOGOUT = 33054 "Logout\nLogout"
STRING IDS_PROMPT_APP_EXIT = 57665 "Exit\nExit"
STRING IDS_PROMPT_APP_ABOUT = 57664 "About\nAbout"
STRING IDS_PROMPT_VIEW_TOOLBAR = 59392 "Show or hide the toolbar\nShow or hide the toolbar"
STRING IDS_PROMPT_VIEW_STATUS_BAR = 59393 "Show or hide the status bar\nShow or hide the status bar"

MENU IDR_MAIN_SERVER
  POPUP "&System"
    ITEM ID_CLIENT_OPTIONS "Client &Options"
    POPUP "Server &Management"
      ITEM ID_SERVER_DB_BACKUP "&DB Backup && Restore"
      ITEM ID_NE_AUTO_DISCOVERY "&NE Auto-discovery"
      ITEM ID_SERVER_MANAGEMENT_OPTIONS "Management &Options"
      ITEM ID_SERVER_SYSTEM_TIME "Server &System Time"
      ITEM ID_SERVER_SYSTEM_MONITORING "Server System &Monitoring"
    END
    SEPARATOR
    ITEM ID_LOGOUT "&Logout\tCtrl+L"
    ITEM ID_APP_EXIT "E&xit\tCtrl+Q"
  END
  POPUP "&View"
    ITEM ID_VIEW_TOOLBAR "&Tool Bar"
    ITEM ID_VIEW_STATUS_BAR "&Status Bar"
    SEPARATOR
    ITEM ID_VIEW_LOCATION_INDICATOR "&Location Indicator"
    ITEM ID_VIEW_PORT_TIP "&Port Tip"
    ITEM ID_VIEW_FOCUS_FRAME "&Focus Frame"
  END
  POPUP "&Configuration"
    ITEM ID_LOCATION_MANAGEMENT "&Location Management"
    ITEM ID_XDSL_SUBSCRIBER "Su&bscriber"
    POPUP "NE &Management"
      ITEM ID_NE_MANAGEMENT "&All NEs"
      ITEM ID_NE_FIRMWARE_UPGRADE "Firmware &Upgrade"
      ITEM ID_NE_SHDSL_FIRMWARE_UPGRADE "NE SHDSL Firmware Upgrade"
    END
    POPUP "&Template"
      ITEM ID_ADSL_PROFILE_TEMPLATE "&ADSL Profile Template"
      ITEM ID_SHDSL_PROFILE_TEMPLATE "&SHDSL Profile Template"
      ITEM ID_VLAN_PROFILE_TEMPLATE "&VLAN Profile Template"
      ITEM ID_ALARM_DEFINITION_TEMPLATE "&Alarm Definition Template"
      ITEM ID_SYNC_NE_PROFILES "&Synchronize NE Profiles"
    END
  END
  POPUP "&Diagnosis"
    POPUP "&Location Alarm"
      ITEM ID_LOCATION_ACTIVE_ALARM "&Active Alarm"
      ITEM ID_LOCATION_HISTORY_ALARM "&History Alarm"
    END
    POPUP "NE &Connection"
      ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
      ITEM ID_PING_NE_FROM_SERVER "P&ing NE from Server"
      ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Trace&route NE from Client"
      ITEM ID_TELNET "&Telnet from Client"
      ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
    END
  END
  POPUP "S&ecurity"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
    ITEM ID_USER_ACCESS_CONTROL "Access &Control"
    ITEM ID_USER_OPERATION_LOG "User Operation &Log"
    ITEM ID_ONLINE_USER "&Online User"
  END
  POPUP "&Help"
    ITEM ID_HELP_CONTENTS "&Help Contents\tF1"
    ITEM ID_APP_ABOUT "&About ..."
  END
END

MENU IDR_MENU_NE = 905
  POPUP "&System"
    ITEM ID_CLIENT_OPTIONS "Client &Options"
    POPUP "Server &Management"
      ITEM ID_SERVER_DB_BACKUP "&DB Backup && Restore"
      ITEM ID_NE_AUTO_DISCOVERY "&NE Auto-discovery"
      ITEM ID_SERVER_MANAGEMENT_OPTIONS "Management &Options"
      ITEM ID_SERVER_SYSTEM_TIME "Server &System Time"
      ITEM ID_SERVER_SYSTEM_MONITORING "Server System &Monitoring"
    END
    SEPARATOR
    ITEM ID_LOGOUT "&Logout\tCtrl+L"
    ITEM ID_APP_EXIT "E&xit\tCtrl+Q"
  END
  POPUP "&View"
    ITEM ID_VIEW_TOOLBAR "&Tool Bar"
    ITEM ID_VIEW_STATUS_BAR "&Status Bar"
    SEPARATOR
    ITEM ID_VIEW_LOCATION_INDICATOR "&Location Indicator"
    ITEM ID_VIEW_PORT_TIP "&Port Tip"
    ITEM ID_VIEW_FOCUS_FRAME "&Focus Frame"
  END
  POPUP "&Configuration"
    ITEM ID_LOCATION_MANAGEMENT "&Location Management"
    ITEM ID_XDSL_SUBSCRIBER "Su&bscriber"
    POPUP "NE &Management"
      ITEM ID_NE_MANAGEMENT "&All NEs"
      POPUP "&Firmware Upgrade"
        ITEM ID_NE_FIRMWARE_UPGRADE "&NE && ADSL"
        ITEM ID_NE_SHDSL_FIRMWARE_UPGRADE "&SHDSL"
      END
      ITEM ID_NE_CONFIG_BACKUP "&Backup && Restore"
      POPUP "C&onfiguration Data"
        ITEM ID_SAVE_CONFIGURATION "&Save"
        ITEM ID_ERASE_CONFIGURATION "&Erase"
      END
      ITEM ID_NE_SYSTEM_TIME "&System Time"
      ITEM ID_TIME_SERVERS "&Time Servers"
      ITEM ID_DNS_SERVERS "&DNS Servers"
      ITEM ID_BOOT_PARTITION "Boot &Partition"
      ITEM ID_FILE_SYSTEM_LIST "File System &List"
      ITEM ID_NE_MAC_AGING "MAC A&ging"
      POPUP "Cascad&ed Management"
        ITEM ID_CASCADED_MANAGEMENT "Cascaded Management &Setting"
        ITEM ID_CASCADED_REMOTE_NE "Cascaded &Remote NE"
      END
      POPUP "NE &Connection"
        ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
        ITEM ID_PING_NE_FROM_SERVER "Ping NE from &Server"
        ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Traceroute &NE from Client"
        ITEM ID_TELNET "&Telnet from Client"
        ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
        ITEM ID_TELNET_TIMEOUT "Telnet Time-&out"
        ITEM ID_NE_USER_ACCOUNT "&NE User Account"
        ITEM ID_SECURED_HOSTS "Secured &Hosts"
        POPUP "SN&MP"
          ITEM ID_NE_SNMP_COMMUNITY "SNMP &Community"
          ITEM ID_NE_SNMP_MANAGERS "SNMP &Managers"
        END
      END
    END
    POPUP "Pro&file"
      ITEM ID_ADSL_PROFILE "&ADSL Profile"
      ITEM ID_SHDSL_PROFILE "&SHDSL Profile"
      ITEM ID_VLAN_PROFILE "&VLAN Profile"
      ITEM ID_NE_ALARM_DEFINITION "Alarm &Definition"
    END
    POPUP "&xDSL"
      ITEM ID_ADSL_PORT_SETTING "&ADSL Port Setting"
      ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
      ITEM ID_XDSL_VC_VLAN "&VC-to-VLAN"
      POPUP "&Fast Provision"
        ITEM ID_XDSL_FAST_PROVISION "&Port && VC-to-VLAN"
        ITEM ID_MULTICAST_FAST_PROVISION "&Multicast Channel"
      END
      ITEM ID_XDSL_IPOA_NEXT_HOP "&Next-hop Info for IP over ATM"
      ITEM ID_XDSL_MULTICAST_CHANNEL "Multicast &Channel"
      ITEM ID_IGMP_SNOOPING_PROXY "I&GMP Snooping / Proxy"
      POPUP "&DHCP"
        ITEM ID_DHCP_SETTING "&DHCP Setting"
        ITEM ID_DHCP_RELAY_SERVERS "DHCP &Server for DHCP Relay"
        ITEM ID_DHCP_BROADCAST_CONTROL "DHCP &Broadcast Control"
      END
      POPUP "PPP&oE"
        ITEM ID_PPPOE_SETTING "&PPPoE Setting"
      END
      ITEM ID_PORT_AGENT_ID "Port A&gent ID"
      ITEM ID_XDSL_ACCESS_CONTROL "Access Control &List"
      ITEM ID_XDSL_STATIC_FDB "&Bridge Filtering Database"
      ITEM ID_VLAN_MAC_LIMIT "VLA&N MAC Limit"
      ITEM ID_PACKET_FILTER "Pac&ket Filter"
    END
    POPUP "T&runk"
      ITEM ID_TRUNK_PORT_LIST "&Port Setting"
      ITEM ID_STATIC_LINK_AGGREGATION "&Static Link Aggregation"
      ITEM ID_RSTP_SETTING "&RSTP"
      ITEM ID_COS_MAPPING "&CoS Mapping"
      ITEM ID_MANUAL_VLAN_SETTING "&Manual VLAN Setting"
    END
    POPUP "&Template"
      ITEM ID_ADSL_PROFILE_TEMPLATE "&ADSL Profile Template"
      ITEM ID_SHDSL_PROFILE_TEMPLATE "&SHDSL Profile Template"
      ITEM ID_VLAN_PROFILE_TEMPLATE "&VLAN Profile Template"
      ITEM ID_ALARM_DEFINITION_TEMPLATE "Alarm &Definition Template"
      ITEM ID_SYNC_NE_PROFILES "&Synchronize NE Profiles"
    END
  END
  POPUP "&Performance"
    ITEM ID_XDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_XDSL_HISTORY_PM "xDSL &History PM"
    ITEM ID_XDSL_LONG_TERM_PM "xDSL &Long-Term PM"
    ITEM ID_TRUNK_PORT_PM "&Trunk Port PM"
  END
  POPUP "&Diagnosis"
    POPUP "&Location Alarm"
      ITEM ID_LOCATION_ACTIVE_ALARM "&Active Alarm"
      ITEM ID_LOCATION_HISTORY_ALARM "&History Alarm"
    END
    POPUP "NE &Alarm"
      ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
      ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
      ITEM ID_HISTORY_ALARM_STATISTICS "History Alarm &Statistics"
      ITEM ID_ALARM_NOTIFICATION "Alarm &Notification"
      ITEM ID_ALARM_SYNC "Alarm S&ync"
      ITEM ID_NE_ALARM_INPUT "Alarm &Input"
      ITEM ID_SERVER_ALARM_OUTPUT "Alarm &Output"
      ITEM ID_HARDWARE_MONITORING "Hardware &Monitoring"
    END
    POPUP "&xDSL Current Status"
      ITEM ID_XDSL_RATE_STATUS "&Port Rate Status"
      ITEM ID_XDSL_BITS_ALLOCATION "Bits &Allocation"
      ITEM ID_XDSL_LOOP_DIAGNOSIS "Loop &Diagnosis (DELT)"
      ITEM ID_XDSL_LOOP_MONITORING "&Loop Monitoring"
      ITEM ID_XDSL_SELT "Loop &SELT Test"
      ITEM ID_XDSL_BRIDGE_FDB "&Bridge Filtering Database"
      ITEM ID_MULTICAST_CHANNEL_STATUS "&Multicast Channel Status"
      ITEM ID_MULTICAST_GROUP_MEMBERSHIP "Multi&cast Group Membership"
      ITEM ID_XDSL_VLAN_MEMBERSHIP "&VLAN Membership"
      ITEM ID_BROADCAST_FILTER_STATUS "Broadcast &Filter Status"
      ITEM ID_MAC_SPOOFING_STATUS "MAC Spoofing Status"
      ITEM ID_DHCP_SESSION_INFO "DHCP Session &Information"
      ITEM ID_PPPOE_SESSION_INFO "PPPo&E Session Information"
    END
    POPUP "Trunk Current &Status"
      ITEM ID_LINK_AGGREGATION_STATUS "&Link Aggregation Status"
      ITEM ID_RSTP_STATUS "&RSTP Status"
      ITEM ID_SFP_INFORMATION "&SFP Information"
      ITEM ID_UGE_VLAN_STATUS "&UGE VLAN Status"
    END
    POPUP "NE &Connection"
      ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
      ITEM ID_PING_NE_FROM_SERVER "P&ing NE from Server"
      ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Trace&route NE from Client"
      ITEM ID_TELNET "&Telnet from Client"
      ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection from Server"
    END
    ITEM ID_INVENTORY "&Inventory"
    ITEM ID_BOARD_SETTING "&Board Setting"
    ITEM ID_RESET "&Reset"
  END
  POPUP "S&ecurity"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
    ITEM ID_USER_ACCESS_CONTROL "Access &Control"
    ITEM ID_USER_OPERATION_LOG "User Operation &Log"
    ITEM ID_ONLINE_USER "&Online User"
  END
  POPUP "&Help"
    ITEM ID_APP_ABOUT "&About ..."
  END
END

MENU IDR_MENU_NE_OFFLINE = 906
  POPUP "&System"
    ITEM ID_CLIENT_OPTIONS "Client &Options"
    POPUP "Server &Management"
      ITEM ID_SERVER_DB_BACKUP "&DB Backup && Restore"
      ITEM ID_NE_AUTO_DISCOVERY "&NE Auto-discovery"
      ITEM ID_SERVER_MANAGEMENT_OPTIONS "Management &Options"
      ITEM ID_SERVER_SYSTEM_TIME "Server &System Time"
      ITEM ID_SERVER_SYSTEM_MONITORING "Server System &Monitoring"
    END
    SEPARATOR
    ITEM ID_LOGOUT "&Logout\tCtrl+L"
    ITEM ID_APP_EXIT "E&xit\tCtrl+Q"
  END
  POPUP "&View"
    ITEM ID_VIEW_TOOLBAR "&Tool Bar"
    ITEM ID_VIEW_STATUS_BAR "&Status Bar"
    SEPARATOR
    ITEM ID_VIEW_LOCATION_INDICATOR "&Location Indicator"
    ITEM ID_VIEW_PORT_TIP "&Port Tip"
    ITEM ID_VIEW_FOCUS_FRAME "&Focus Frame"
  END
  POPUP "&Configuration"
    ITEM ID_LOCATION_MANAGEMENT "&Location Management"
    ITEM ID_XDSL_SUBSCRIBER "Su&bscriber"
    POPUP "NE &Management"
      ITEM ID_NE_MANAGEMENT "&All NEs"
      POPUP "&Firmware Upgrade"
        ITEM ID_NE_FIRMWARE_UPGRADE "&NE && ADSL"
        ITEM ID_NE_SHDSL_FIRMWARE_UPGRADE "&SHDSL"
      END
      POPUP "Cascad&ed Management"
        ITEM ID_CASCADED_MANAGEMENT "Cascaded Management &Setting"
        ITEM ID_CASCADED_REMOTE_NE "Cascaded &Remote NE"
      END
      POPUP "NE &Connection"
        ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
        ITEM ID_PING_NE_FROM_SERVER "Ping NE from &Server"
        ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Traceroute &NE from Client"
        ITEM ID_TELNET "&Telnet from Client"
        ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
        ITEM ID_TELNET_TIMEOUT "Telnet Time-&out"
      END
    END
    POPUP "&Template"
      ITEM ID_ADSL_PROFILE_TEMPLATE "&ADSL Profile Template"
      ITEM ID_SHDSL_PROFILE_TEMPLATE "&SHDSL Profile Template"
      ITEM ID_VLAN_PROFILE_TEMPLATE "&VLAN Profile Template"
      ITEM ID_ALARM_DEFINITION_TEMPLATE "Alarm &Definition Template"
      ITEM ID_SYNC_NE_PROFILES "&Synchronize NE Profiles"
    END
  END
  POPUP "&Diagnosis"
    POPUP "&Location Alarm"
      ITEM ID_LOCATION_ACTIVE_ALARM "&Active Alarm"
      ITEM ID_LOCATION_HISTORY_ALARM "&History Alarm"
    END
    POPUP "NE &Alarm"
      ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
      ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
      ITEM ID_HISTORY_ALARM_STATISTICS "History Alarm &Statistics"
      ITEM ID_ALARM_NOTIFICATION "Alarm &Notification"
    END
    POPUP "NE &Connection"
      ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
      ITEM ID_PING_NE_FROM_SERVER "P&ing NE from Server"
      ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Trace&route NE from Client"
      ITEM ID_TELNET "&Telnet from Client"
      ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
    END
  END
  POPUP "S&ecurity"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
    ITEM ID_USER_ACCESS_CONTROL "Access &Control"
    ITEM ID_USER_OPERATION_LOG "User Operation &Log"
    ITEM ID_ONLINE_USER "&Online User"
  END
  POPUP "&Help"
    ITEM ID_HELP_CONTENTS "&Help Contents\tF1"
    ITEM ID_APP_ABOUT "&About ..."
  END
END

MENU IDR_MENU_NE_PLANNED = 907
  POPUP "&System"
    ITEM ID_CLIENT_OPTIONS "Client &Options"
    POPUP "Server &Management"
      ITEM ID_SERVER_DB_BACKUP "&DB Backup && Restore"
      ITEM ID_NE_AUTO_DISCOVERY "&NE Auto-discovery"
      ITEM ID_SERVER_MANAGEMENT_OPTIONS "Management &Options"
      ITEM ID_SERVER_SYSTEM_TIME "Server &System Time"
      ITEM ID_SERVER_SYSTEM_MONITORING "Server System &Monitoring"
    END
    SEPARATOR
    ITEM ID_LOGOUT "&Logout\tCtrl+L"
    ITEM ID_APP_EXIT "E&xit\tCtrl+Q"
  END
  POPUP "&View"
    ITEM ID_VIEW_TOOLBAR "&Tool Bar"
    ITEM ID_VIEW_STATUS_BAR "&Status Bar"
    SEPARATOR
    ITEM ID_VIEW_LOCATION_INDICATOR "&Location Indicator"
    ITEM ID_VIEW_PORT_TIP "&Port Tip"
    ITEM ID_VIEW_FOCUS_FRAME "&Focus Frame"
  END
  POPUP "&Configuration"
    ITEM ID_LOCATION_MANAGEMENT "&Location Management"
    ITEM ID_XDSL_SUBSCRIBER "Su&bscriber"
    POPUP "NE &Management"
      ITEM ID_NE_MANAGEMENT "&All NEs"
      ITEM ID_DNS_SERVERS "&DNS Servers"
      ITEM ID_NE_MAC_AGING "&MAC Aging"
      POPUP "Cascad&ed Management"
        ITEM ID_CASCADED_MANAGEMENT "Cascaded Management &Setting"
        ITEM ID_CASCADED_REMOTE_NE "Cascaded &Remote NE"
      END
      POPUP "NE &Connection"
        ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
        ITEM ID_PING_NE_FROM_SERVER "Ping NE from &Server"
        ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Traceroute &NE from Client"
        ITEM ID_TELNET "&Telnet from Client"
        ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
        ITEM ID_TELNET_TIMEOUT "Telnet Time-&out"
        ITEM ID_SECURED_HOSTS "Secured &Hosts"
        POPUP "SN&MP"
          ITEM ID_NE_SNMP_COMMUNITY "SNMP &Community"
          ITEM ID_NE_SNMP_MANAGERS "SNMP &Managers"
        END
      END
    END
    POPUP "Pro&file"
      ITEM ID_ADSL_PROFILE "&ADSL Profile"
      ITEM ID_SHDSL_PROFILE "&SHDSL Profile"
      ITEM ID_VLAN_PROFILE "&VLAN Profile"
      ITEM ID_NE_ALARM_DEFINITION "Alarm &Definition"
    END
    POPUP "&xDSL"
      ITEM ID_ADSL_PORT_SETTING "&ADSL Port Setting"
      ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
      ITEM ID_XDSL_VC_VLAN "&VC-to-VLAN"
      POPUP "&Fast Provision"
        ITEM ID_XDSL_FAST_PROVISION "&Port && VC-to-VLAN"
        ITEM ID_MULTICAST_FAST_PROVISION "&Multicast Channel"
      END
      ITEM ID_XDSL_IPOA_NEXT_HOP "&Next-hop Info for IP over ATM"
      ITEM ID_XDSL_MULTICAST_CHANNEL "Multicast &Channel"
      ITEM ID_IGMP_SNOOPING_PROXY "I&GMP Snooping / Proxy"
      POPUP "&DHCP"
        ITEM ID_DHCP_SETTING "&DHCP Setting"
        ITEM ID_DHCP_RELAY_SERVERS "DHCP &Server for DHCP Relay"
        ITEM ID_DHCP_BROADCAST_CONTROL "DHCP &Broadcast Control"
      END
      POPUP "PPP&oE"
        ITEM ID_PPPOE_SETTING "&PPPoE Setting"
      END
      ITEM ID_PORT_AGENT_ID "Port A&gent ID"
      ITEM ID_XDSL_ACCESS_CONTROL "Access Control &List"
      ITEM ID_XDSL_STATIC_FDB "&Bridge Filtering Database"
      ITEM ID_VLAN_MAC_LIMIT "VLA&N MAC Limit"
      ITEM ID_PACKET_FILTER "Pac&ket Filter"
    END
    POPUP "T&runk"
      ITEM ID_LINK_AGGREGATION "&LACP"
      ITEM ID_STATIC_LINK_AGGREGATION "&Static Link Aggregation"
      ITEM ID_RSTP_SETTING "&RSTP"
      ITEM ID_COS_MAPPING "&CoS Mapping"
      ITEM ID_MANUAL_VLAN_SETTING "&Manual VLAN Setting"
    END
    POPUP "&Template"
      ITEM ID_ADSL_PROFILE_TEMPLATE "&ADSL Profile Template"
      ITEM ID_SHDSL_PROFILE_TEMPLATE "&SHDSL Profile Template"
      ITEM ID_VLAN_PROFILE_TEMPLATE "&VLAN Profile Template"
      ITEM ID_ALARM_DEFINITION_TEMPLATE "Alarm &Definition Template"
      ITEM ID_SYNC_NE_PROFILES "&Synchronize NE Profiles"
    END
  END
  POPUP "&Diagnosis"
    POPUP "&Location Alarm"
      ITEM ID_LOCATION_ACTIVE_ALARM "&Active Alarm"
      ITEM ID_LOCATION_HISTORY_ALARM "&History Alarm"
    END
    POPUP "NE &Alarm"
      ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
      ITEM ID_HISTORY_ALARM_STATISTICS "History Alarm &Statistics"
      ITEM ID_ALARM_NOTIFICATION "Alarm &Notification"
      ITEM ID_NE_ALARM_INPUT "&Alarm Input"
      ITEM ID_NE_ALARM_OUTPUT "Alarm Output"
      ITEM ID_HARDWARE_MONITORING_THRESHOLD "Hardware Monitoring &Threshold"
    END
    POPUP "NE &Connection"
      ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
      ITEM ID_PING_NE_FROM_SERVER "P&ing NE from Server"
      ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Trace&route NE from Client"
      ITEM ID_TELNET "&Telnet from Client"
      ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
    END
  END
  POPUP "S&ecurity"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
    ITEM ID_USER_ACCESS_CONTROL "Access &Control"
    ITEM ID_USER_OPERATION_LOG "User Operation &Log"
    ITEM ID_ONLINE_USER "&Online User"
  END
  POPUP "&Help"
    ITEM ID_HELP_CONTENTS "&Help Contents\tF1"
    ITEM ID_APP_ABOUT "&About ..."
  END
END

MENU IDR_MENU_DIRECT_NE = 913
  POPUP "&System"
    ITEM ID_CLIENT_OPTIONS "&Options"
    SEPARATOR
    ITEM ID_LOGOUT "&Logout\tCtrl+L"
    ITEM ID_APP_EXIT "E&xit\tCtrl+Q"
  END
  POPUP "&View"
    ITEM ID_VIEW_TOOLBAR "&Tool Bar"
    ITEM ID_VIEW_STATUS_BAR "&Status Bar"
    SEPARATOR
    ITEM ID_VIEW_LOCATION_INDICATOR "&Location Indicator"
    ITEM ID_VIEW_PORT_TIP "&Port Tip"
    ITEM ID_VIEW_FOCUS_FRAME "&Focus Frame"
  END
  POPUP "&Configuration"
    POPUP "NE &Management"
      ITEM ID_NE_MANAGEMENT "&All NEs"
      POPUP "&Firmware Upgrade"
        ITEM ID_NE_FIRMWARE_UPGRADE "&NE && ADSL"
        ITEM ID_NE_SHDSL_FIRMWARE_UPGRADE "&SHDSL"
      END
      ITEM ID_NE_CONFIG_BACKUP "&Backup && Restore"
      POPUP "C&onfiguration Data"
        ITEM ID_SAVE_CONFIGURATION "&Save"
        ITEM ID_ERASE_CONFIGURATION "&Erase"
      END
      ITEM ID_NE_SYSTEM_TIME "&System Time"
      ITEM ID_TIME_SERVERS "&Time Servers"
      ITEM ID_DNS_SERVERS "&DNS Servers"
      ITEM ID_BOOT_PARTITION "Boot &Partition"
      ITEM ID_FILE_SYSTEM_LIST "File System &List"
      ITEM ID_NE_MAC_AGING "MAC A&ging"
      POPUP "Cascad&ed Management"
        ITEM ID_CASCADED_MANAGEMENT "Cascaded Management &Setting"
        ITEM ID_CASCADED_REMOTE_NE "Cascaded &Remote NE"
      END
      POPUP "NE &Connection"
        ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
        ITEM ID_PING_NE_FROM_SERVER "Ping NE from &Server"
        ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Traceroute &NE from Client"
        ITEM ID_TELNET "&Telnet from Client"
        ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
        ITEM ID_TELNET_TIMEOUT "Telnet Time-&out"
        ITEM ID_NE_USER_ACCOUNT "&NE User Account"
        ITEM ID_SECURED_HOSTS "Secured &Hosts"
        POPUP "SN&MP"
          ITEM ID_NE_SNMP_COMMUNITY "SNMP &Community"
          ITEM ID_NE_SNMP_MANAGERS "SNMP &Managers"
        END
      END
    END
    POPUP "Pro&file"
      ITEM ID_ADSL_PROFILE "&ADSL Profile"
      ITEM ID_SHDSL_PROFILE "&SHDSL Profile"
      ITEM ID_VLAN_PROFILE "&VLAN Profile"
      ITEM ID_NE_ALARM_DEFINITION "Alarm &Definition"
    END
    POPUP "&xDSL"
      ITEM ID_ADSL_PORT_SETTING "&ADSL Port Setting"
      ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
      ITEM ID_XDSL_VC_VLAN "&VC-to-VLAN"
      POPUP "&Fast Provision"
        ITEM ID_XDSL_FAST_PROVISION "&Port && VC-to-VLAN"
        ITEM ID_MULTICAST_FAST_PROVISION "&Multicast Channel"
      END
      ITEM ID_XDSL_IPOA_NEXT_HOP "&Next-hop Info for IP over ATM"
      ITEM ID_XDSL_MULTICAST_CHANNEL "Multicast &Channel"
      ITEM ID_IGMP_SNOOPING_PROXY "I&GMP Snooping / Proxy"
      POPUP "&DHCP"
        ITEM ID_DHCP_SETTING "&DHCP Setting"
        ITEM ID_DHCP_RELAY_SERVERS "DHCP &Server for DHCP Relay"
        ITEM ID_DHCP_BROADCAST_CONTROL "DHCP &Broadcast Control"
      END
      POPUP "PPP&oE"
        ITEM ID_PPPOE_SETTING "&PPPoE Setting"
      END
      ITEM ID_PORT_AGENT_ID "Port A&gent ID"
      ITEM ID_XDSL_ACCESS_CONTROL "Access Control &List"
      ITEM ID_XDSL_STATIC_FDB "&Bridge Filtering Database"
      ITEM ID_VLAN_MAC_LIMIT "VLA&N MAC Limit"
      ITEM ID_PACKET_FILTER "Pac&ket Filter"
    END
    POPUP "T&runk"
      ITEM ID_TRUNK_PORT_LIST "&Port Setting"
      ITEM ID_LINK_AGGREGATION "&Link Aggregation"
      ITEM ID_RSTP_SETTING "&RSTP"
      ITEM ID_COS_MAPPING "&CoS Mapping"
      ITEM ID_MANUAL_VLAN_SETTING "&Manual VLAN Setting"
    END
  END
  POPUP "&Performance"
    ITEM ID_XDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_XDSL_HISTORY_PM "xDSL &History PM"
    ITEM ID_TRUNK_PORT_PM "&Trunk Port PM"
  END
  POPUP "&Diagnosis"
    POPUP "NE &Alarm"
      ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
      ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
      ITEM ID_ALARM_SYNC "Alarm S&ync"
      ITEM ID_NE_ALARM_INPUT "Alarm &Input"
      ITEM ID_NE_ALARM_OUTPUT "Alarm &Output"
      ITEM ID_HARDWARE_MONITORING "Hardware &Monitoring"
    END
    POPUP "&xDSL Current Status"
      ITEM ID_XDSL_RATE_STATUS "&Port Rate Status"
      ITEM ID_XDSL_BITS_ALLOCATION "Bits &Allocation"
      ITEM ID_XDSL_LOOP_DIAGNOSIS "Loop &Diagnosis (DELT)"
      ITEM ID_XDSL_LOOP_MONITORING "&Loop Monitoring"
      ITEM ID_XDSL_SELT "Loop &SELT Test"
      ITEM ID_XDSL_BRIDGE_FDB "&Bridge Filtering Database"
      ITEM ID_MULTICAST_CHANNEL_STATUS "&Multicast Channel Status"
      ITEM ID_MULTICAST_GROUP_MEMBERSHIP "Multi&cast Group Membership"
      ITEM ID_XDSL_VLAN_MEMBERSHIP "&VLAN Membership"
      ITEM ID_BROADCAST_FILTER_STATUS "Broadcast &Filter Status"
      ITEM ID_MAC_SPOOFING_STATUS "MAC Spoofing Status"
      ITEM ID_DHCP_SESSION_INFO "DHCP Session &Information"
      ITEM ID_PPPOE_SESSION_INFO "PPPo&E Session Information"
    END
    POPUP "Trunk Current &Status"
      ITEM ID_LINK_AGGREGATION_STATUS "&Link Aggregation Status"
      ITEM ID_RSTP_STATUS "&RSTP Status"
      ITEM ID_SFP_INFORMATION "&SFP Information"
      ITEM ID_UGE_VLAN_STATUS "&UGE VLAN Status"
    END
    POPUP "NE &Connection"
      ITEM ID_PING_NE_FROM_CLIENT "&Ping NE"
      ITEM ID_PING_NE_FROM_SERVER "P&ing NE from Server"
      ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Trace&route"
      ITEM ID_TELNET "&Telnet"
      ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
    END
    ITEM ID_INVENTORY "&Inventory"
    ITEM ID_BOARD_SETTING "&Board Setting"
    ITEM ID_RESET "&Reset"
  END
  POPUP "&Help"
    ITEM ID_APP_ABOUT "&About ..."
  END
END

MENU IDR_MENU_DIRECT = 914
  POPUP "&System"
    ITEM ID_CLIENT_OPTIONS "&Options"
    SEPARATOR
    ITEM ID_LOGOUT "&Logout\tCtrl+L"
    ITEM ID_APP_EXIT "E&xit\tCtrl+Q"
  END
  POPUP "&View"
    ITEM ID_VIEW_TOOLBAR "&Tool Bar"
    ITEM ID_VIEW_STATUS_BAR "&Status Bar"
    SEPARATOR
    ITEM ID_VIEW_LOCATION_INDICATOR "&Location Indicator"
    ITEM ID_VIEW_PORT_TIP "&Port Tip"
    ITEM ID_VIEW_FOCUS_FRAME "&Focus Frame"
  END
  POPUP "&Configuration"
    POPUP "NE &Management"
      ITEM ID_NE_MANAGEMENT "&All NEs"
      POPUP "&Firmware Upgrade"
        ITEM ID_NE_FIRMWARE_UPGRADE "&NE && ADSL"
        ITEM ID_NE_SHDSL_FIRMWARE_UPGRADE "&SHDSL"
      END
      POPUP "Cascad&ed Management"
        ITEM ID_CASCADED_MANAGEMENT "Cascaded Management &Setting"
        ITEM ID_CASCADED_REMOTE_NE "Cascaded &Remote NE"
      END
      ITEM ID_TELNET_TIMEOUT "Telnet Time-&out"
      POPUP "NE &Connection"
        ITEM ID_PING_NE_FROM_CLIENT "&Ping NE from Client"
        ITEM ID_PING_NE_FROM_SERVER "Ping NE from &Server"
        ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Traceroute &NE from Client"
        ITEM ID_TELNET "&Telnet from Client"
        ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
        ITEM ID_TELNET_TIMEOUT "Telnet Time-&out"
      END
    END
  END
  POPUP "&Diagnosis"
    ITEM ID_PING_NE_FROM_CLIENT "&Ping"
    ITEM ID_PING_NE_FROM_SERVER "P&ing NE from Server"
    ITEM ID_TRACEROUTE_NE_FROM_CLIENT "Trace&route"
    ITEM ID_TELNET "&Telnet"
    ITEM ID_CHECK_SNMP_CONNECTION "&Check SNMP Connection"
  END
  POPUP "&Help"
    ITEM ID_HELP_CONTENTS "&Help Contents\tF1"
    ITEM ID_APP_ABOUT "&About ..."
  END
END

MENU IDR_CONTEXT_NE = 909
  POPUP "Rack"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "NE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
    SEPARATOR
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_ALARM_SYNC "Alarm S&ync"
    ITEM ID_INVENTORY "&Inventory"
    ITEM ID_RESET "&Reset"
  END
  POPUP "Shelf"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_REDUNDANCY_CONTROL "Redundancy &Control"
  END
  POPUP "ADSLModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_BOARD_SETTING "&Board Setting"
    ITEM ID_RESET "&Reset"
  END
  POPUP "ControllerModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_REDUNDANCY_CONTROL "Redundancy &Control"
    ITEM ID_RESET "&Reset"
  END
  POPUP "MiscModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_HARDWARE_MONITORING "Hardware &Monitoring"
  END
  POPUP "ADSLPort"
    ITEM ID_XDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_XDSL_HISTORY_PM "xDSL &History PM"
    ITEM ID_XDSL_RATE_STATUS "&Port Rate Status"
    ITEM ID_XDSL_BITS_ALLOCATION "Bits &Allocation"
    ITEM ID_XDSL_LOOP_DIAGNOSIS "Loop &Diagnosis (DELT)"
    ITEM ID_ADSL_PORT_SETTING "ADSL Port &Setting"
    ITEM ID_XDSL_VC_VLAN "&VC-to-VLAN"
    ITEM ID_RESET "&Reset"
  END
  POPUP "GEPort"
    ITEM ID_TRUNK_PORT_PM "&Trunk Port PM"
    ITEM ID_TRUNK_PORT_LIST "&Port Setting"
  END
  POPUP "SHDSLModule"
    ITEM ID_SHDSL_RATE_STATUS "xDSL Current &Rate Status"
    ITEM ID_SHDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_SHDSL_HISTORY_PM "xDSL &History PM"
  END
  POPUP "SHDSLPort"
    ITEM ID_SHDSL_RATE_STATUS "xDSL Current &Rate Status"
    ITEM ID_SHDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_SHDSL_HISTORY_PM "xDSL &History PM"
    ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
  END
  POPUP "RelayOutput"
    ITEM ID_NE_ALARM_OUTPUT "Alarm &Output"
  END
  POPUP "Module"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_BOARD_TYPE "Board &Type"
  END
  SEPARATOR
  SEPARATOR
  POPUP "Port"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "MapNE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
    ITEM ID_ADD_NE "&Add NE"
    SEPARATOR
    ITEM ID_FRAME_VIEW "&Frame View"
  END
  POPUP "Map"
    ITEM ID_ADD_NE "&Add NE"
    ITEM ID_NE_MANAGEMENT "&NE Management"
    ITEM ID_EDIT_FIND "&Search NE"
    SEPARATOR
    ITEM ID_SAVE_TOPOLOGY "Save &Topology"
    ITEM ID_RESTORE_TOPOLOGY "&Restore Topology"
  END
  POPUP "Group"
    ITEM ID_SHOW_LOCATION "&Show Location Data"
    ITEM ID_EDIT_LOCATION "&Edit Location Data"
    ITEM ID_DELETE_LOCATION "&Delete Location"
    SEPARATOR
    ITEM ID_ADD_SUB_LOCATION "&Add Sub-location"
    ITEM ID_SUB_LOCATION_MANAGEMENT "Sub-location &Management"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
  END
  POPUP "GroupNEs"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_ADD_NE "&Add NE"
  END
  POPUP "GroupMembers"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
    ITEM ID_ADD_MEMBER "&Add Member"
  END
  POPUP "GroupNE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
  END
  POPUP "GroupMember"
    ITEM ID_SHOW_MEMBER "&Show User Data"
    ITEM ID_EDIT_MEMBER "&Edit Member Data"
    ITEM ID_DELETE_MEMBER "&Delete Member"
    ITEM ID_ADD_MEMBER "&Add Member"
    ITEM ID_USER_OPERATION_LOG "User Operation &Log"
  END
  POPUP "GroupDummy"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
  END
  SEPARATOR
  SEPARATOR
  POPUP "NEList"
    ITEM ID_ADD_NE "&Add NE"
    ITEM ID_NE_MANAGEMENT "&NE Management"
  END
  SEPARATOR
  POPUP "RootGroup"
    ITEM ID_ADD_SUB_LOCATION "&Add Sub-location"
    ITEM ID_SUB_LOCATION_MANAGEMENT "Sub-location &Management"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
  END
  POPUP "SHDSLModule"
    ITEM ID_SHDSL_RATE_STATUS "xDSL Current &Rate Status"
    ITEM ID_SHDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_SHDSL_HISTORY_PM "xDSL &History PM"
  END
  POPUP "SHDSLPort"
    ITEM ID_SHDSL_RATE_STATUS "xDSL Current &Rate Status"
    ITEM ID_SHDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_SHDSL_HISTORY_PM "xDSL &History PM"
    ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
  END
END

MENU IDR_MODEL_CONTEXT_NO_NE
  POPUP "Rack"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "NE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
    SEPARATOR
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "Shelf"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "ADSLModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "ControllerModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "MiscModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "ADSLPort"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "GEPort"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "SHDSLModule"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "SHDSLPort"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "RelayOutput"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "Module"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_BOARD_TYPE "Board &Type"
  END
  SEPARATOR
  SEPARATOR
  POPUP "Port"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "MapNE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
    ITEM ID_ADD_NE "&Add NE"
    SEPARATOR
    ITEM ID_FRAME_VIEW "&Frame View"
  END
  POPUP "Map"
    ITEM ID_ADD_NE "&Add NE"
    ITEM ID_NE_MANAGEMENT "&NE Management"
    ITEM ID_EDIT_FIND "&Search NE"
    SEPARATOR
    ITEM ID_SAVE_TOPOLOGY "Save &Topology"
    ITEM ID_RESTORE_TOPOLOGY "&Restore Topology"
  END
  POPUP "Group"
    ITEM ID_SHOW_LOCATION "&Show Location Data"
    ITEM ID_EDIT_LOCATION "&Edit Location Data"
    ITEM ID_DELETE_LOCATION "&Delete Location"
    SEPARATOR
    ITEM ID_ADD_SUB_LOCATION "&Add Sub-location"
    ITEM ID_SUB_LOCATION_MANAGEMENT "Sub-location &Management"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
  END
  POPUP "GroupNEs"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_ADD_NE "&Add NE"
  END
  POPUP "GroupMembers"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
    ITEM ID_ADD_MEMBER "&Add Member"
  END
  POPUP "GroupNE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
  END
  POPUP "GroupMember"
    ITEM ID_SHOW_MEMBER "&Show User Data"
    ITEM ID_EDIT_MEMBER "&Edit Member Data"
    ITEM ID_DELETE_MEMBER "&Delete Member"
    ITEM ID_ADD_MEMBER "&Add Member"
    ITEM ID_USER_OPERATION_LOG "User Operation &Log"
  END
  POPUP "GroupDummy"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
  END
  SEPARATOR
  SEPARATOR
  POPUP "NEList"
    ITEM ID_ADD_NE "&Add NE"
    ITEM ID_NE_MANAGEMENT "&NE Management"
  END
  SEPARATOR
  POPUP "RootGroup"
    ITEM ID_ADD_SUB_LOCATION "&Add Sub-location"
    ITEM ID_SUB_LOCATION_MANAGEMENT "Sub-location &Management"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
  END
  POPUP "SHDSLModule"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "SHDSLPort"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
END

MENU IDR_CONTEXT_NE_PLANNED = 911
  POPUP "Rack"
    ITEM ID_XDSL_IGMP_PROXY "xDSL IGMP &Proxy"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "NE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
    SEPARATOR
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_XDSL_IGMP_PROXY "xDSL IGMP &Proxy"
  END
  POPUP "Shelf"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_REDUNDANCY_CONTROL "Redundancy &Control"
    ITEM ID_XDSL_IGMP_PROXY "xDSL IGMP &Proxy"
  END
  POPUP "ADSLModule"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_XDSL_IGMP_PROXY "xDSL IGMP &Proxy"
  END
  POPUP "ControllerModule"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_REDUNDANCY_CONTROL "Redundancy &Control"
  END
  POPUP "MiscModule"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "ADSLPort"
    ITEM ID_ADSL_PORT_SETTING "ADSL Port &Setting"
    ITEM ID_XDSL_VC_VLAN "&VC-to-VLAN"
    ITEM ID_XDSL_IGMP_PROXY "xDSL IGMP &Proxy"
  END
  POPUP "GEPort"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "SHDSLModule"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "SHDSLPort"
    ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
  END
  POPUP "RelayOutput"
    ITEM ID_NE_ALARM_OUTPUT "Alarm &Output"
  END
  POPUP "Module"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_BOARD_TYPE "Board &Type"
  END
  SEPARATOR
  SEPARATOR
  POPUP "Port"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "MapNE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
    ITEM ID_ADD_NE "&Add NE"
    SEPARATOR
    ITEM ID_FRAME_VIEW "&Frame View"
  END
  POPUP "Map"
    ITEM ID_ADD_NE "&Add NE"
    ITEM ID_NE_MANAGEMENT "&NE Management"
    ITEM ID_EDIT_FIND "&Search NE"
    SEPARATOR
    ITEM ID_SAVE_TOPOLOGY "Save &Topology"
    ITEM ID_RESTORE_TOPOLOGY "&Restore Topology"
  END
  POPUP "Group"
    ITEM ID_SHOW_LOCATION "&Show Location Data"
    ITEM ID_EDIT_LOCATION "&Edit Location Data"
    ITEM ID_DELETE_LOCATION "&Delete Location"
    SEPARATOR
    ITEM ID_ADD_SUB_LOCATION "&Add Sub-location"
    ITEM ID_SUB_LOCATION_MANAGEMENT "Sub-location &Management"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
  END
  POPUP "GroupNEs"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_ADD_NE "&Add NE"
  END
  POPUP "GroupMembers"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
    ITEM ID_ADD_MEMBER "&Add Member"
  END
  POPUP "GroupNE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    ITEM ID_DELETE_NE "&Delete NE"
  END
  POPUP "GroupMember"
    ITEM ID_SHOW_MEMBER "&Show User Data"
    ITEM ID_EDIT_MEMBER "&Edit Member Data"
    ITEM ID_DELETE_MEMBER "&Delete Member"
    ITEM ID_ADD_MEMBER "&Add Member"
    ITEM ID_USER_OPERATION_LOG "User Operation &Log"
  END
  POPUP "GroupDummy"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
  END
  SEPARATOR
  SEPARATOR
  POPUP "NEList"
    ITEM ID_ADD_NE "&Add NE"
    ITEM ID_NE_MANAGEMENT "&NE Management"
  END
  SEPARATOR
  POPUP "RootGroup"
    ITEM ID_ADD_SUB_LOCATION "&Add Sub-location"
    ITEM ID_SUB_LOCATION_MANAGEMENT "Sub-location &Management"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    ITEM ID_LOCATION_MEMBER_MANAGEMENT "Location Mem&ber Management"
  END
  POPUP "SHDSLModule"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "SHDSLPort"
    ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
  END
END

MENU IDR_MODEL_CONTEXT_DIRECT
  POPUP "Rack"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "NE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    SEPARATOR
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_ALARM_SYNC "Alarm S&ync"
    ITEM ID_INVENTORY "&Inventory"
    ITEM ID_RESET "&Reset"
  END
  POPUP "Shelf"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_REDUNDANCY_CONTROL "Redundancy &Control"
  END
  POPUP "ADSLModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_BOARD_SETTING "&Board Setting"
    ITEM ID_RESET "&Reset"
  END
  POPUP "ControllerModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_REDUNDANCY_CONTROL "Redundancy &Control"
    ITEM ID_RESET "&Reset"
  END
  POPUP "MiscModule"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_HARDWARE_MONITORING "Hardware &Monitoring"
  END
  POPUP "ADSLPort"
    ITEM ID_XDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_XDSL_HISTORY_PM "xDSL &History PM"
    ITEM ID_XDSL_RATE_STATUS "&Port Rate Status"
    ITEM ID_XDSL_BITS_ALLOCATION "Bits &Allocation"
    ITEM ID_XDSL_LOOP_DIAGNOSIS "Loop &Diagnosis (DELT)"
    ITEM ID_ADSL_PORT_SETTING "ADSL Port &Setting"
    ITEM ID_XDSL_VC_VLAN "&VC-to-VLAN"
    ITEM ID_RESET "&Reset"
  END
  POPUP "GEPort"
    ITEM ID_TRUNK_PORT_PM "&Trunk Port PM"
    ITEM ID_TRUNK_PORT_LIST "&Port Setting"
  END
  POPUP "SHDSLModule"
    ITEM ID_SHDSL_RATE_STATUS "xDSL Current &Rate Status"
    ITEM ID_SHDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_SHDSL_HISTORY_PM "xDSL &History PM"
  END
  POPUP "SHDSLPort"
    ITEM ID_SHDSL_RATE_STATUS "xDSL Current &Rate Status"
    ITEM ID_SHDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_SHDSL_HISTORY_PM "xDSL &History PM"
    ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
  END
  POPUP "RelayOutput"
    ITEM ID_NE_ALARM_OUTPUT "Alarm &Output"
    ITEM ID_HISTORY_ALARM_STATISTICS "History Alarm &Statistics"
    ITEM ID_ALARM_NOTIFICATION "Alarm &Notification"
  END
  POPUP "Module"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
    ITEM ID_BOARD_TYPE "Board &Type"
  END
  SEPARATOR
  SEPARATOR
  POPUP "Port"
    ITEM ID_NE_ACTIVE_ALARM "&Active Alarm"
    ITEM ID_NE_HISTORY_ALARM "&History Alarm List"
  END
  POPUP "MapNE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
    SEPARATOR
    ITEM ID_FRAME_VIEW "&Frame View"
  END
  POPUP "Map"
    ITEM ID_NE_MANAGEMENT "&NE Management"
    ITEM ID_EDIT_FIND "&Search NE"
  END
  POPUP "Group"
    ITEM ID_SHOW_LOCATION "&Show Location Data"
    ITEM ID_EDIT_LOCATION "&Edit Location Data"
    ITEM ID_DELETE_LOCATION "&Delete Location"
    SEPARATOR
    ITEM ID_ADD_SUB_LOCATION "&Add Sub-location"
    ITEM ID_SUB_LOCATION_MANAGEMENT "Sub-location &Management"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
    SEPARATOR
    ITEM ID_LOCATION_ACTIVE_ALARM "&Location Active Alarm"
    ITEM ID_SERVER_DB_BACKUP "D&B Backup && Restore"
    ITEM ID_ADSL_PROFILE_TEMPLATE "ADSL &Profile Template"
    ITEM ID_SHDSL_PROFILE_TEMPLATE "S&HDSL Profile Template"
    ITEM ID_VLAN_PROFILE_TEMPLATE "&VLAN Profile Template"
    ITEM ID_ALARM_DEFINITION_TEMPLATE "Alarm De&finition Template"
    ITEM ID_SYNC_NE_PROFILES "S&ynchronize NE Profiles"
  END
  POPUP "GroupNEs"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
  END
  POPUP "GroupMembers"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
  END
  POPUP "GroupNE"
    ITEM ID_SHOW_NE "&Show NE Data"
    ITEM ID_EDIT_NE "&Edit NE Data"
  END
  POPUP "GroupMember"
    ITEM ID_USER_OPERATION_LOG "User Operation &Log"
  END
  POPUP "GroupDummy"
    ITEM ID_ACCOUNT_MANAGEMENT "&Account Management"
  END
  SEPARATOR
  SEPARATOR
  POPUP "NEList"
    ITEM ID_NE_MANAGEMENT "&NE Management"
  END
  SEPARATOR
  POPUP "RootGroup"
    ITEM ID_LOCATION_NE_MANAGEMENT "Location &NE Management"
  END
  POPUP "SHDSLModule"
    ITEM ID_SHDSL_RATE_STATUS "xDSL Current &Rate Status"
    ITEM ID_SHDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_SHDSL_HISTORY_PM "xDSL &History PM"
  END
  POPUP "SHDSLPort"
    ITEM ID_SHDSL_RATE_STATUS "xDSL Current &Rate Status"
    ITEM ID_SHDSL_CURRENT_PM "xDSL &Current PM"
    ITEM ID_SHDSL_HISTORY_PM "xDSL &History PM"
    ITEM ID_SHDSL_PORT_SETTING "&SHDSL Port Setting"
  END
END

# The lists' context menus: each dialog pops its submenu up by position,
# so a position keeps its submenu in both modes. The direct-control one
# lacks only the server's own items (Acknowledge). A submenu is one list's
# menu: an item declared here ("ITEM ID_MULTI_DELETE = 33137") is the menus'
# own name, which may share its number with a command of the main window.
MENU IDR_LIST_CONTEXT_SERVER
  SEPARATOR
  POPUP "GENERIC_LIST"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "REFRESH_LIST"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "EDIT_LIST"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "ADD_DEL_LIST"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "GENERIC_ALL_LIST"
    ITEM ID_SHOW "&Show"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "xDSL_xTUC_LIST"
    ITEM ID_SHOW "Show"
    ITEM ID_MODIFY "Modify"
    ITEM ID_XDSL_VC_VLAN "VC-to-VLAN"
    ITEM ID_XDSL_MULTICAST_CHANNEL "Multicast Channel"
    ITEM ID_XDSL_RATE_STATUS "Rate Status"
    ITEM ID_ADSL_PROFILE "Profile"
    ITEM ID_ADSL_PROFILE_TEMPLATE "Template"
    ITEM ID_RESET "Reset Port"
    ITEM ID_XDSL_CURRENT_PM "Current PM"
    ITEM ID_XDSL_HISTORY_PM "History PM"
    ITEM ID_XDSL_LONG_TERM_PM "Long-Term PM"
    ITEM ID_XDSL_SUBSCRIBER "Subscriber"
    ITEM ID_EXPORT "Export"
    ITEM ID_CLOSE "Close"
  END
  POPUP "NE_LIST"
    ITEM ID_SHOW "Show NE"
    ITEM ID_MODIFY "Modify NE"
    ITEM ID_ADD "Add NE"
    ITEM ID_DELETE "Delete NE"
    ITEM ID_NE_CONFIG_BACKUP "Backup && Restore Config"
    ITEM ID_SAVE_CONFIGURATION "Write Flash"
    ITEM ID_EXPORT "Export"
    ITEM ID_CLOSE "Close"
  END
  POPUP "USER_LIST"
    ITEM ID_SHOW "&Show User"
    ITEM ID_MODIFY "&Modify User"
    ITEM ID_ADD "&Add User"
    ITEM ID_DELETE "&Delete User"
    ITEM ID_USER_OPERATION_LOG_OF_ROW "&Operation Log"
    ITEM ID_EXPORT "&Export User"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "USER_ONLINE_LIST"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_SHOW "&Show User"
    ITEM ID_USER_OPERATION_LOG_OF_ROW "&Operation Log"
    ITEM ID_SEND_MESSAGE "Send &Message"
    ITEM ID_FORCE_LOGOUT "&Force Logout"
    ITEM ID_EXPORT "&Export User"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "SHOW_ADD_DEL_LIST"
    ITEM ID_SHOW "&Show"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "NE_BACKUP_LIST"
    ITEM ID_ADD "&Add Backup"
    ITEM ID_DELETE "&Delete Backup"
    ITEM ID_RESTORE_BACKUP = 33085 "&Restore Backup"
    ITEM ID_EXPORT "&Export Backup"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "TRAPLOGVIEW_LIST"
    ITEM ID_DETAIL "&Detail"
    ITEM ID_FILTER "&Filter"
    ITEM ID_RESET_LOG "&Reset"
    ITEM ID_STOP_TRANSACTION "&Pause"
    ITEM ID_CONTINUE "C&ontinue"
    ITEM ID_EXPORT "&Export"
  END
  POPUP "ACTIVEALARM_LIST"
    ITEM ID_DETAIL "&Detail"
    ITEM ID_ACKNOWLEDGE "&Acknowledge"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "GRAPH_LIST"
    ITEM ID_GRAPH "&Graph"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  SEPARATOR
  SEPARATOR
  POPUP "NEAUTOFILTER_LIST"
    ITEM ID_ADD "Add IP Range"
    ITEM ID_DELETE "Delete IP Range"
    ITEM ID_RESET "Restart IP Range"
    ITEM ID_EXPORT "Export IP Range"
    ITEM ID_CLOSE "Close"
  END
  POPUP "HISALARMSTAT_LIST"
    ITEM ID_SHOW "Alarm &List"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "FASTPROVISION_LIST"
    ITEM ID_ADD "&Go"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "VC_VLAN_LIST"
    ITEM ID_SHOW "Show"
    ITEM ID_MODIFY "Modify"
    ITEM ID_ADD "Add"
    ITEM ID_DELETE "Delete"
    ITEM ID_MULTI_DELETE = 33137 "Multi-Delete"
    ITEM ID_CHECK_ALL "Check All"
    ITEM ID_UNCHECK_ALL "UnCheck All"
    ITEM ID_VC_OAM_TEST "VC OAM Test"
    ITEM ID_PVC_PROFILE_LIST = 33079 "Profile"
    ITEM ID_NEXT_HOP_LIST = 33080 "Next-hop List"
    ITEM ID_PVC_ACCESS_CONTROL = 33173 "Access Control List"
    ITEM ID_EXPORT "Export"
    ITEM ID_CLOSE "Close"
  END
  POPUP "xDSL_MC_LIST"
    ITEM ID_SHOW "Sho&w"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_MULTI_DELETE "&Multi-Delete"
    ITEM ID_CHECK_ALL "C&heck All"
    ITEM ID_UNCHECK_ALL "&Uncheck All"
    ITEM ID_VC_OAM_TEST "VC OAM &Test"
    ITEM ID_MC_PROFILE "MC &Profile"
    ITEM ID_EXPORT "Exp&ort"
    ITEM ID_CLOSE "Close [&X]"
  END
  SEPARATOR
  POPUP "ALARMEVENT_LIST"
    ITEM ID_DETAIL "&Detail"
    ITEM ID_ACKNOWLEDGE "&Acknowledge"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "ADD_DEL_REFRESH_LIST"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "TRAPSUM_LIST"
    ITEM ID_DETAIL "&Detail"
    ITEM ID_EXPORT "&Export"
  END
  POPUP "FWUPGRADE_LIST"
    ITEM ID_BROWSE "&Browse"
    ITEM ID_SHOW_NE "&Show NE"
    ITEM ID_EXPORT "&Export NE"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "PROFDOWNLOAD_LIST"
    ITEM ID_SHOW_NE "&Show NE"
    ITEM ID_SELECT_ALL "Select &All"
    ITEM ID_DESELECT_ALL "&Deselect All"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  SEPARATOR
  POPUP "NEAUTOFOUND_LIST"
    ITEM ID_ADD_FOUND_NES "Add NEs"
    ITEM ID_IGNORE_FOUND_NES "Ignore NEs"
    ITEM ID_PING_NE_FROM_CLIENT "Ping NE from Client"
    ITEM ID_EXPORT_FOUND_NES "Export NEs"
    ITEM ID_CLOSE "Close"
  END
  SEPARATOR
  POPUP "MC_FASTPROV_LIST"
    ITEM ID_ADD "&Go"
    ITEM ID_SELECT_ALL "Select &All"
    ITEM ID_DESELECT_ALL "&Deselect All"
    ITEM ID_EXPORT "Exp&ort"
    ITEM ID_CLOSE "Close [&X]"
  END
  SEPARATOR
  POPUP "ADD_DEL_EDIT_LIST"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "DEL_REFRESH_LIST"
    ITEM ID_DELETE "&Delete"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "TRUNK_PORT_LIST"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_TRUNK_PORT_PM_OF_ROW = 33178 "&PM"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  SEPARATOR
  POPUP "DEL_LIST"
    ITEM ID_DELETE "&Delete"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "MAC_SPOOF_LIST"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_SPOOF_PERMIT = 33296 "&Permit"
    ITEM ID_SPOOF_DENY_ALL = 33297 "&Deny All"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "SHDSL_STUC_LIST"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_XDSL_VC_VLAN "&VC-to-VLAN"
    ITEM ID_XDSL_RATE_STATUS "Rate &Status"
    ITEM ID_SHDSL_PORT_PROFILE = 33079 "&Profile"
    ITEM ID_ADSL_PROFILE_TEMPLATE "&Template"
    ITEM ID_RESET "&Reset Port"
    ITEM ID_XDSL_CURRENT_PM "&Current PM"
    ITEM ID_XDSL_HISTORY_PM "&History PM"
    ITEM ID_XDSL_LONG_TERM_PM "&Long-Term PM"
    ITEM ID_XDSL_SUBSCRIBER "Su&bscriber"
    ITEM ID_EXPORT "Exp&ort"
    ITEM ID_CLOSE "Close [&X]"
  END
END

MENU IDR_LIST_CONTEXT_DIRECT
  SEPARATOR
  POPUP "GENERIC_LIST"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "REFRESH_LIST"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "EDIT_LIST"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "ADD_DEL_LIST"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "GENERIC_ALL_LIST"
    ITEM ID_SHOW "&Show"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "xDSL_xTUC_LIST"
    ITEM ID_SHOW "Show"
    ITEM ID_MODIFY "Modify"
    ITEM ID_XDSL_VC_VLAN "VC-to-VLAN"
    ITEM ID_XDSL_MULTICAST_CHANNEL "Multicast Channel"
    ITEM ID_XDSL_RATE_STATUS "Rate Status"
    ITEM ID_ADSL_PROFILE "Profile"
    ITEM ID_ADSL_PROFILE_TEMPLATE "Template"
    ITEM ID_RESET "Reset Port"
    ITEM ID_XDSL_CURRENT_PM "Current PM"
    ITEM ID_XDSL_HISTORY_PM "History PM"
    ITEM ID_XDSL_LONG_TERM_PM "Long-Term PM"
    ITEM ID_XDSL_SUBSCRIBER "Subscriber"
    ITEM ID_EXPORT "Export"
    ITEM ID_CLOSE "Close"
  END
  POPUP "NE_LIST"
    ITEM ID_SHOW "Show NE"
    ITEM ID_MODIFY "Modify NE"
    ITEM ID_ADD "Add NE"
    ITEM ID_DELETE "Delete NE"
    ITEM ID_NE_CONFIG_BACKUP "Backup && Restore Config"
    ITEM ID_SAVE_CONFIGURATION "Write Flash"
    ITEM ID_EXPORT "Export"
    ITEM ID_CLOSE "Close"
  END
  POPUP "USER_LIST"
    ITEM ID_SHOW "&Show User"
    ITEM ID_MODIFY "&Modify User"
    ITEM ID_ADD "&Add User"
    ITEM ID_DELETE "&Delete User"
    ITEM ID_USER_OPERATION_LOG_OF_ROW "&Operation Log"
    ITEM ID_EXPORT "&Export User"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "USER_ONLINE_LIST"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_SHOW "&Show User"
    ITEM ID_USER_OPERATION_LOG_OF_ROW "&Operation Log"
    ITEM ID_SEND_MESSAGE "Send &Message"
    ITEM ID_FORCE_LOGOUT "&Force Logout"
    ITEM ID_EXPORT "&Export User"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "SHOW_ADD_DEL_LIST"
    ITEM ID_SHOW "&Show"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "NE_BACKUP_LIST"
    ITEM ID_ADD "&Add Backup"
    ITEM ID_DELETE "&Delete Backup"
    ITEM ID_RESTORE_BACKUP "&Restore Backup"
    ITEM ID_EXPORT "&Export Backup"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "TRAPLOGVIEW_LIST"
    ITEM ID_DETAIL "&Detail"
    ITEM ID_FILTER "&Filter"
    ITEM ID_RESET_LOG "&Reset"
    ITEM ID_STOP_TRANSACTION "&Pause"
    ITEM ID_CONTINUE "C&ontinue"
    ITEM ID_EXPORT "&Export"
  END
  POPUP "ACTIVEALARM_LIST"
    ITEM ID_DETAIL "&Detail"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "GRAPH_LIST"
    ITEM ID_GRAPH "&Graph"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  SEPARATOR
  SEPARATOR
  SEPARATOR
  POPUP "HISALARMSTAT_LIST"
    ITEM ID_SHOW "Alarm &List"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "FASTPROVISION_LIST"
    ITEM ID_ADD "&Go"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "VC_VLAN_LIST"
    ITEM ID_SHOW "Show"
    ITEM ID_MODIFY "Modify"
    ITEM ID_ADD "Add"
    ITEM ID_DELETE "Delete"
    ITEM ID_MULTI_DELETE "Multi-Delete"
    ITEM ID_CHECK_ALL "Check All"
    ITEM ID_UNCHECK_ALL "UnCheck All"
    ITEM ID_VC_OAM_TEST "VC OAM Test"
    ITEM ID_PVC_PROFILE_LIST "Profile"
    ITEM ID_NEXT_HOP_LIST "Next-hop List"
    ITEM ID_PVC_ACCESS_CONTROL "Access Control List"
    ITEM ID_EXPORT "Export"
    ITEM ID_CLOSE "Close"
  END
  POPUP "xDSL_MC_LIST"
    ITEM ID_SHOW "Sho&w"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_MULTI_DELETE "&Multi-Delete"
    ITEM ID_CHECK_ALL "C&heck All"
    ITEM ID_UNCHECK_ALL "&Uncheck All"
    ITEM ID_VC_OAM_TEST "VC OAM &Test"
    ITEM ID_MC_PROFILE "MC &Profile"
    ITEM ID_EXPORT "Exp&ort"
    ITEM ID_CLOSE "Close [&X]"
  END
  SEPARATOR
  POPUP "ALARMEVENT_LIST"
    ITEM ID_DETAIL "&Detail"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "ADD_DEL_REFRESH_LIST"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "TRAPSUM_LIST"
    ITEM ID_DETAIL "&Detail"
    ITEM ID_EXPORT "&Export"
  END
  POPUP "FWUPGRADE_LIST"
    ITEM ID_BROWSE "&Browse"
    ITEM ID_SHOW_NE "&Show NE"
    ITEM ID_EXPORT "&Export NE"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "PROFDOWNLOAD_LIST"
    ITEM ID_SHOW_NE "&Show NE"
    ITEM ID_SELECT_ALL "Select &All"
    ITEM ID_DESELECT_ALL "&Deselect All"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  SEPARATOR
  SEPARATOR
  SEPARATOR
  POPUP "MC_FASTPROV_LIST"
    ITEM ID_ADD "&Go"
    ITEM ID_SELECT_ALL "Select &All"
    ITEM ID_DESELECT_ALL "&Deselect All"
    ITEM ID_EXPORT "Exp&ort"
    ITEM ID_CLOSE "Close [&X]"
  END
  SEPARATOR
  POPUP "ADD_DEL_EDIT_LIST"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_ADD "&Add"
    ITEM ID_DELETE "&Delete"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "DEL_REFRESH_LIST"
    ITEM ID_DELETE "&Delete"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "TRUNK_PORT_LIST"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_TRUNK_PORT_PM_OF_ROW "&PM"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  SEPARATOR
  POPUP "DEL_LIST"
    ITEM ID_DELETE "&Delete"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "MAC_SPOOF_LIST"
    ITEM ID_REFRESH "&Refresh"
    ITEM ID_SPOOF_PERMIT "&Permit"
    ITEM ID_SPOOF_DENY_ALL "&Deny All"
    ITEM ID_EXPORT "&Export"
    ITEM ID_CLOSE "&Close"
  END
  POPUP "SHDSL_STUC_LIST"
    ITEM ID_MODIFY "&Modify"
    ITEM ID_XDSL_VC_VLAN "&VC-to-VLAN"
    ITEM ID_XDSL_RATE_STATUS "Rate &Status"
    ITEM ID_SHDSL_PORT_PROFILE "&Profile"
    ITEM ID_ADSL_PROFILE_TEMPLATE "&Template"
    ITEM ID_RESET "&Reset Port"
    ITEM ID_XDSL_CURRENT_PM "&Current PM"
    ITEM ID_XDSL_HISTORY_PM "&History PM"
    ITEM ID_XDSL_LONG_TERM_PM "&Long-Term PM"
    ITEM ID_XDSL_SUBSCRIBER "Su&bscriber"
    ITEM ID_EXPORT "Exp&ort"
    ITEM ID_CLOSE "Close [&X]"
  END
END

# F1 is not here: the application takes its release anywhere in the program.
ACCELERATORS IDR_MAIN_SERVER
  "Ctrl+Alt+Shift+T" ID_COMMAND_DIALOG
  "Ctrl+Alt+Shift+P" ID_SHOW_PDU_LOG
  "Ctrl+H" ID_HELP_CONTENTS
  "Ctrl+L" ID_LOGOUT
  "Ctrl+Q" ID_CLOSE
  "F3" ID_FIND_NEXT
  "Ctrl+F" ID_EDIT_FIND
END
