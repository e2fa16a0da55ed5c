# Trunk side of an NE: the status item pages the status dialogs share.

# ---- status item pages: fixed item names with a value beside each

DIALOG IDD_STATUS_ITEM_LIST_PAGE = 947 300 150 "" CHILD NOHINT
  LIST IDC_LIST "" 0 0 300 150 SINGLESEL NOSORTHEADER
END

DIALOG IDD_LINK_AGGREGATION_GROUP_STATUS_PAGE = 956 300 150 "" CHILD NOHINT
  LIST IDC_LIST "" 0 0 300 150 SINGLESEL NOSORTHEADER
END

DIALOG IDD_SFP_INFORMATION_PAGE = 1018 300 150 "" CHILD NOHINT
  LIST IDC_LIST "" 0 0 300 150 SINGLESEL NOSORTHEADER
END

STRING IDS_ITEMS_LACP_STATUS = 10224 "Aggregator ID|Actor System Priority|Actor System ID|Actor Key|Actor Port Priority|Actor Port ID|Actor Operation State|Partner System Priority|Partner System ID|Partner Key|Partner Port Priority|Partner Port ID|Partner Operation State"
STRING IDS_ITEMS_SFP_INFORMATION = 10283 "Identifier|Connector|SONET Compliance Codes|Ethernet Compliance Codes|Fiber Channel Link Length|Fiber Channel Transmitter Technology|Fiber Channel Transmitter Media|Fiber Channel Speed|Encoding|Br, Nominal(100Mbps)|9um Length(km)|9um Length(100m)|50um Length(10m)|62.5um Length(10m)|Copper Length(1m)|Vendor Name|Vendor OUI|Vendor PN|Vendor SN|Laser Wave Length"
