// The SFP information: the texts of a module's serial ID as a table over the
// decoding, the dialog against the simulated NE (a module in uplink port 1,
// port 2 empty, its serial ID all zero), and in server mode, where no role
// holds the function.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bridge/SfpInformationStatusDlg.h"
#include "platform/TestDriver.h"
#include "res/ids/Trunk.h"
#include "tests/app/ClientFixture.h"

namespace ovram {
namespace {

// Bit n of the transceiver field set (byte n / 8, value 0x80 >> n % 8).
SfpInfoRecord WithBits(std::initializer_list<unsigned> bits)
{
    // Starts with every field zero, so a case that sets bits alone tests those bits and nothing
    // else.
    SfpInfoRecord r{};
    // Bit 36, for example, is byte 36 / 8 = 4 with value 0x80 >> 4 = 0x08. The number is not
    // checked, so it must stay below the field's size in bits. The order of the list has no
    // effect, since the bits are ORed in.
    for (unsigned n : bits)
        r.transceiver[n / 8] |= static_cast<std::uint8_t>(0x80u >> (n % 8));
    return r;
}

// Positions in the list that SfpInformationTexts returns, which has the same order as the rows of
// the page. Just the rows used by the table are named, hence the gaps; a row inserted in the list
// shifts the numbers after it.
enum Row : int {
    kIdentifier = 0,
    kConnector = 1,
    kSonet = 2,
    kEthernet = 3,
    kLinkLength = 4,
    kTechnology = 5,
    kMedia = 6,
    kSpeed = 7,
    kEncoding = 8,
    kBitRate = 9,
    kVendorName = 15,
    kVendorOui = 16,
    kWavelength = 19,
};

TEST(SfpInformationTexts, EachRowFromItsFieldsAndBits)
{
    // Bit 0 is the top bit of byte 0 and gives the SONET text, bit 16 the top bit of byte 2 and
    // gives the Ethernet text. One record thus serves several rows of the table.
    SfpInfoRecord sample = WithBits({0, 16});
    sample.identifier = 3;
    sample.connector = 7;
    SfpInfoRecord oui{};
    oui.vendorOui[0] = 0x00;
    oui.vendorOui[1] = 0x90;
    oui.vendorOui[2] = 0x65;
    oui.wavelength = 1310;
    oui.bitRate = 13;
    SfpInfoRecord encoding6{};
    encoding6.encoding = 6;
    SfpInfoRecord encoding5{};
    encoding5.encoding = 5;
    SfpInfoRecord sc{};
    sc.connector = 1;
    sc.identifier = 2;
    SfpInfoRecord unknownConnector{};
    unknownConnector.connector = 9;
    // A vendor name that fills its field without an end.
    SfpInfoRecord longName{};
    std::memset(longName.vendorName, 'V', sizeof longName.vendorName);
    // The byte is set to something other than zero so that a text running on past the name would
    // not happen to stop there.
    longName.vendorOui[0] = 0xAB;

    // Two kinds of row read the bits differently. A joined row lists each match with ", " between
    // them, while a single choice keeps the last match in its table. For bits 36 and 25 the text
    // of bit 25 wins although 36 is the higher bit, because its entry comes later.
    const struct {
        const char* what;
        SfpInfoRecord record;
        int row;
        std::string text;
    } cases[] = {
        {"identifier 3", sample, kIdentifier, "SFP"},
        {"connector 7", sample, kConnector, "LC"},
        {"a joined list drops its last \", \"", sample, kSonet, "OC 48 short reach"},
        {"byte 10 = 0x80", sample, kEthernet, "1000BASE-SX"},
        {"another identifier", sc, kIdentifier, "Not SFP"},
        {"connector 1", sc, kConnector, "SC"},
        {"another connector", unknownConnector, kConnector, "Unknown"},
        {"a single choice takes the last set bit", WithBits({17, 19}), kEthernet, "1000BASE-Tn"},
        {"single choice in table order, not bit order", WithBits({36, 25}), kTechnology, "Longwave laser (LL)"},
        {"link length", WithBits({28, 31}), kLinkLength, "Very long distance(V)"},
        {"media joined in order", WithBits({40, 43}), kMedia, "Single Mode(SM), Multi-mode 62.5m(M6)"},
        {"SONET bits of three bytes", WithBits({2, 9, 14}), kSonet,
         "OC 48 long reach, OC 3 single mode inter. reach, OC 12 single mode long reach"},
        {"speed", WithBits({50, 52}), kSpeed, "400 MBytes/Sec"},
        {"a bit outside every row shows nowhere", WithBits({3}), kSonet, ""},
        {"no bit: empty joined list", SfpInfoRecord{}, kMedia, ""},
        {"no bit: empty single choice", SfpInfoRecord{}, kSpeed, ""},
        {"encoding 0", SfpInfoRecord{}, kEncoding, "Unspecified"},
        {"encoding 5", encoding5, kEncoding, "SONET Scrambled"},
        {"encoding 6", encoding6, kEncoding, "Reserved"},
        {"OUI 00:90:65", oui, kVendorOui, "00:90:65"},
        {"bit rate", oui, kBitRate, "13"},
        {"wavelength", oui, kWavelength, "1310 nm"},
        {"a name without its end stays in its field", longName, kVendorName, std::string(17, 'V')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SfpInformationTexts(c.record)[static_cast<std::size_t>(c.row)], c.text) << c.what;
}

TEST(SfpInformationTexts, ARecordWithNothingPastItsKeyHasNoData)
{
    SfpInfoRecord r{};
    // The port index is the key and is filled in even for an empty port, so it must not count as
    // data.
    r.portIndex = 10502;
    EXPECT_FALSE(SfpRecordHasData(r));
    // One byte at the very end is enough, which shows that the check reaches the end of the record
    // and does not stop at the fields shown.
    r.reserved86[1] = 1;
    EXPECT_TRUE(SfpRecordHasData(r)) << "the last byte counts";
}

class SfpInformationDirect : public test::ClientFixture {};

TEST_F(SfpInformationDirect, PortOneShowsItsModuleAndTheEmptyPortTwoStaysEmpty)
{
    LogInDirect();
    std::vector<std::string> port1, port2;
    std::vector<std::string> titles;
    CSfpInformationStatusDlg dlg;
    dlg.SetNeEntity(static_cast<int>(kDirectNe));
    router.On(IDD_SFP_INFORMATION_STATUS, [&](ui::Dialog& d) {
        // Both pages are filled while the dialog is open, whichever tab is in front, so the values
        // can be read before any tab is chosen.
        for (int row = 0; row < kSfpInformationRows; ++row) {
            port1.push_back(dlg.Page(1).GetValue(row));
            port2.push_back(dlg.Page(2).GetValue(row));
        }
        titles = {dlg.GetPageTitle(&dlg.Page(1)), dlg.GetPageTitle(&dlg.Page(2))};
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("sfp-information-port1.png"));
        // Tabs count from 0, so 1 is port 2. The change of tab is for the second picture.
        ASSERT_TRUE(ui::test::ChooseTab(d, IDC_SFP_TABS, 1));
        test::Pump(50);
        ui::test::SaveWindowPng(d, test::PicturePath("sfp-information-port2.png"));
        d.EndDialog(ui::IDCANCEL);
    });
    dlg.DoModal();
    // The positions match the Row values above: index 9 is the bit rate 13, index 15 the vendor
    // name, index 19 the wavelength.
    EXPECT_EQ(port1, (std::vector<std::string>{"SFP",
                                               "LC",
                                               "OC 48 short reach",
                                               "1000BASE-SX",
                                               "Short distance(S)",
                                               "Shortwave laser w/ OFC (SL)",
                                               "Single Mode(SM), Multi-mode 62.5m(M6)",
                                               "100 MBytes/Sec",
                                               "8B10B",
                                               "13",
                                               "0",
                                               "0",
                                               "55",
                                               "27",
                                               "0",
                                               "OPTIX",
                                               "00:90:65",
                                               "SFP-SX-850",
                                               "SN0001",
                                               "850 nm"}));
    // Decoding a zeroed record would still give texts, such as "Unspecified" for encoding 0. The
    // page must therefore stay unfilled for such a port, and not show the decoded zeros.
    EXPECT_EQ(port2, std::vector<std::string>(kSfpInformationRows, "")) << "an all-zero serial ID leaves its page empty";
    ASSERT_EQ(titles.size(), 2u);
    // Searching backwards from position 0 makes this a test of how the title begins. The rest of
    // the title is left open, apart from the two having to differ.
    EXPECT_EQ(titles[0].rfind("Port ", 0), 0u) << titles[0];
    EXPECT_NE(titles[0], titles[1]);
}

// No role of the server holds the function, so in server mode the dialog
// closes at once.
class SfpInformationServer : public test::ClientFixture {};

TEST_F(SfpInformationServer, NoRoleHoldsTheFunction)
{
    LogInServer();
    ASSERT_NE(app->FirstNe(), nullptr);
    router.AcceptMessages();
    CSfpInformationStatusDlg dlg;
    dlg.SetNeEntity(static_cast<int>(app->FirstNe()->neId));
    // No handler is registered for this dialog, so it has to end by itself, with Cancel as its
    // result.
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    // Needed before back(), which is undefined on an empty vector.
    ASSERT_FALSE(router.messages.empty());
    EXPECT_NE(router.messages.back().find("No privilege"), std::string::npos) << router.messages.back();
}

} // namespace
} // namespace ovram
