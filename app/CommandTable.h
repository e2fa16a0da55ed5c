#pragma once
// The main window's commands that open a dialog, as data: one row per
// command number says where the command is offered, what its handler takes
// from the frame's selection and which dialog class it opens in each mode.
// One dispatcher walks the rows.
//
// The dialog classes live in the folders above this one, so the rows name
// them and each folder registers its classes by that name at start-up:
//
//   RegisterCommandDialog<CMacAgingDlg>("CMacAgingDlg");                 // ne/
//   RegisterCommandDialog<CProfileListDlg>("CProfileListDlg",           // xdsl/
//       [](CProfileListDlg& d, const CommandContext& c) { d.SetFamily(c.family); ... });
//
// A row whose class is not registered leaves its command greyed. The
// commands that act by themselves (requests, view switches, help) are not
// rows: their folders register them with CMainFrame::RegisterCommand, and a
// number is bound either to a row or to such a handler, never to both.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "core/EntityAddress.h"

namespace ovram {

class CKDialog;
class CMainFrame;

// What a handler takes from the frame's selection before the dialog runs
// (combinable).
enum CommandPrep : std::uint32_t {
    kPrepNothing = 0,
    // NE = current NE; entity = the current entity, or the NE itself when
    // no entity is selected.
    kPrepE = 1u << 0,
    // NE = current NE; entity = the NE itself.
    kPrepN = 1u << 1,
    // NE = current NE; entity = the current entity unchanged (index 0 when
    // none is selected).
    kPrepEntityAsIs = 1u << 2,
    // Location = the current location, or the user's scope when none.
    kPrepL = 1u << 3,
    // User name = the current user.
    kPrepU = 1u << 4,
    // Access mode modify or add (show otherwise).
    kPrepModify = 1u << 5,
    kPrepAdd = 1u << 6,
    // Port dispatch: with a port selected (4 levels) the row's dialog opens
    // with E; with anything else the port selection opens with E in the
    // row's mode and opens the port dialog itself.
    kPrepPort = 1u << 7,
    // The NE's IGMP mode is asked first: snooping or proxy opens the dialog
    // with E; off says so and opens nothing; a failed read opens nothing.
    kPrepIgmpCheck = 1u << 8,
    // N, but only for an NE whose alarms can be asked for: managed, in
    // service and of the model it was planned as; else no NE at all.
    kPrepHealthyNe = 1u << 9,
    // Location = the current location as it is (0 when none), no parent.
    kPrepLocationAsIs = 1u << 10,
    // A new location under the current one; with none current, the
    // location and its parent are the user's scope.
    kPrepParentLocation = 1u << 11,
    // The command does nothing unless the current entity is a port (4
    // levels); with one, the dialog opens with E. Its dialog works on one
    // port and would only say "Internal error" of anything else.
    kPrepPortOnly = 1u << 12,
};

// The class a port dispatch opens for anything but a port.
inline constexpr const char* kPortSelectionDialog = "CXdslPortSelectionDlg";

namespace cmd {
// The port selection's modes: which port function it opens.
inline constexpr int kPortCurrentPm = 1;
inline constexpr int kPortHistoryPm = 2;
inline constexpr int kPortRateStatus = 3;
inline constexpr int kPortBitsAllocation = 4;
inline constexpr int kPortLoopMonitoring = 5;
inline constexpr int kPortLoopDiagnosis = 6;
inline constexpr int kPortSingleEndedLoopTest = 7;
// The alarm criteria's kinds.
inline constexpr int kCriteriaHistory = 0;
inline constexpr int kCriteriaActive = 1;
// Where a profile or definition list reads: the NE, or the server's
// template store.
inline constexpr int kFromNe = 0;
inline constexpr int kFromTemplates = 1;
// The profile families of the profile list.
inline constexpr int kFamilyAdsl = 0;
inline constexpr int kFamilyShdsl = 1;
inline constexpr int kFamilyVlan = 2;
} // namespace cmd

struct CommandRow {
    int command;
    std::uint32_t prep;
    // The class opened in server mode, and in direct control unless
    // `directDialog` names another.
    const char* dialog;
    const char* directDialog = nullptr;
    // Handed to the class: the port-selection mode of a port dispatch, the
    // criteria kind, the template flag.
    int mode = 0;
    // The profile family of the profile list.
    int family = 0;
};

// Every row, in command-number order.
std::span<const CommandRow> CommandTable();
// The row of a command; null when the command opens no dialog.
const CommandRow* FindCommandRow(int command);

// What a handler hands the dialog it constructs.
struct CommandContext {
    int command = 0;
    // The class constructed.
    std::string dialog;
    int locationId = 0;
    int parentLocationId = 0;
    int neId = 0;
    // Null-index entity when the rule gives none (the dialog then takes the
    // NE itself).
    CEntityRef entity{EntityIndex{0}};
    std::string userName;
    std::uint8_t accessMode = 1;
    int mode = 0;
    int family = 0;
};

// Constructs a dialog of one class and sets what only that class takes
// (mode, family, parent, …) from the context; the dispatcher sets the
// location, NE and entity, user and access mode.
using CommandDialogFactory = std::function<std::unique_ptr<CKDialog>(const CommandContext&)>;
void RegisterCommandDialog(const std::string& className, CommandDialogFactory factory);
bool IsCommandDialogRegistered(const std::string& className);

template <class Dialog>
void RegisterCommandDialog(const std::string& className,
                           std::function<void(Dialog&, const CommandContext&)> configure = {})
{
    RegisterCommandDialog(className, [configure](const CommandContext& context) -> std::unique_ptr<CKDialog> {
        auto dialog = std::make_unique<Dialog>();
        if (configure)
            configure(*dialog, context);
        return dialog;
    });
}

// The test seam: while set, a command's dialog is constructed and prepared
// but handed to the seam instead of running modally.
using CommandDialogSeam = std::function<void(CKDialog& dialog, const CommandContext& context)>;
void SetCommandDialogSeam(CommandDialogSeam seam);

// The string id saying why the application's present mode cannot serve a
// command, known before anything is sent (the command stays greyed, the
// text is its tip); 0 when nothing stands in its way.
int CommandUnservedWhy(int command);

// Runs a row with the frame's selection and the application's mode.
void RunCommandRow(CMainFrame& frame, const CommandRow& row);
// The dialog the row would run with the frame's selection in the
// application's mode, constructed and prepared but not run, whether or not
// the mode serves the command (its contract can be asked so); null when the
// class is not registered or its factory gave none.
std::unique_ptr<CKDialog> ConstructCommandDialog(CMainFrame& frame, const CommandRow& row);
// Whether the row's class in the application's present mode is registered.
bool IsCommandRowServed(const CommandRow& row);

} // namespace ovram
