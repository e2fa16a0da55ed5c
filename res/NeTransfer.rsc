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
STRING IDS_UNIT_BYTES = 4700 "Bytes"
STRING IDS_UNIT_PERCENT = 4701 "%"
