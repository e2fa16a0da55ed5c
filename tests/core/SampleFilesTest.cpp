// The sample definition files in data/ describe the equipment the server
// simulator and the simulated NE share: they must load completely and build
// the equipment trees described in data/EntConf/README.txt.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/DataStore.h"
#include "core/EntityModel.h"
#include "core/EntitySkin.h"
#include "core/PathUtil.h"
#include "tests/support/TestSupport.h"

namespace ovram {
namespace {

// gtest builds a new fixture for each test, so each starts with its own store, freshly loaded from
// the sample definitions, and equipment plugged in by one test is not seen by the next.
class SampleFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The directory comes first: the loads below use the default definition paths, which
        // resolve inside data/.
        SetWorkingDirectory(test::SourcePath("data"));
        const DefinitionPaths p;
        ASSERT_EQ(store.LoadMaps(p.mapFile, false), 0);
        store.LoadEntityModels(NativePath(p.modelFile), NativePath(p.alarmFile), NativePath(p.skinFile));
    }
    void TearDown() override
    {
        // Both calls undo state kept outside the store, which would otherwise carry over into
        // later tests of the same process.
        SetWorkingDirectory("");
        ResetEntityLevelMax();
    }
    // The id is also the last byte of the address 192.0.2.id, so ids above 255 would wrap. Callers
    // get the record the store finds by id, not the local one, which ends with this function; null
    // means the store did not take it.
    CNeRecord* AddNe(uint32_t id, uint32_t model)
    {
        const uint8_t ip[4] = {192, 0, 2, static_cast<uint8_t>(id)};
        CNeRecord ne(id, 0, ip, 161, ("ne" + std::to_string(id)).c_str(), "public", model, model, nullptr);
        return store.AddNe(&ne) == 0 ? store.FindNe(id) : nullptr;
    }
    CDataStore store;
};

TEST_F(SampleFilesTest, EveryNamedModelLoadsAndEveryReferenceResolves)
{
    EXPECT_EQ(store.Models().ModelCount(), 17);
    EXPECT_EQ(store.GetMaxEntityLevel(3), 22);
    EXPECT_EQ(store.GetMaxEntityLevel(5), 2);
    std::set<std::string> names;
    for (size_t i = 0; i < store.Models().ModelCount(); ++i) {
        const CEntityModel* m = store.Models().ModelAt(i);
        names.insert(m->name);
        SCOPED_TRACE(m->name);
        EXPECT_GE(m->level, 1);
        EXPECT_LE(m->level, 4);
        EXPECT_EQ(m->alarmDefs[0].defined, 1);
        for (uint8_t pos = 0; pos < m->ChildCount(); ++pos) {
            const uint32_t fixed = m->GetChildFixed(pos);
            if (fixed == kTypeAbsent || fixed == kTypeEmpty)
                continue;
            // A fixed child must exist, sit exactly one level below its parent and have a class
            // the parent accepts there. Positions count from 0 in the code and from 1 in the
            // messages.
            const CEntityModel* child = store.FindEntityModel(fixed);
            ASSERT_NE(child, nullptr) << "position " << int(pos) + 1;
            EXPECT_EQ(child->level, m->level + 1);
            EXPECT_EQ(m->AcceptsProvClass(pos, child->provClass), 1) << "position " << int(pos) + 1;
        }
    }
    // Every statement of the alarm file is a complete one.
    std::ifstream alarms(NativePath(DefinitionPaths{}.alarmFile));
    std::string line;
    while (std::getline(alarms, line)) {
        // ALARMMISS starts with ALARM too, so it needs its own exclusion; rfind with position 0 is
        // a prefix test.
        if (line.rfind("ALARM", 0) != 0 || line.rfind("ALARMMISS", 0) == 0)
            continue;
        const std::string value = line.substr(line.find('=') + 1);
        CEntityAlarmDef d;
        EXPECT_EQ(ParseAlarmDef(value.c_str(), &d), 0) << line;
        EXPECT_NE(d.severity, 0) << line;
    }
    EXPECT_EQ(store.MapCount(), 2);
    EXPECT_STREQ(store.RootMap().name, "Eurasia");
}

TEST_F(SampleFilesTest, EveryModelGetsItsSkinsWithTheChildRectanglesItNeeds)
{
    for (size_t i = 0; i < store.Models().ModelCount(); ++i) {
        const CEntityModel* m = store.Models().ModelAt(i);
        SCOPED_TRACE(m->name);
        const auto& base = m->GetSkin(0);
        ASSERT_NE(base, nullptr);
        // Rectangle i of a skin is the place of child i, so a skin may have fewer rectangles than
        // the model has positions but not more.
        EXPECT_LE(base->GetRectCount(), m->ChildCount());
        for (int slot = 0; slot < kModelSkinCount; ++slot)
            EXPECT_NE(m->GetSkin(slot), nullptr) << slot;
    }
}

TEST_F(SampleFilesTest, CompactNeHasFourLineSlotsAControllerAndAFan)
{
    // Entity indexes here read as shelf * 10000 + slot * 100 + port: 10148 is shelf 1, slot 1,
    // port 48.
    CNeRecord* ne = AddNe(1, kNeModelSmall);
    ASSERT_NE(ne, nullptr);
    CEntityNode* shelf = FindEntityByIndex(ne, 10000);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->GetDetectedType(), 20u);
    EXPECT_EQ(shelf->UsedChildren(), 6);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 10600), 3001u);
    for (EntityIndex slot = 10100; slot <= 10500; slot += 100)
        EXPECT_EQ(GetEntityTypeByIndex(ne, slot), kTypeEmpty) << slot;

    // Setting a slot's type also builds the ports below it, and only as many as the card has:
    // after 1624 in slot 2, port 24 is found and port 25 is not.
    SetEntityType(ne, 10100, 1148, 1148);
    SetEntityType(ne, 10200, 1624, 1624);
    SetEntityType(ne, 10500, 2102, 2102);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 10148), 64u);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 10224), 67u);
    EXPECT_EQ(FindEntityByIndex(ne, 10225), nullptr);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 10502), 65u);
    EXPECT_EQ(FindEntityByIndex(ne, 10503), nullptr);
    // Line ports number as slot * 100 + port, 224 being slot 2, port 24. Uplink numbers do not
    // follow that: 22 is 10502 on this model and 12102 on the large one, so the conversion needs
    // the model and the port kind.
    EXPECT_EQ(PortNumberToEntityIndex(22, kNeModelSmall, kPortKindUplink), 10502u);
    EXPECT_EQ(PortNumberToEntityIndex(224, kNeModelSmall, kPortKindShdsl), 10224u);
    EXPECT_STREQ(store.FormatEntityNameByIndex(ne, 10502, 0, 1), "Slot-CTRL, Port-GE2");
    EXPECT_STREQ(store.FormatEntityNameByIndex(ne, 10148, 0, 0), "1-48");
    EXPECT_STREQ(store.FindEntityModel(1148)->GetDisplayName(), "ADSL-48 (48-port ADSL2+ line card)");
    EXPECT_STREQ(store.GetAlarmDefinition(64, 1)->name, "LOS");
}

TEST_F(SampleFilesTest, CarrierNeHasFourteenLineSlotsPowerFanAndTwoControllers)
{
    CNeRecord* ne = AddNe(2, kNeModelLarge);
    ASSERT_NE(ne, nullptr);
    CEntityNode* shelf = FindEntityByIndex(ne, 10000);
    ASSERT_NE(shelf, nullptr);
    EXPECT_EQ(shelf->GetDetectedType(), 40u);
    // Positions 18 to 20 are absent and still within this count; their nodes can be found and are
    // marked absent.
    EXPECT_EQ(shelf->UsedChildren(), 22);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 11500), 3002u);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 11600), 3002u);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 11700), 3001u);
    for (EntityIndex slot : {11800u, 11900u, 12000u})
        EXPECT_EQ(FindEntityByIndex(ne, slot)->IsAbsent(), 1) << slot;
    EXPECT_EQ(GetEntityTypeByIndex(ne, 11400), kTypeEmpty);
    // Positions count from 0 here: 20 and 21 are the controller slots 12100 and 12200.
    EXPECT_EQ(store.FindEntityModel(40)->IsChildRedundant(20), 1);
    EXPECT_EQ(store.FindEntityModel(40)->IsChildRedundant(21), 1);

    SetEntityType(ne, 11400, 1124, 1124);
    SetEntityType(ne, 12100, 2104, 2104);
    SetEntityType(ne, 12200, 2104, 2104);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 11424), 64u);
    EXPECT_EQ(PortNumberToEntityIndex(1424, kNeModelLarge, kPortKindXdsl), 11424u);
    EXPECT_EQ(EntityIndexToPortNumber(12102, kNeModelLarge, kPortKindUplink), 22u);
    EXPECT_EQ(GetEntityTypeByIndex(ne, 12202), 65u);
    EXPECT_STREQ(store.FormatEntityNameByIndex(ne, 12101, 0, 1), "Slot-CTRL-A, Port-GE1");
    EXPECT_STREQ(store.GetAlarmDefinition(2104, 4)->name, "STANDBY");
}

// The simulated NE of direct control tells of its equipment as the model
// files describe it: each current alarm row names alarms its entity's model
// defines, at the severity of the worst of them; the NE's own alarm
// definitions carry the models' names and severities; and the board table
// plans each slot as the card the alarm table reports there (an empty slot
// says so).
TEST_F(SampleFilesTest, TheSimulatedNeTellsOfItsEquipmentAsTheModelFilesDescribeIt)
{
    // "<oid> <type> ro|rw <value>" lines by OID.
    std::map<std::string, std::string> cells;
    std::ifstream in(test::SourcePath("tools/ne_sim/ne_direct.dat"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string oid, type, access, value;
        if (!(words >> oid >> type >> access) || (access != "ro" && access != "rw"))
            continue;
        std::getline(words >> std::ws, value);
        cells[oid] = value;
    }
    // A missing cell gives -1 instead of throwing; std::stol does throw on a cell that holds no
    // number.
    const auto number = [&](const std::string& oid) {
        const auto it = cells.find(oid);
        return it == cells.end() ? -1L : std::stol(it->second);
    };
    const std::string alarm = "ent.2.12.1.3.1.1.";
    std::map<long, long> fitted; // slot entity -> the type the alarm table reports
    int rows = 0;
    for (const auto& [oid, value] : cells) {
        // Column 1 lists the rows. The dot after the 1 keeps columns 10 and up out, and size + 2
        // cuts off the column to leave the entity index.
        if (oid.rfind(alarm + "1.", 0) != 0)
            continue;
        ++rows;
        const std::string entity = oid.substr(alarm.size() + 2);
        SCOPED_TRACE("alarm row of entity " + entity);
        const long type = number(alarm + "2." + entity);
        EXPECT_EQ(number(alarm + "3." + entity), type) << "planned and detected alike";
        const CEntityModel* model = store.FindEntityModel(static_cast<uint32_t>(type));
        ASSERT_NE(model, nullptr) << "type " << type;
        const auto bits = static_cast<uint32_t>(number(alarm + "4." + entity));
        int worst = 0;
        // Bit n of the mask is alarm n of the model: mask 18 would be alarms 1 and 4.
        for (uint8_t bit = 0; bit < 32; ++bit) {
            if ((bits & (1u << bit)) == 0)
                continue;
            const CEntityAlarmDef* def = model->GetAlarmDef(bit);
            ASSERT_TRUE(def != nullptr && def->defined == 1) << model->name << " defines no alarm " << int(bit);
            // A worst of 0 means none seen yet, so the first alarm is taken as is. Later ones go
            // through CompareSeverity, which holds the order of severities; with no bit set the
            // row must report 0.
            if (worst == 0 || CompareSeverity(def->severity, worst) > 0)
                worst = def->severity;
        }
        EXPECT_EQ(number(alarm + "6." + entity), worst) << model->name << ", bits " << bits;
        const long index = std::stol(entity);
        // Keeps slots only: 10100 passes, the shelf 10000 and the port 10148 do not.
        if (index > 10000 && index % 100 == 0)
            fitted[index] = type;
    }
    // Without this a changed prefix or an unreadable file would match no rows and pass unchecked.
    EXPECT_GT(rows, 0);

    const std::string definition = "ent.2.12.1.2.1.1.";
    for (const auto& [oid, value] : cells) {
        if (oid.rfind(definition + "3.", 0) != 0)
            continue;
        const std::string key = oid.substr(definition.size() + 2); // model.bit
        SCOPED_TRACE("the NE's definition " + key);
        // std::stoul stops at the dot, so key 64.1 gives model 64 here and, from the part after
        // the dot, bit 1 below.
        const CEntityModel* model = store.FindEntityModel(static_cast<uint32_t>(std::stoul(key)));
        ASSERT_NE(model, nullptr);
        const CEntityAlarmDef* def = model->GetAlarmDef(static_cast<uint8_t>(std::stoul(key.substr(key.find('.') + 1))));
        ASSERT_TRUE(def != nullptr && def->defined == 1);
        EXPECT_EQ(value, def->name);
        EXPECT_EQ(number(definition + "5." + key), def->severity);
    }

    const std::string board = "ent.2.1.11.1.";
    for (const auto& [oid, value] : cells) {
        if (oid.rfind(board + "10.", 0) != 0)
            continue;
        const std::string slot = oid.substr(board.size() + 3);
        SCOPED_TRACE("board of slot entity " + slot);
        // Relies on the alarm loop having filled fitted: a slot without an alarm row counts as
        // empty.
        const auto it = fitted.find(std::stol(slot));
        // A slot no card is fitted in holds the models' empty type, as the
        // client's tree has it.
        const long type = it == fitted.end() ? static_cast<long>(kTypeEmpty) : it->second;
        EXPECT_EQ(number(board + "1." + slot), type) << "the planned type";
        EXPECT_EQ(number(board + "2." + slot), type) << "the card's type";
        EXPECT_EQ(std::stol(value) == 3, it == fitted.end()) << "state 3 is an empty slot";
    }
}

} // namespace
} // namespace ovram
