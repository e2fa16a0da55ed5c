// How the alarm windows name and show an alarm: the built-in entity alarm
// of an entity without a model, the alarm-name filter, and the texts and
// icons of severities and categories.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EntityAlarmDef.h"
#include "core/EntityModel.h"
#include "fault_pm/AlarmPresentation.h"
#include "tests/fault_pm/AlarmClient.h"

namespace ovram {
namespace {

TEST(AlarmPresentation, AnEntityWithoutAModelIsNamedByItsTwoTypes)
{
    // The built-in definitions are looked up through the client's app object, so each lookup below
    // needs this client alive.
    test::AlarmClient client;
    struct Case {
        std::uint32_t entity;
        std::uint32_t planned;
        std::uint32_t online;
        const char* alarm; // null: none
    };
    // The outcome depends on the pair of types and on the entity. A planned type with nothing
    // online gives MISS for 10200 but OFFLINE for 1, the NE's own index. Two differing real types,
    // such as kAdsl48 against 1124, give MISMATCH, while empty against unknown gives no
    // definition.
    const Case cases[] = {
        {10200, kTypeEmpty, test::kAdsl48, "MISMATCH"},     // new entity
        {10200, kTypeUnknown, test::kAdsl48, "MISMATCH"},
        {10200, test::kAdsl48, kTypeEmpty, "MISS"},          // missing entity
        {1, test::kModelSmall, kTypeEmpty, "OFFLINE"},        // the NE itself off line
        {10200, test::kAdsl48, 1124, "MISMATCH"},            // wrong type
        {10200, kTypeEmpty, kTypeUnknown, nullptr},
    };
    for (const Case& c : cases) {
        const CEntityAlarmDef* def = BuiltInAlarmOf(*client.app, c.entity, c.planned, c.online);
        // EXPECT_EQ compares two const char* by address, so the std::string on the left makes this
        // a comparison of the text. A null definition becomes "(none)" and is never dereferenced.
        EXPECT_EQ(def != nullptr ? std::string(def->name) : "(none)", c.alarm != nullptr ? c.alarm : "(none)")
            << c.entity << " " << c.planned << "/" << c.online;
    }
    // Both definitions are called MISMATCH, so the names checked above cannot tell them apart;
    // only the pointers can.
    EXPECT_NE(BuiltInAlarmOf(*client.app, 10200, kTypeEmpty, test::kAdsl48),
              BuiltInAlarmOf(*client.app, 10200, test::kAdsl48, 1124))
        << "new entity and wrong type are two definitions";
}

TEST(AlarmPresentation, TheNameFilterLooksForAnyTokenInTheFirst15Characters)
{
    struct Case {
        const char* name;
        const char* filter;
        bool match;
    };
    // Matching ignores case and finds a token anywhere in the name: "lost" matches the end of
    // PWRREDLOST. Comma, semicolon, slash and blank separate tokens, and a filter without a token
    // matches nothing. The TAIL of the long name starts at character 16, one past the limit, while
    // "mno" ends exactly on character 15.
    const Case cases[] = {
        {"LOS", "los, fan", true},
        {"FANFAIL", "loss;FAN", true},
        {"CARDFAIL", "los, fan", false},
        {"PWRREDLOST", "lost", true},
        {"ABCDEFGHIJKLMNOTAIL", "tail", false},  // beyond the 15th character
        {"ABCDEFGHIJKLMNO", "mno", true},
        {"LOS", "", false},
        {"LOS", " , /;", false},
        {"LOF", "x/lof", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchAlarmName(c.name, c.filter), c.match) << c.name << " / \"" << c.filter << "\"";
}

TEST(AlarmPresentation, AnEntryPassesTheNameFilterWhenAnyOfItsAlarmsMatches)
{
    test::AlarmClient client;
    const CEntityModel* port = client.app->FindEntityModel(test::kAdslPort);
    ASSERT_NE(port, nullptr);
    // The mask names SNRLOW first, yet the joined text must start with LOS, so the order comes
    // from the bits and not from the caller.
    const std::vector<const CEntityAlarmDef*> alarms =
        DefinedAlarms(*port, test::kPortSnrLow | test::kPortLos | test::kPortLof);
    EXPECT_EQ(JoinAlarmNames(alarms), "LOS,LOF,SNRLOW") << "in bit order";
    struct Case {
        int filterOn;
        const char* filter;
        bool passes;
    };
    // With the filter on, an empty filter rejects the entry; with it off, even "fan", which none
    // of the three names contains, lets it pass.
    const Case cases[] = {
        {0, "fan", true},     // the filter off lists every entry
        {1, "snr", true},     // the last of the alarms matches
        {1, "fan; lof", true},
        {1, "fan", false},
        {1, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PassesNameFilter(alarms, c.filterOn, c.filter), c.passes) << c.filterOn << " \"" << c.filter << "\"";
}

TEST(AlarmPresentation, SeveritiesAndCategoriesHaveTheirTextsAndIcons)
{
    struct Case {
        int severity;
        std::uint32_t bits;
        const char* text;
        int icon;
    };
    // Alarm bits of 0 override the severity: {2, 0} is Cleared with icon 11, not Major. With bits
    // set, severities 1 to 5 take icon 11 + severity, so 3 gives 14, and values outside that range
    // fall back to Info.
    const Case cases[] = {
        {1, 1, "Critical", 12}, {2, 1, "Major", 13}, {3, 1, "Minor", 14}, {4, 1, "Warning", 15},
        {5, 1, "Info", 16},     {0, 1, "Info", 16},  {99, 1, "Info", 16}, {2, 0, "Cleared", 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SeverityText(c.severity, c.bits), c.text) << c.severity;
        EXPECT_EQ(SeverityIcon(c.severity, c.bits), c.icon) << c.severity;
    }
    // Only 0 gives an empty text; numbers without a name of their own, negative ones included,
    // read "other".
    const std::pair<int, const char*> categories[] = {
        {0, ""}, {1, "equipment"}, {2, "communication"}, {3, "environment"}, {4, "other"}, {99, "other"}, {-1, "other"}};
    for (const auto& [category, text] : categories)
        EXPECT_EQ(CategoryText(category), text) << category;
}

} // namespace
} // namespace ovram
