# FTP transfers of one NE: configuration backup and restore, firmware upgrade
# and backup. The texts and controls below are shared with the other firmware
# dialogs (the upgrade of many NEs, the image information, the SHDSL upload).

IDC_RESTORE = 1241
IDC_FIRMWARE_TYPE = 1292
IDC_UPGRADE = 1294

STRING IDS_DONE_BACKUP = 10013 "Backup data successfully."
STRING IDS_ASK_FIRMWARE_UPGRADE = 10063 "Are you sure to upgrade NE firmware?"
STRING IDS_ASK_FLASH_BEFORE_BACKUP = 10238 "Would you like to let NE write flash before backup?"
STRING IDS_FAIL_FIRMWARE_UPGRADE = 10239 "Failed to upgrade NE firmware."
STRING IDS_ASK_OVERWRITE_FILE = 10240 "File is existed. Are you sure to overwrite it?"
STRING IDS_FIRMWARE_KIND_NETWORK = 10241 "Network board firmware"
STRING IDS_FIRMWARE_KIND_ADSL = 10242 "ADSL line board firmware"
STRING IDS_FIRMWARE_KIND_ADSL_BOOT = 10243 "ADSL line board boot code"
STRING IDS_ERR_LOCAL_FILE_FORMAT = 20051 "Local file is corrupted or format error"
STRING IDS_ERR_LOCAL_FILE_TYPE = 20052 "Local file is type-mismatched"
STRING IDS_ERR_FTP_SESSION = 20053 "Fail to open an FTP session"
STRING IDS_ERR_FTP_REMOTE_DRIVE = 20054 "Fail to change remote drive"
STRING IDS_ERR_FTP_REMOTE_FIRMWARE = 20055 "Fail to open remote firmware file"
STRING IDS_ERR_REMOTE_FIRMWARE_CORRUPT = 20056 "WARNING:  remote firmware is corrupted !!!"
STRING IDS_ERR_FTP_REMOTE_CONFIG = 20057 "Fail to open remote configuration file"
STRING IDS_ERR_REMOTE_CONFIG_CORRUPT = 20058 "WARNING:  remote configuration file is corrupted !!!"
STRING IDS_ERR_OPEN_LOCAL_FILE = 20059 "Fail to open local file"
STRING IDS_ERR_TRANSFER_TOO_LARGE = 21630 "The file is larger than a transfer of its kind may be"
STRING IDS_ERR_TRANSFER_CANCELLED = 21631 "The transfer was cancelled"
STRING IDS_ERR_TARGET_NOT_FILE = 21632 "The target is not a regular file"
STRING IDS_UNIT_BYTES = 4700 "Bytes"
STRING IDS_UNIT_PERCENT = 4701 "%"

# Configuration backup and restore of one NE over FTP. The edits reuse the
# login's user and password ids and the export's file and browse ids; the
# progress row reuses the wait box's bar and number, and the unit label the
# shared information text.
DIALOG IDD_NE_CONFIG_BACKUP_RESTORE = 958 262 104 "NE Configuration Backup & Restore"
  STATIC IDC_STATIC "FTP User Name" 7 9 60 8
  EDIT IDC_LOGIN_USER "" 70 7 100 12 LIMIT=16
  STATIC IDC_STATIC "FTP Password" 7 25 60 8
  EDIT IDC_LOGIN_PASSWORD "" 70 23 100 12 PASSWORD LIMIT=16
  STATIC IDC_STATIC "File Name" 7 41 60 8
  EDIT IDC_EXPORT_FILE "" 70 39 130 12 LIMIT=255
  BUTTON IDC_BROWSE "&Browse" 205 38 50 14
  PROGRESS IDC_WAIT_PROGRESS "" 7 59 186 10
  STATIC IDC_WAIT_TIME "" 196 60 34 8 RIGHT
  STATIC IDC_INFO_TEXT "%" 233 60 24 8
  STATIC IDC_STATIC "" 7 76 248 1 SUNKEN
  BUTTON IDC_ADD "&Backup" 95 83 50 14
  BUTTON IDC_RESTORE "&Restore" 150 83 50 14
  BUTTON IDCANCEL "Close [&X]" 205 83 50 14
END

# Firmware upgrade and backup of one NE. Detail, the partition combo and the
# two partition texts, and Change reuse ids named by other dialogs.
DIALOG IDD_NE_FIRMWARE_UPGRADE_BACKUP = 962 262 170 "NE Firmware Upgrade & Backup"
  STATIC IDC_STATIC "FTP User Name" 7 9 90 8
  EDIT IDC_LOGIN_USER "" 100 7 100 12 LIMIT=16
  STATIC IDC_STATIC "FTP Password" 7 25 90 8
  EDIT IDC_LOGIN_PASSWORD "" 100 23 100 12 PASSWORD LIMIT=16
  STATIC IDC_STATIC "File Name" 7 41 90 8
  EDIT IDC_EXPORT_FILE "" 100 39 100 12 LIMIT=255
  BUTTON IDC_BROWSE "&Browse" 205 38 50 14
  STATIC IDC_STATIC "Firmware Type" 7 57 90 8
  COMBO IDC_FIRMWARE_TYPE "" 100 55 100 60
  BUTTON IDC_BOOT_DETAIL = 1087 "&Detail" 205 54 50 14
  STATIC IDC_STATIC "Backup / Restore Partition" 7 73 90 8
  COMBO IDC_BOOT_PARTITION = 1193 "" 100 71 100 60
  STATIC IDC_STATIC "Current Boot Partition" 7 89 90 8
  STATIC IDC_CURRENT_BOOT = 1194 "" 100 89 100 8
  STATIC IDC_STATIC "Next Time Boot Partition" 7 103 90 8
  STATIC IDC_NEXT_BOOT = 1195 "" 100 103 100 8
  BUTTON IDC_BOOT_CHANGE = 1097 "&Change" 205 100 50 14
  PROGRESS IDC_WAIT_PROGRESS "" 7 122 186 10
  STATIC IDC_WAIT_TIME "" 196 123 34 8 RIGHT
  STATIC IDC_INFO_TEXT "%" 233 123 24 8
  STATIC IDC_STATIC "" 7 139 248 1 SUNKEN
  BUTTON IDC_BOOT_BACKUP = 1198 "&Backup" 95 146 50 14
  BUTTON IDC_UPGRADE "&Upgrade" 150 146 50 14
  BUTTON IDCANCEL "Close [&X]" 205 146 50 14
END
