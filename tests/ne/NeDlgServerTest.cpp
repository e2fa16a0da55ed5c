// The NE dialog against the server simulator: an NE added through the
// dialog reaches the data store through the server's answer and a second
// logged-on client through the server's announcement; a modify and a
// delete travel the same way.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "comm/DataStoreBridge.h"
#include "core/wire/layouts/LocationRecords.h"
#include "platform/Resources.h"
#include "res/ids/NeDialogs.h"
#include "res/ids/Strings.h"
#include "tests/comm/SimHarness.h"
#include "tests/ne/NeDlgFixture.h"
#include "tests/support/TestWriteRoad.h"

namespace ovram {
namespace {

using test::ModalRouter;

class NeDialogServer : public test::SimHarness {
protected:
    void SetUp() override
    {
        test::SimHarness::SetUp();
        drv.SetNotificationSink(&bridge);
        // The codecs look NEs up in the client's own store, as in the program.
        drv.SetDirectory(&bridge);
        host.driver = &drv;
        ASSERT_EQ(host.data.LoadMaps(test::SourcePath("data/Map/Map.dat"), false), 0);
        ASSERT_EQ(LogOn(), 0);
        ASSERT_EQ(LogOnOther(), 0);
    }
    void TearDown() override
    {
        (void)other.EmsShutdown();
        test::SimHarness::TearDown();
    }

    // A second client, logged on as the manager, whose notifications are kept.
    int LogOnOther()
    {
        return test::LogOnAnotherClient(other, static_cast<std::uint16_t>(server->Port()), dir, otherSink, "manager",
                                        "manager1");
    }
    // The NE records of one table the second client was told about.
    std::vector<NeWireRecord> OtherHeard(std::uint16_t table)
    {
        std::vector<NeWireRecord> out;
        for (const test::SeenMsg& m : otherSink.Seen()) {
            if (m.tableCode != table || m.recordSize < sizeof(NeWireRecord))
                continue;
            for (std::uint32_t i = 0; i < m.recordCount; ++i) {
                NeWireRecord r;
                std::memcpy(&r, m.records.data() + std::size_t(i) * m.recordSize, sizeof r);
                out.push_back(r);
            }
        }
        return out;
    }
    template <class Pred>
    bool WaitUntil(Pred pred)
    {
        const auto end = std::chrono::steady_clock::now() + test::kFunctionWait;
        while (std::chrono::steady_clock::now() < end) {
            if (pred())
                return true;
            test::Pump(20);
        }
        return pred();
    }

    // An NE added through the dialog, as a person adds one: its id.
    std::uint32_t AddThroughTheDialog(test::ModalRouter& router, const char* name, std::uint32_t address)
    {
        router.On(IDD_NE, [&](ui::Dialog& d) {
            test::Pump();
            ui::test::Type(d, IDC_NE_NAME, name);
            d.Item<ui::IpAddressControl>(IDC_NE_ADDRESS)->SetAddress(address);
            ui::test::Click(d, ui::IDOK);
            if (!d.IsEnded()) {
                ADD_FAILURE() << static_cast<CKDialog&>(d).GetHintText() << testing::PrintToString(ui.Shown());
                d.EndDialog(ui::IDCANCEL);
            }
        });
        std::uint32_t id = 0, location = 0;
        EXPECT_EQ(OpenNeDialog(kAccessAdd, 0, 1, &id, &location), ui::IDOK);
        EXPECT_EQ(location, 1u);
        return id;
    }

    test::BaseHostFixture host;
    comm::CDataStoreBridge bridge{host.data};
    comm::CEmsNetDrv other;
    test::RecordingSink otherSink;
};

TEST_F(NeDialogServer, AddModifyAndDeleteReachTheStoreAndTheOtherClient)
{
    // Add.
    ModalRouter router;
    const std::uint32_t id = AddThroughTheDialog(router, "NE-added", 0x7F000063); // 127.0.0.99
    ASSERT_NE(id, 0u);
    CNeRecord* added = host.data.FindNe(id);
    ASSERT_NE(added, nullptr) << "the server's answer reached the store";
    EXPECT_STREQ(added->name, "NE-added");
    EXPECT_EQ(added->locationId, 1);
    EXPECT_TRUE(WaitUntil([&] {
        for (const NeWireRecord& r : OtherHeard(kTableNeCreate))
            if (r.neId == id && std::strcmp(r.name, "NE-added") == 0)
                return true;
        return false;
    })) << "the other client is told of the new NE";
    EXPECT_TRUE(ui.Shown().empty());

    // Modify: a new name. The NE's model is the one the server's record
    // named, so the record goes out whole.
    router.On(IDD_NE, [&](ui::Dialog& d) {
        test::Pump();
        ui::test::Type(d, IDC_NE_NAME, "NE-renamed");
        router.On(IDD_MESSAGE_BOX, [](ui::Dialog& m) { m.EndDialog(ui::IDYES); });
        ui::test::Click(d, ui::IDOK);
        if (!d.IsEnded()) {
            ADD_FAILURE() << static_cast<CKDialog&>(d).GetHintText() << testing::PrintToString(ui.Shown());
            d.EndDialog(ui::IDCANCEL);
        }
    });
    ASSERT_EQ(OpenNeDialog(kAccessModify, id, 0), ui::IDOK);
    EXPECT_EQ(host.data.FindNe(id)->root.GetDetectedType(), 2u) << "the model went back unchanged";
    EXPECT_STREQ(host.data.FindNe(id)->name, "NE-renamed");
    EXPECT_TRUE(ui.Shown().empty()) << (ui.Shown().empty() ? "" : ui.Shown().front());
    EXPECT_TRUE(WaitUntil([&] {
        for (const NeWireRecord& r : OtherHeard(kTableNes))
            if (r.neId == id && std::strcmp(r.name, "NE-renamed") == 0)
                return true;
        return false;
    }));

    // Delete (the NE list's request).
    NeWireRecord key{};
    key.neId = id;
    std::strcpy(key.name, "NE-renamed");
    std::vector<NeWireRecord> replies;
    ASSERT_EQ(comm::Delete(test::Pass(), drv, kTableNeDelete, key, replies, {.neId = id}), 0);
    EXPECT_EQ(host.data.FindNe(id), nullptr);
    EXPECT_TRUE(WaitUntil([&] {
        for (const NeWireRecord& r : OtherHeard(kTableNeDelete))
            if (r.neId == id)
                return true;
        return false;
    }));
}

TEST_F(NeDialogServer, AnNeDeletedByAnotherClientWhileTheModifyQuestionIsOpenIsReportedGone)
{
    ModalRouter router;
    const std::uint32_t id = AddThroughTheDialog(router, "NE-doomed", 0x7F000064); // 127.0.0.100
    ASSERT_NE(id, 0u);

    std::string hint;
    router.On(IDD_NE, [&](ui::Dialog& d) {
        test::Pump();
        ui::test::Type(d, IDC_NE_NAME, "NE-renamed-late");
        router.On(IDD_MESSAGE_BOX, [&](ui::Dialog& m) {
            // While the question is open the other client deletes the NE,
            // and the server tells this client so.
            NeWireRecord key{};
            key.neId = id;
            std::strcpy(key.name, "NE-doomed");
            std::vector<NeWireRecord> replies;
            EXPECT_EQ(comm::Delete(test::Pass(), other, kTableNeDelete, key, replies, {.neId = id}), 0);
            EXPECT_TRUE(WaitUntil([&] { return host.data.FindNe(id) == nullptr; }));
            m.EndDialog(ui::IDYES);
        });
        ui::test::Click(d, ui::IDOK);
        hint = static_cast<CKDialog&>(d).GetHintText();
        d.EndDialog(ui::IDCANCEL);
    });
    EXPECT_EQ(OpenNeDialog(kAccessModify, id, 0), ui::IDCANCEL);
    EXPECT_EQ(hint, ui::LoadString(IDS_ERR_UNKNOWN_NE));
    EXPECT_TRUE(ui.Shown().empty()) << "no failure box: " << testing::PrintToString(ui.Shown());
}

} // namespace
} // namespace ovram
