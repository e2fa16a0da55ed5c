#pragma once
// Numbers the program's windows exchange: dialog results, command and
// notification codes, message-box type bits and the thread-message numbers.
// They keep the classic values, because the program stores and compares them
// (results returned to callers, codes named by the dialogs, format words in
// resource and skin files).

#include <cstdint>

namespace ovram::ui {

// Dialog results and standard button ids.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
// The id of template controls no code addresses (labels, frames).
constexpr int IDC_STATIC = -1;

// Message-box type bits.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

// Command notification codes (second half of a command).
constexpr int BN_CLICKED = 0;
constexpr int BN_DOUBLECLICKED = 5;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_DBLCLK = 2;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_KILLFOCUS = 4;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;
constexpr int EN_SETFOCUS = 0x100;
constexpr int EN_KILLFOCUS = 0x200;
constexpr int EN_CHANGE = 0x300;
constexpr int EN_MAXTEXT = 0x501;
constexpr int STN_CLICKED = 0;
// Commands from menus and accelerators carry 0 and 1.
constexpr int CMD_MENU = 0;
constexpr int CMD_ACCELERATOR = 1;

// Notification codes of the common controls.
constexpr int NM_CLICK = -2;
constexpr int NM_DBLCLK = -3;
constexpr int NM_RETURN = -4;
constexpr int NM_RCLICK = -5;
constexpr int NM_RDBLCLK = -6;
constexpr int NM_SETFOCUS = -7;
constexpr int NM_KILLFOCUS = -8;
constexpr int NM_CUSTOMDRAW = -12;
constexpr int LVN_ITEMCHANGING = -100;
constexpr int LVN_ITEMCHANGED = -101;
constexpr int LVN_COLUMNCLICK = -108;
constexpr int LVN_KEYDOWN = -155;
constexpr int HDN_ITEMCHANGING = -300;
constexpr int HDN_ITEMCHANGED = -301;
constexpr int HDN_ITEMCLICK = -302;
constexpr int TVN_SELCHANGED = -402;
constexpr int TVN_ITEMEXPANDED = -406;
constexpr int TVN_KEYDOWN = -412;
constexpr int TVN_GETINFOTIP = -413;
constexpr int TCN_SELCHANGE = -551;
constexpr int TCN_SELCHANGING = -552;
constexpr int UDN_DELTAPOS = -722;
constexpr int DTN_USERSTRING = -745; // NotifyInfo::text: what the person typed
constexpr int DTN_DROPDOWN = -754;
constexpr int DTN_WMKEYDOWN = -757;
constexpr int DTN_DATETIMECHANGE = -759;
constexpr int TRBN_THUMBPOSCHANGING = -1502;

// List item state bits (and the check box kept in the state-image bits).
constexpr unsigned LVIS_FOCUSED = 0x0001;
constexpr unsigned LVIS_SELECTED = 0x0002;
constexpr unsigned LVIS_STATEIMAGEMASK = 0xF000;
constexpr unsigned LVIS_UNCHECKED = 0x1000;
constexpr unsigned LVIS_CHECKED = 0x2000;
constexpr unsigned LVIF_STATE = 0x0008;
// GetNextItem flags.
constexpr unsigned LVNI_ALL = 0x0;
constexpr unsigned LVNI_FOCUSED = 0x1;
constexpr unsigned LVNI_SELECTED = 0x2;

// Custom drawing of list cells and tree items.
constexpr std::uint32_t CDDS_PREPAINT = 0x00001;
constexpr std::uint32_t CDDS_ITEM = 0x10000;
constexpr std::uint32_t CDDS_SUBITEM = 0x20000;
constexpr std::uint32_t CDDS_ITEMPREPAINT = CDDS_ITEM | CDDS_PREPAINT;
constexpr std::uint32_t CDDS_SUBITEMPREPAINT = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
constexpr int CDRF_DODEFAULT = 0x00;
constexpr int CDRF_SKIPDEFAULT = 0x04;
constexpr int CDRF_NOTIFYSUBITEMDRAW = 0x20;
// Cell state bits handed to custom drawing.
constexpr unsigned CDIS_SELECTED = 0x01;
constexpr unsigned CDIS_CHECKED = 0x08;
constexpr unsigned CDIS_FOCUS = 0x10;
constexpr unsigned CDIS_HOT = 0x40;

// Virtual key codes of key notifications (letters and digits are their
// upper-case characters).
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70; // VK_F1 + n - 1 for Fn

// Window and thread messages.
constexpr std::uint32_t WM_NULL = 0x0000;
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_QUIT = 0x0012;
// A command id posted as a message (wParam), for a window's OnMessage.
constexpr std::uint32_t WM_COMMAND = 0x0111;
// A timer id posted as a message (wParam), for a window's OnMessage.
constexpr std::uint32_t WM_TIMER = 0x0113;
constexpr std::uint32_t WM_USER = 0x0400;

} // namespace ovram::ui
