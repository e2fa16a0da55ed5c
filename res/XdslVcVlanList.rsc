# The VC-to-VLAN list: the PVCs of a line port, a line card or an NE
# (sizes in dialog units).
#
# 1223 "Show", 1097 "Modify", 1198 "Add", 1086 "Delete" keep the names
# LocationDialogs.rsc gives them (IDC_SHOW, ...), 1104 "Export" is
# IDC_EXPORT, 1150 the list IDC_LIST; the legends keep the names of the NE
# dialogs (IDC_LEGEND_ENABLE, IDC_LEGEND_DISABLE, IDC_LEGEND_LINK_UP,
# IDC_LEGEND_LINK_DOWN). The menu commands Profile (33079), Next-hop List
# (33080), Access Control List (33173) and Multi-Delete (33137) share their
# numbers, and so their names, with ID_ADSL_PROFILE, ID_SHDSL_PROFILE,
# ID_XDSL_ACCESS_CONTROL and ID_IGNORE_FOUND_NES.

# Commands of the PVC lists' context menus (the multicast channel list of
# a line port uses them too).
ID_VC_OAM_TEST = 33088
ID_CHECK_ALL = 33203
ID_UNCHECK_ALL = 33204

STRING IDS_COL_VC_VLAN_LIST = 10183 ">No.|^<Slot-Port|^>VPI|^>VCI|#^Admin State|#^Link Status|^RFC2684 Mode|#^<VLAN / Next-hop Name|#^<IP Traffic Profile|#^<Service Type Control|#^<Configured Service Type|#^<Run-Time Service Type|#^<Base IP / Count"
STRING IDS_ERR_PVC_FDB_ENTRIES = 10297 "Fail to delete data. There are Static or ACL FDB entries on this PVC."
STRING IDS_ERR_PVC_LAST_UNDER_MCAU = 10303 "Fail to delete data. There is an enabled MCAU and only this active PVC in this port."

DIALOG IDD_XDSL_VC_VLAN_LIST = 184 560 262 "xDSL VC-to-VLAN List"
  LIST IDC_LIST "" 7 7 478 226 SINGLESEL
  BUTTON IDC_SHOW "Sho&w" 495 7 58 14 DISABLED
  BUTTON IDC_MODIFY "&Modify" 495 25 58 14 DISABLED
  BUTTON IDC_ADD "&Add" 495 43 58 14
  BUTTON IDC_DELETE "&Delete" 495 61 58 14 DISABLED
  BUTTON IDC_VCL_MULTI_DELETE = 1088 "&Multi-Delete" 495 79 58 14 DISABLED
  BUTTON IDC_VCL_CHECK_ALL = 1359 "C&heck All" 495 101 58 14 DISABLED
  BUTTON IDC_VCL_UNCHECK_ALL = 1360 "&Uncheck All" 495 119 58 14 DISABLED
  BUTTON IDC_VCL_OAM_TEST = 1251 "VC OAM &Test" 495 141 58 14 DISABLED
  BUTTON IDC_VCL_PROFILE = 1213 "&Profile" 495 163 58 14
  BUTTON IDC_VCL_NEXT_HOPS = 1214 "&Next-hop List" 495 181 58 14
  BUTTON IDC_VCL_ACL = 1252 "A&CL" 495 199 58 14 DISABLED
  BUTTON IDC_EXPORT "Exp&ort" 495 219 58 14
  BUTTON IDCANCEL "Close [&X]" 495 241 58 14
  STATIC IDC_LEGEND_ENABLE "Enable" 20 243 50 8
  STATIC IDC_LEGEND_DISABLE "Disable" 90 243 50 8
  STATIC IDC_LEGEND_LINK_UP "Link Up" 160 243 50 8
  STATIC IDC_LEGEND_LINK_DOWN "Link Down" 230 243 50 8
END
