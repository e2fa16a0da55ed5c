/*
 * Checks how the model catalog is loaded from INI-style texts, one for the models and one for the
 * alarms. The model list names sections, each section supplies a vendor type and its child
 * positions, and the alarm text is matched to the models by section name. Loading also writes the
 * entity level maxima that the address code shares. Lookups then go by vendor type, and alarm
 * lookups by vendor type and alarm code.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/EntityAddress.h"
#include "core/ModelCatalog.h"

namespace ovram {
namespace {

// A model file with the given models section lines appended.
std::string ModelFile(const std::string& list, const std::string& sections,
                      const std::string& system = "")
{
    // Line breaks are put between the parts, so callers can leave out the last one in each
    // argument.
    return "[SYSTEM]\n" + system + "\n[ENTITYMODELLIST]\n" + list + "\n" + sections;
}

// Loading can change the shared level maxima, so they are reset around each test, as a leftover
// value would alter later ones.
class EntityModelTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEntityLevelMax(); }
    void TearDown() override { ResetEntityLevelMax(); }
    void Load(const std::string& models, const std::string& alarms = "")
    {
        catalog.LoadEntityModelsFromText(models, alarms, "");
    }
    CModelCatalog catalog;
};

TEST_F(EntityModelTest, NoModelsLeavesTheLevelMaximaAlone)
{
    // With no models the 9 for level 3 is ignored and the default of 24 stays.
    Load(ModelFile("MODELCNT=0", "", "MAXENTITYLEVEL3=9\nMAXPORT05=8,8,4,2"));
    EXPECT_EQ(catalog.ModelCount(), 0);
    EXPECT_EQ(GetEntityLevelMax(3), 24);
    EXPECT_EQ(catalog.GetMaxPort(5, 1), 8); // the port table is read in any case
}

TEST_F(EntityModelTest, SkipsAbsentReservedAndDuplicateVendorTypes)
{
    // MODEL2 is missing, types 1 and 2147483647 are reserved, and C repeats the type of A. The
    // first definition wins outright: the note of C does not leak into A.
    Load(ModelFile("MODELCNT=5\nMODEL1=A\nMODEL3=B\nMODEL4=C\nMODEL5=D",
                   "[A]\nVENDORTYPE=7\n[B]\nVENDORTYPE=1\n[C]\nVENDORTYPE=7\nNOTE=late\n"
                   "[D]\nVENDORTYPE=2147483647\n"));
    ASSERT_EQ(catalog.ModelCount(), 1);
    const CEntityModel* m = catalog.FindEntityModel(7);
    ASSERT_NE(m, nullptr);
    EXPECT_STREQ(m->name, "A");
    EXPECT_STREQ(m->note, "");
    EXPECT_EQ(catalog.FindEntityModel(0), nullptr);
}

TEST_F(EntityModelTest, ModelsAreSortedAsUnsignedVendorTypes)
{
    // 4000000000 does not fit a signed 32-bit integer. Compared as signed it would be -294967296
    // and would sort first.
    Load(ModelFile("MODELCNT=3\nMODEL1=A\nMODEL2=B\nMODEL3=C",
                   "[A]\nVENDORTYPE=5\n[B]\nVENDORTYPE=4000000000\n[C]\nVENDORTYPE=7\n"));
    ASSERT_EQ(catalog.ModelCount(), 3);
    EXPECT_EQ(catalog.ModelAt(0)->vendorType, 5u);
    EXPECT_EQ(catalog.ModelAt(1)->vendorType, 7u);
    EXPECT_EQ(catalog.ModelAt(2)->vendorType, 4000000000u);
    EXPECT_NE(catalog.FindEntityModel(4000000000u), nullptr);
    EXPECT_EQ(catalog.FindEntityModel(6), nullptr);
}

TEST_F(EntityModelTest, PortTableKeepsOnlyConsistentEntries)
{
    // An entry is taken whole or not at all: for 06 and 07 even the first number reads as 0. An
    // index past the fourth number gives 0 too.
    Load(ModelFile("MODELCNT=0", "", "MAXPORT05=8,8,4,2\nMAXPORT06=4,8,0,0\nMAXPORT07=8,8,8"));
    EXPECT_EQ(catalog.GetMaxPort(5, 1), 8);
    EXPECT_EQ(catalog.GetMaxPort(5, 3), 2);
    EXPECT_EQ(catalog.GetMaxPort(5, 4), 0);
    EXPECT_EQ(catalog.GetMaxPort(6, 0), 0); // a < b
    EXPECT_EQ(catalog.GetMaxPort(7, 0), 0); // three numbers only
}

TEST_F(EntityModelTest, ChildPositionListsAndDefaults)
{
    struct Case {
        const char* keys;
        const char* names[4];
        uint8_t delegates[4];
    };
    // Names beyond the child count are dropped, an empty name is kept, and a missing one becomes
    // the position counted from 1. Delegates are two digits each, counted from 1 in the text and
    // from 0 in the model: 03 becomes 2. 00 therefore wraps to 255, and a missing delegate is the
    // position itself.
    const Case cases[] = {
        {"CHILDCNT=3\nCHILDNAMELIST=A,,C,D", {"A", "", "C", nullptr}, {0, 1, 2, 0}},
        {"CHILDCNT=4\nCHILDNAMELIST=X", {"X", "2", "3", "4"}, {0, 1, 2, 3}},
        {"CHILDCNT=3\nCHILDDELEGATELIST=0301", {"1", "2", "3", nullptr}, {2, 0, 2, 0}},
        {"CHILDCNT=2\nCHILDDELEGATELIST=00", {"1", "2", nullptr, nullptr}, {255, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The same vendor type is loaded again for each case, so the test passes only if a load
        // replaces the earlier models. The model pointer is looked up afresh for that reason.
        Load(ModelFile("MODELCNT=1\nMODEL1=M", std::string("[M]\nVENDORTYPE=9\n") + c.keys));
        const CEntityModel* m = catalog.FindEntityModel(9);
        ASSERT_NE(m, nullptr) << c.keys;
        for (uint8_t i = 0; i < 4; ++i) {
            // A null name marks a position past the child count, where the delegate is not
            // checked.
            if (!c.names[i]) {
                EXPECT_EQ(m->GetChildName(i), nullptr) << c.keys;
                continue;
            }
            EXPECT_STREQ(m->GetChildName(i), c.names[i]) << c.keys;
            EXPECT_EQ(m->GetChildDelegate(i), c.delegates[i]) << c.keys;
        }
    }
}

TEST_F(EntityModelTest, ProvisioningClassesDecideTheFixedChild)
{
    // Keys count positions from 1, the accessors from 0. Classes are pairs of hex digits, so the
    // lone 4 of position 3 yields none. The default of 65 does not reach positions 2 and 3,
    // because a position that accepts no class has no fixed child. The redundancy list uses one
    // character per position, and a missing one means no.
    Load(ModelFile("MODELCNT=1\nMODEL1=M",
                   "[M]\nVENDORTYPE=9\nCHILDCNT=3\nSUBPROVCLASS1=0A0BFF0C\nCHILDFIXED1=64\n"
                   "CHILDFIXEDDEF=65\nSUBPROVCLASS3=4\nCHILDREDUNDANT=01\n"));
    const CEntityModel* m = catalog.FindEntityModel(9);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->AcceptsProvClass(0, 0x0A), 1);
    EXPECT_EQ(m->AcceptsProvClass(0, 0x0B), 1);
    EXPECT_EQ(m->AcceptsProvClass(0, 0x0C), 0); // after the 0xFF end mark
    EXPECT_EQ(m->GetChildFixed(0), 64u);
    EXPECT_EQ(m->GetChildFixed(1), kTypeAbsent); // accepts nothing
    EXPECT_EQ(m->GetChildFixed(2), kTypeAbsent); // odd last character ignored
    EXPECT_EQ(m->GetChildFixed(3), kTypeAbsent); // beyond the positions
    EXPECT_EQ(m->IsChildRedundant(0), 0);
    EXPECT_EQ(m->IsChildRedundant(1), 1);
    EXPECT_EQ(m->IsChildRedundant(2), 0);
}

TEST_F(EntityModelTest, DisplayNameAddsTheNote)
{
    // A NOTE key with an empty value counts as no note, so no empty brackets appear.
    Load(ModelFile("MODELCNT=2\nMODEL1=K1\nMODEL2=K2",
                   "[K1]\nVENDORTYPE=3\nNOTE=Main\n[K2]\nVENDORTYPE=4\nNOTE=\n"));
    EXPECT_STREQ(catalog.FindEntityModel(3)->GetDisplayName(), "K1 (Main)");
    EXPECT_STREQ(catalog.FindEntityModel(4)->GetDisplayName(), "K2");
}

TEST_F(EntityModelTest, LevelMaximaComeFromTheFileOnceModelsExist)
{
    // Once a model exists, the file decides the maxima completely: a negative value becomes 0, and
    // an absent key gives 0 and does not keep the default.
    Load(ModelFile("MODELCNT=1\nMODEL1=M", "[M]\nVENDORTYPE=9\n",
                   "MAXENTITYLEVEL1=1\nMAXENTITYLEVEL2=-3\nMAXENTITYLEVEL3=22\nMAXENTITYLEVEL4=48"));
    EXPECT_EQ(GetEntityLevelMax(1), 1);
    EXPECT_EQ(GetEntityLevelMax(2), 0);
    EXPECT_EQ(GetEntityLevelMax(3), 22);
    EXPECT_EQ(GetEntityLevelMax(5), 0); // absent
    EXPECT_EQ(catalog.GetMaxEntityLevel(3), 22);
}

// --- alarm definitions ---------------------------------------------------

TEST(AlarmStatementTest, ParsesTrimmedFieldsAndRefusesShortStatements)
{
    struct Case { const char* text; int result; const char* name; int severity; int effect; const char* desc; };
    // Runs of commas act as one separator, so the third case yields A, MJ, NSA and text. Codes are
    // case-sensitive: "cr" gives severity 0, not 1. Names are cut to 17 characters. With fewer
    // than four fields the result is -1, yet the fields already read stay in the definition, so
    // callers must check the result.
    const Case cases[] = {
        {"LOS , CR , SA , Loss of signal ,OFF", 0, "LOS", 1, 1, "Loss of signal"},
        {"LOS,cr,SA,x", 0, "LOS", 0, 1, "x"},
        {"A,,,MJ,,NSA,,text", 0, "A", 2, 2, "text"},
        {"ABCDEFGHIJKLMNOPQRST,IF,XX,t", 0, "ABCDEFGHIJKLMNOPQ", 5, 0, "t"},
        {"LOS,CR,SA", -1, "LOS", 1, 1, ""},
        {"", -1, "", 0, 0, ""},
    };
    for (const Case& c : cases) {
        // A new definition per case keeps values of the previous statement from hiding a field
        // that was not written.
        CEntityAlarmDef d;
        EXPECT_EQ(ParseAlarmDef(c.text, &d), c.result) << c.text;
        EXPECT_STREQ(d.name, c.name) << c.text;
        EXPECT_EQ(d.severity, c.severity) << c.text;
        EXPECT_EQ(d.serviceEffect, c.effect) << c.text;
        EXPECT_STREQ(d.text, c.desc) << c.text;
    }
    EXPECT_EQ(ParseAlarmDef(nullptr, nullptr), -1);
}

TEST_F(EntityModelTest, ModelAlarmsApplyTheTemplateFirst)
{
    // The template fills numbers 0 and 1, then the model's own statements are laid over it. Number
    // 1 becomes OWN, while 0 keeps the template text.
    Load(ModelFile("MODELCNT=1\nMODEL1=M", "[M]\nVENDORTYPE=9\n"),
         "[M]\nTEMPLATE=T1\nALARM1=OWN,MN,SA,Own text\nALARM3=LOS , CR , SA , Loss of signal ,OFF\n"
         "ALARM4=LOS,cr,SA,x\nALARM5=LOS,CR,SA\n"
         "[T1]\nALARM0=A,MJ,NSA,From template\nALARM1=T,CR,SA,Replaced\n");
    CEntityModel* m = catalog.FindEntityModel(9);
    ASSERT_NE(m, nullptr);
    struct Case { uint8_t n; int defined; const char* name; int severity; const char* text; };
    // Number 5 shows severity 0 although its statement says CR, so the partial result of the
    // failed parse is not taken over. Numbers run from 0 to 31, and undefined ones still return an
    // entry named after the number.
    const Case cases[] = {
        {0, 1, "A", 2, "From template"},
        {1, 1, "OWN", 3, "Own text"},
        {3, 1, "LOS", 1, "Loss of signal"},
        {4, 1, "LOS", 0, "x"},
        {5, 0, "ALM5", 0, ""},     // three fields: keeps its blank state
        {31, 0, "ALM31", 0, ""},
    };
    for (const Case& c : cases) {
        const CEntityAlarmDef* d = m->GetAlarmDef(c.n);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->defined, c.defined) << int(c.n);
        EXPECT_STREQ(d->name, c.name) << int(c.n);
        EXPECT_EQ(d->severity, c.severity) << int(c.n);
        EXPECT_EQ(d->serviceEffect, 0) << int(c.n); // a model definition keeps no effect
        EXPECT_STREQ(d->text, c.text) << int(c.n);
    }
    EXPECT_EQ(m->GetAlarmDef(32), nullptr);
}

TEST_F(EntityModelTest, BuiltinAlarmsAndSettings)
{
    // The offline statement has just two fields. Unlike a model alarm, a built-in one takes over
    // what a short statement provides, here the name and severity 3.
    Load(ModelFile("MODELCNT=1\nMODEL1=M", "[M]\nVENDORTYPE=9\n"),
         "[SYSTEM]\nALARMOFFLINE=GONE,MN\nFILTERMASK=0x80000003\nSTANDBYALARM=300\nDISABLEALARM=30\n");
    const CEntityAlarmDef* offline = catalog.GetAlarmDefinition(0, kAlarmCodeOffline);
    ASSERT_NE(offline, nullptr);
    EXPECT_STREQ(offline->name, "GONE");
    EXPECT_EQ(offline->severity, 3);
    EXPECT_EQ(offline->serviceEffect, 0); // never reached: the statement stops before it
    // No model has vendor type 12345, nor the 0 used above: built-in codes are found without one.
    const CEntityAlarmDef* unexpected = catalog.GetAlarmDefinition(12345, kAlarmCodeNewEntity);
    ASSERT_NE(unexpected, nullptr);
    EXPECT_STREQ(unexpected->text, "Unexpected entity is inserted");
    EXPECT_EQ(unexpected->severity, 2);
    EXPECT_EQ(catalog.GetAlarmDefinition(9, 40), nullptr);
    EXPECT_EQ(catalog.GetAlarmDefinition(9, 133), nullptr);
    // Code 3 has no statement but lies within the model's 0 to 31, so an entry is returned. Codes
    // 40 and 133 are neither model numbers nor built-in codes.
    EXPECT_NE(catalog.GetAlarmDefinition(9, 3), nullptr);
    // The top bit is set, so the value has to be read as unsigned hexadecimal to arrive intact.
    EXPECT_EQ(catalog.filterMask, 0x80000003u);
    EXPECT_EQ(catalog.standbyAlarm, 4);  // out of range keeps the value held
    EXPECT_EQ(catalog.disableAlarm, 30);
}

} // namespace
} // namespace ovram
