/*
 * Checks the texts shown for network driver errors. A code is turned into text by
 * GetNetDrvErrorText, a title id into a title by a loader function installed beforehand, and
 * ComposeErrorMessage joins the two within fixed lengths; FormatNetDrvError does both steps in one
 * call. The loader is shared by the whole program, so tests that install one must take it out
 * again.
 */
#include "core/wire/NetDrvError.h"

#include <cerrno>
#include <cstring>
#include <map>

#include <gtest/gtest.h>

using namespace ovram;

namespace {

// Stands in for the string resources. Id 30 exists but is empty and an unknown id also yields an
// empty string, so both ways of having no title are covered.
std::string Titles(unsigned id)
{
    static const std::map<unsigned, std::string> titles = {
        {10123, "Fail to query"}, {10174, "Fail to update data"}, {20, std::string(20, 'T')}, {30, ""},
        {40, std::string(200, 'L')}};
    auto it = titles.find(id);
    return it == titles.end() ? std::string() : it->second;
}

// The loader is removed even when a test fails, so no later test sees these titles.
class NetDrvErrorTest : public ::testing::Test {
protected:
    void SetUp() override { SetErrorTitleLoader(&Titles); }
    void TearDown() override { SetErrorTitleLoader(nullptr); }
};


TEST(NetDrvError, EveryDriverCodeHasItsText)
{
    // The texts are compared letter for letter, spelling included, so a change on one side must be
    // made on the other.
    const std::pair<int, const char*> table[] = {
        {32001, "network driver not initialized yet"},
        {32002, "network not disconnected"},
        {32003, "network in connectiong"},
        {32004, "network not connected"},
        {32005, "failed to login"},
        {32006, "failed to create mutex"},
        {32007, "failed to create network connection"},
        {32008, "reconnection too frequent"},
        {32009, "parameters error or null"},
        {32010, "network driver agent busy"},
        {32011, "network transaction not finished yet"},
        {32012, "network driver agent error"},
        {32013, "network in transaction"},
        {32014, "failed to send EMS request"},
        {32015, "no data received"},
        {32016, "failed to receive EMS response"},
        {32017, "receive error EMS message"},
        {32018, "transaction cancelled by user"},
        {32019, "transaction timeout"},
        {32020, "failed to parse EMS message"},
        {32021, "mutex timeout"},
        {32022, "failed to lock mutex"},
        {32023, "locked mutex more than once"},
        {32024, "mutex not locked"},
        {32025, "not owner of mutex"},
        {32026, "failed to unlock mutex"},
        {32027, "failed to allocate memory"},
        {32028, "reply error message"},
        {32029, "unsupported function"},
    };
    for (const auto& [code, text] : table)
        EXPECT_EQ(GetNetDrvErrorText(code), text) << code;
    EXPECT_EQ(GetNetDrvErrorText(kNetDrvConnecting), "network in connectiong");
    EXPECT_EQ(GetNetDrvErrorText(0), "");
}

TEST(NetDrvError, OtherNumbersGetTheSystemTextOrTheirNumber)
{
    // strerrordesc_np gives the untranslated system text, so the comparison does not depend on the
    // locale.
    EXPECT_EQ(GetNetDrvErrorText(ECONNREFUSED), strerrordesc_np(ECONNREFUSED));
    EXPECT_EQ(GetNetDrvErrorText(ETIMEDOUT), strerrordesc_np(ETIMEDOUT));
    EXPECT_EQ(GetNetDrvErrorText(32030), "error 32030");
    EXPECT_EQ(GetNetDrvErrorText(32000), "error 32000");
    // Unknown numbers are printed as unsigned 32-bit values, which turns -1 into 4294967295.
    EXPECT_EQ(GetNetDrvErrorText(-1), "error 4294967295");
}

TEST_F(NetDrvErrorTest, ComposesTitleAndText)
{
    struct {
        unsigned title;
        std::string text;
        std::string expected;
    } cases[] = {
        {10123, "transaction timeout", "Fail to query:\n\ntransaction timeout"},
        {10123, "", "Fail to query"},
        {0, "transaction timeout", "transaction timeout"},
        {30, "abc", "abc"},     // an empty string resource counts as no title
        {99999, "abc", "abc"},  // so does a missing one
        {0, std::string(300, 'x'), std::string(127, 'x')},
        {20, std::string(300, 'x'), std::string(20, 'T') + ":\n\n" + std::string(259 - 23, 'x')},
        {40, "", std::string(127, 'L')},
        {0, "", ""},
    };
    // A title or a text standing alone is cut to 127 characters. Together they may fill 259: a
    // title of 20 and the 3 characters of the separator leave 236 for the text, well above the 127
    // it gets alone.
    for (const auto& c : cases) {
        const std::string got = ComposeErrorMessage(c.title, c.text);
        EXPECT_EQ(got, c.expected) << c.title << " / " << c.text.substr(0, 20);
        EXPECT_LE(got.size(), 259u);
    }
    EXPECT_EQ(FormatNetDrvError(10174, kNetDrvTimeout), "Fail to update data:\n\ntransaction timeout");
    // Code 0 has an empty text, so the title appears without colon and blank line.
    EXPECT_EQ(FormatNetDrvError(10174, 0), "Fail to update data");
}

TEST(NetDrvError, WithoutTitleLoaderOnlyTheTextRemains)
{
    // This test does not use the fixture, so it clears the loader itself and does not rely on test
    // order.
    SetErrorTitleLoader(nullptr);
    EXPECT_EQ(FormatNetDrvError(10123, kNetDrvNotConnected), "network not connected");
}

} // namespace
