// Menus popped up by position: each position the dialogs use holds its
// commands in both modes' list menus (the direct-control one differs only
// by the server's Acknowledge), and the sample equipment's menu classes
// name their submenus in every equipment menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DataStore.h"
#include "kit/ListCommands.h"
#include "platform/Menu.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/MulticastChannels.h"
#include "res/ids/ShellMenuIds.h"
#include "res/ids/XdslVcVlanList.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

// Flattens one menu into its command ids, in menu order. Only the menu's own items are read, with
// no descent into submenus, and items whose command is 0 are dropped, so the expected lists below
// name nothing but real commands.
std::vector<int> Commands(const ui::Menu& menu)
{
    std::vector<int> ids;
    for (int i = 0; i < menu.GetItemCount(); ++i)
        if (const int id = menu.GetItemCommand(i); id != 0)
            ids.push_back(id);
    return ids;
}

// The table is written once, for the server's menu, and the direct-control expectation is derived
// from it row by row. The vectors are compared in order, so a command that has moved within its
// submenu fails just like a missing one.
TEST(ListMenus, EachPositionHoldsItsCommandsInBothModes)
{
    // Each position is used as the submenu index in both menus. Inserting a submenu ahead of
    // others shifts every later one, so the constants and both menus have to change together.
    const struct {
        int position;
        std::vector<int> commands; // in the server's menu
    } cases[] = {
        {list_menu::kGeneric, {ID_EXPORT, ID_CLOSE}},
        {list_menu::kRefresh, {ID_REFRESH, ID_EXPORT, ID_CLOSE}},
        {list_menu::kEdit, {ID_MODIFY, ID_EXPORT, ID_CLOSE}},
        {list_menu::kAddDelete, {ID_ADD, ID_DELETE, ID_EXPORT, ID_CLOSE}},
        {list_menu::kGenericAll, {ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE, ID_REFRESH, ID_EXPORT, ID_CLOSE}},
        {list_menu::kNeList,
         {ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE, ID_NE_CONFIG_BACKUP, ID_SAVE_CONFIGURATION, ID_EXPORT, ID_CLOSE}},
        {list_menu::kShowAddDelete, {ID_SHOW, ID_ADD, ID_DELETE, ID_EXPORT, ID_CLOSE}},
        {list_menu::kNeBackup, {ID_ADD, ID_DELETE, ID_RESTORE_BACKUP, ID_EXPORT, ID_CLOSE}},
        {list_menu::kTrapLog, {ID_DETAIL, ID_FILTER, ID_RESET_LOG, ID_STOP_TRANSACTION, ID_CONTINUE, ID_EXPORT}},
        {list_menu::kActiveAlarm, {ID_DETAIL, ID_ACKNOWLEDGE, ID_REFRESH, ID_EXPORT, ID_CLOSE}},
        {list_menu::kGraph, {ID_GRAPH, ID_EXPORT, ID_CLOSE}},
        {list_menu::kFastProvision, {ID_ADD, ID_EXPORT, ID_CLOSE}},
        {list_menu::kAlarmEvent, {ID_DETAIL, ID_ACKNOWLEDGE, ID_REFRESH, ID_EXPORT, ID_CLOSE}},
        {list_menu::kTrapSummary, {ID_DETAIL, ID_EXPORT}},
        {list_menu::kFirmwareUpgrade, {ID_BROWSE, ID_SHOW_NE, ID_EXPORT, ID_CLOSE}},
        {list_menu::kProfileDownload, {ID_SHOW_NE, ID_SELECT_ALL, ID_DESELECT_ALL, ID_EXPORT, ID_CLOSE}},
        {list_menu::kAddDeleteEdit, {ID_MODIFY, ID_ADD, ID_DELETE, ID_EXPORT, ID_CLOSE}},
        {list_menu::kDeleteRefresh, {ID_DELETE, ID_REFRESH, ID_EXPORT, ID_CLOSE}},
        {list_menu::kTrunkPortList, {ID_MODIFY, ID_TRUNK_PORT_PM_OF_ROW, ID_EXPORT, ID_CLOSE}},
        {list_menu::kDelete, {ID_DELETE, ID_EXPORT, ID_CLOSE}},
        {list_menu::kVcVlanList,
         {ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE, ID_MULTI_DELETE, ID_CHECK_ALL, ID_UNCHECK_ALL, ID_VC_OAM_TEST,
          ID_PVC_PROFILE_LIST, ID_NEXT_HOP_LIST, ID_PVC_ACCESS_CONTROL, ID_EXPORT, ID_CLOSE}},
        {list_menu::kMulticastChannelList,
         {ID_SHOW, ID_MODIFY, ID_ADD, ID_DELETE, ID_MULTI_DELETE, ID_CHECK_ALL, ID_UNCHECK_ALL,
          ID_VC_OAM_TEST, ID_MC_PROFILE, ID_EXPORT, ID_CLOSE}},
        {list_menu::kShdslPortList,
         {ID_MODIFY, ID_XDSL_VC_VLAN, ID_XDSL_RATE_STATUS, ID_SHDSL_PORT_PROFILE, ID_ADSL_PROFILE_TEMPLATE, ID_RESET,
          ID_XDSL_CURRENT_PM, ID_XDSL_HISTORY_PM, ID_XDSL_LONG_TERM_PM, ID_XDSL_SUBSCRIBER, ID_EXPORT, ID_CLOSE}},
    };
    const ui::Menu server = ui::Menu::Load(IDR_LIST_CONTEXT_SERVER);
    const ui::Menu direct = ui::Menu::Load(IDR_LIST_CONTEXT_DIRECT);
    // Two empty menus would pass the count comparison below as 0 == 0, so the test stops here if
    // either has nothing in it.
    ASSERT_FALSE(server.IsEmpty());
    ASSERT_FALSE(direct.IsEmpty());
    // Catches a submenu added to the end of one menu only, which the rows below would not notice
    // if none of them names its position.
    EXPECT_EQ(server.GetItemCount(), direct.GetItemCount());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(Commands(server.GetSubMenu(c.position)), c.commands);
        std::vector<int> withoutServerItems = c.commands;
        // For example, kActiveAlarm expects five commands from the server and four here: detail,
        // refresh, export and close. Rows without Acknowledge must be identical in both menus.
        std::erase(withoutServerItems, ID_ACKNOWLEDGE);
        EXPECT_EQ(Commands(direct.GetSubMenu(c.position)), withoutServerItems);
    }
}

// Follows the path from a vendor type to its entity model, then uses the model's menuClass as an
// item index into each equipment menu and compares the text found there.
TEST(ListMenus, TheSampleSHDSLCardAndPortFindTheirEquipmentMenus)
{
    CDataStore sample;
    const std::string conf = test::SourcePath("data/EntConf/");
    sample.LoadEntityModels(conf + "EntInfo.dat", conf + "EntAlm.dat", conf + "EntSkin.dat");
    const struct {
        std::uint32_t vendorType;
        const char* popup;
    } cases[] = {{1624, "SHDSLModule"}, {67, "SHDSLPort"}};
    for (const auto& c : cases) {
        const CEntityModel* model = sample.FindEntityModel(c.vendorType);
        // Ends the whole test rather than this row, because the model is dereferenced just below.
        ASSERT_NE(model, nullptr) << c.popup;
        // One menuClass indexes all four menus, so their submenus must keep the same order: the
        // index found for 1624 has to read "SHDSLModule" in each. Reordering a single menu fails
        // here, and the message gives that menu's id.
        for (int menuId : {IDR_CONTEXT_NE, IDR_MODEL_CONTEXT_NO_NE, IDR_CONTEXT_NE_PLANNED, IDR_MODEL_CONTEXT_DIRECT})
            EXPECT_EQ(ui::Menu::Load(menuId).GetItemText(static_cast<int>(model->menuClass)), c.popup)
                << "menu " << menuId;
    }
}

} // namespace
} // namespace ovram
