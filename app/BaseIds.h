#pragma once
// Names of the resource ids the window bases use: strings, templates,
// controls and commands of res/*.rsc. Dialog code names these, never the
// numbers.

namespace ovram::ids {

// Strings.
inline constexpr int IDS_ALL_USERS = 10007;          // " <ALL>"
inline constexpr int IDS_FAIL_OPEN_FILE = 10012;     // "Fail to open file"
inline constexpr int IDS_CONFIRM_DELETE = 10026;     // "Are you sure to delete the data?"
inline constexpr int IDS_EXPORT_DONE = 10042;        // "Complete exporting file"
inline constexpr int IDS_COMM_WAIT_SERVER = 10084;   // the wait dialog's text in server mode
inline constexpr int IDS_EXPORT_INFO_COLUMNS = 10165; // "#<Item|#<Data|@Hidden"
inline constexpr int IDS_COMM_WAIT_NE = 10226;       // the wait dialog's text in direct-control mode
inline constexpr int IDS_INTERNAL_ERROR = 20000;     // "Internal error"
inline constexpr int IDS_DATA_BLANK = 20005;         // "Data is blank"
inline constexpr int IDS_SELECT_ONE_ITEM = 20010;    // "Please select one item"
inline constexpr int IDS_NO_PRIVILEGE = 20029;       // "No privilege"
inline constexpr int IDS_UNKNOWN_LOCATION = 20030;   // "Unknown location"
inline constexpr int IDS_UNKNOWN_NE = 20032;         // "Unknown NE"
inline constexpr int IDS_UNKNOWN_USER = 20033;       // "Unknown user"
// The window layer's data-exchange messages.
inline constexpr int IDS_DX_INTEGER = 61712;         // "Please enter an integer."
inline constexpr int IDS_DX_NUMBER = 61713;          // "Please enter a number."
inline constexpr int IDS_DX_INTEGER_RANGE = 61714;   // "... between %1 and %2."
inline constexpr int IDS_DX_NUMBER_RANGE = 61715;
inline constexpr int IDS_DX_TEXT_LENGTH = 61716;     // "Please enter no more than %1 characters."

// Dialog templates.
inline constexpr int IDD_ABOUT_VIEW = 103;
inline constexpr int IDD_EXPORT = 114;
inline constexpr int IDD_COMM_WAIT = 136;

// Controls shared by the list dialogs.
inline constexpr int IDC_MAIN_LIST = 1150;
inline constexpr int IDC_REFRESH = 1239;
inline constexpr int IDC_SHOW = 1223;
inline constexpr int IDC_MODIFY = 1097;
inline constexpr int IDC_ADD = 1198;
inline constexpr int IDC_DELETE = 1086;
inline constexpr int IDC_EXPORT = 1104;

// Export dialog.
inline constexpr int IDC_EXPORT_APPEND = 1041;
inline constexpr int IDC_EXPORT_HEADER = 1052;
inline constexpr int IDC_EXPORT_BROWSE = 1105;
inline constexpr int IDC_EXPORT_FILE = 1192;

// Communication wait dialog.
inline constexpr int IDC_WAIT_FIRST_LINE = 1087;
inline constexpr int IDC_WAIT_MESSAGE = 1201;
inline constexpr int IDC_WAIT_PROGRESS = 1216;
inline constexpr int IDC_WAIT_TIME = 1243;
inline constexpr int IDC_WAIT_STOP = 1262;

// About view.
inline constexpr int IDC_ABOUT_VIEW_TEXT = 1279;

// Commands of the list context menus.
inline constexpr int ID_LIST_CLOSE = 33023;
inline constexpr int ID_LIST_EXPORT = 33024;

// Pictures of the list image list the bases draw, by their place in it.
inline constexpr int IDP_LIST_SORT_UP = 931;
inline constexpr int IDP_LIST_SORT_DOWN = 932;
inline constexpr int IDP_LIST_CHECKED = 937;
inline constexpr int IDP_LIST_UNCHECKED = 938;
inline constexpr int IDP_LIST_SORT_MARK = 939;

} // namespace ovram::ids
