/*
 * Decodes SFP module records into display text and shows them on a page for each port. Opening the
 * dialog titles the pages and places them; the first show then reads the table, and each usable
 * record becomes an array of strings whose index is also the row on the page. The decoding
 * functions touch no window, so they depend on nothing but the record passed in. Export takes its
 * rows from the list of the page in front, so it writes what was last filled in there.
 */
#include "bridge/SfpInformationStatusDlg.h"

#include <cstdio>
#include <cstring>

#include "core/BitArray.h"
#include "core/NeRecord.h"
#include "core/TextFields.h"
#include "core/wire/TableCodes.h"
#include "kit/BaseHost.h"
#include "kit/ExportDlg.h"
#include "core/StoreLock.h"
#include "res/ids/Dialogs.h"
#include "res/ids/Menus.h"
#include "res/ids/Trunk.h"

namespace ovram {

namespace {

// The identifier of an SFP module, and the connectors named.
constexpr std::uint16_t kIdentifierSfp = 3;
constexpr std::uint16_t kConnectorSc = 1;
constexpr std::uint16_t kConnectorLc = 7;

// Indexed directly by the record's encoding value, so the order is fixed: 3 gives NRZ. Values from
// 6 up lie outside the table and are shown as Reserved.
constexpr const char* kEncodings[] = {"Unspecified", "8B10B", "4B5B", "NRZ", "Manchester", "SONET Scrambled"};

// The compliance bits of each row, in the order the texts are taken.
constexpr SfpComplianceBit kSonet[] = {
    {0, "OC 48 short reach, "},
    {1, "OC 48 intermediate reach, "},
    {2, "OC 48 long reach, "},
    {8, "OC 3 multi-mode short reach, "},
    {9, "OC 3 single mode inter. reach, "},
    {10, "OC 3 single mode long reach, "},
    {12, "OC 12 multi-mode short reach, "},
    {13, "OC 12 single mode inter. reach, "},
    {14, "OC 12 single mode long reach, "},
};
// One text at most is shown from this table, so its entries carry no trailing ", ". The tables
// passed to SfpJoinedList need that ending, because it cuts two characters off the result.
constexpr SfpComplianceBit kEthernet[] = {
    {16, "1000BASE-SX"}, {17, "1000BASE-LX"}, {18, "1000BASE-CX"}, {19, "1000BASE-Tn"}};
constexpr SfpComplianceBit kLinkLength[] = {{28, "Long distance(L)"},
                                            {29, "Intermediate distance(I)"},
                                            {30, "Short distance(S)"},
                                            {31, "Very long distance(V)"}};
// Order matters where several bits are set: with 25 and 37 both set, the text of 37 is shown
// because it stands later.
constexpr SfpComplianceBit kTransmitterTechnology[] = {
    {24, "Electrical inter-enclosure(EL)"}, {25, "Longwave laser(LC)"},
    {36, "Longwave laser (LL)"},            {37, "Shortwave laser w/ OFC (SL)"},
    {38, "Shortwave laser w/o OFC (SN)"},   {39, "Electrical intra-enclosure (EL)"}};
constexpr SfpComplianceBit kTransmitterMedia[] = {
    {40, "Single Mode(SM), "},         {42, "Multi-mode 50m(M5), "},         {43, "Multi-mode 62.5m(M6), "},
    {44, "Video Coax(TV), "},          {45, "Miniature Coax(MI), "},         {46, "Shielded Twisted Pair(TP), "},
    {47, "Twin Axial Pair(TW), "}};
constexpr SfpComplianceBit kSpeed[] = {{48, "100 MBytes/Sec"}, {50, "200 MBytes/Sec"}, {52, "400 MBytes/Sec"}};

// The page rows.
enum SfpRow : int {
    // Each value is both an index into SfpInformationValues and a list row, so the order has to
    // match the labels loaded from IDS_ITEMS_SFP_INFORMATION.
    kRowIdentifier,
    kRowConnector,
    kRowSonet,
    kRowEthernet,
    kRowLinkLength,
    kRowTransmitterTechnology,
    kRowTransmitterMedia,
    kRowSpeed,
    kRowEncoding,
    kRowBitRate,
    kRowLength9umKm,
    kRowLength9um,
    kRowLength50um,
    kRowLength62um,
    kRowLengthCopper,
    kRowVendorName,
    kRowVendorOui,
    kRowVendorPartNumber,
    kRowVendorSerialNumber,
    kRowWavelength,
};
// Stops the build when the rows and the array size drift apart, as an extra row would otherwise be
// written past the array's end.
static_assert(kRowWavelength + 1 == kSfpInformationRows);

} // namespace

// Walks the table, not the bytes, so the texts follow the table's order. In kSonet, bits 0 and 12
// give "OC 48 short reach, OC 12 multi-mode short reach".
std::string SfpJoinedList(const std::uint8_t* transceiver, std::span<const SfpComplianceBit> bits)
{
    std::string joined;
    for (const SfpComplianceBit& b : bits)
        if (GetBit(transceiver, b.bit) == 1)
            joined += b.text;
    // Each text ends with ", ": the last one goes without it.
    if (joined.size() >= 2)
        joined.resize(joined.size() - 2);
    return joined;
}

std::string SfpSingleChoice(const std::uint8_t* transceiver, std::span<const SfpComplianceBit> bits)
{
    std::string chosen;
    // The loop does not stop at the first hit; each later set bit replaces the text. Bits 16 and
    // 17 together therefore give 1000BASE-LX.
    for (const SfpComplianceBit& b : bits)
        if (GetBit(transceiver, b.bit) == 1)
            chosen = b.text;
    return chosen;
}

bool SfpRecordHasData(const SfpInfoRecord& record)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&record);
    // The scan starts behind the port index, so a record that is zero apart from its port counts
    // as having no data.
    for (std::size_t at = sizeof record.portIndex; at < sizeof record; ++at)
        if (bytes[at] != 0)
            return true;
    return false;
}

SfpInformationValues SfpInformationTexts(const SfpInfoRecord& record)
{
    SfpInformationValues v;
    v[kRowIdentifier] = record.identifier == kIdentifierSfp ? "SFP" : "Not SFP";
    v[kRowConnector] = record.connector == kConnectorSc ? "SC" : record.connector == kConnectorLc ? "LC" : "Unknown";
    v[kRowSonet] = SfpJoinedList(record.transceiver, kSonet);
    v[kRowEthernet] = SfpSingleChoice(record.transceiver, kEthernet);
    v[kRowLinkLength] = SfpSingleChoice(record.transceiver, kLinkLength);
    v[kRowTransmitterTechnology] = SfpSingleChoice(record.transceiver, kTransmitterTechnology);
    v[kRowTransmitterMedia] = SfpJoinedList(record.transceiver, kTransmitterMedia);
    v[kRowSpeed] = SfpSingleChoice(record.transceiver, kSpeed);
    v[kRowEncoding] = record.encoding < std::size(kEncodings) ? kEncodings[record.encoding] : "Reserved";
    // The bit rate and the lengths appear as the plain numbers of the record, without scaling or a
    // unit.
    v[kRowBitRate] = std::to_string(record.bitRate);
    v[kRowLength9umKm] = std::to_string(record.length9umKm);
    v[kRowLength9um] = std::to_string(record.length9um);
    v[kRowLength50um] = std::to_string(record.length50um);
    v[kRowLength62um] = std::to_string(record.length62um);
    v[kRowLengthCopper] = std::to_string(record.lengthCopper);
    v[kRowVendorName] = FieldText(record.vendorName);
    char oui[12];
    // Two lower-case hex digits per byte, zero-padded: 0, 5, 10 gives "00:05:0a". That takes 8
    // characters and the terminator, which the buffer of 12 holds.
    std::snprintf(oui, sizeof oui, "%02x:%02x:%02x", record.vendorOui[0], record.vendorOui[1], record.vendorOui[2]);
    v[kRowVendorOui] = oui;
    v[kRowVendorPartNumber] = FieldText(record.partNumber);
    // The record names the serial number's field after its place in the
    // module's data; it carries the vendor's serial number.
    v[kRowVendorSerialNumber] = FieldText(record.revision);
    v[kRowWavelength] = std::to_string(record.wavelength) + " nm";
    return v;
}

CSfpInformationStatusDlg::CSfpInformationStatusDlg(ui::Window* parent)
    : CKTabDialog(IDD_SFP_INFORMATION_STATUS, parent)
{
    SetContract({.open = ByMode(PrivilegeFunction::SfpInformation), .needs = Needs::Ne, .reads = kTableSfpInfo});
    // The pages have no window yet, so this just stores the id; the rows are filled when each page
    // initialises.
    for (CSfpInformationPage& page : pages_)
        page.SetItemStringId(IDS_ITEMS_SFP_INFORMATION);
    // The button and the menu command have separate ids but share one handler. ID_EXPORT also
    // arrives from a page's context menu, which forwards it to this dialog.
    OnCommandId(IDC_EXPORT, [this] { Export(); });
    OnCommandId(ID_EXPORT, [this] { Export(); });
    OnCommandId(ID_CLOSE, [this] { OnCancel(); });
}

bool CSfpInformationStatusDlg::OnInitDialog()
{
    if (!CKTabDialog::OnInitDialog())
        return false;
    // The titles are collected first and copied into strings, so the store lock is released before
    // any page is added.
    std::string titles[kPorts];
    {
        CDataStore& store = BaseHost().Store();
        const CStoreLock hold(store);
        CNeRecord* ne = hold.Held() ? store.FindNe(static_cast<std::uint32_t>(GetNeId())) : nullptr;
        // Without the lock or the NE the model is 0 and no level is looked up; the titles then
        // fall back to "Port 1" and "Port 2".
        const std::uint32_t model = ne != nullptr ? ne->root.GetDetectedType() : 0;
        for (int port = 1; port <= kPorts; ++port) {
            const EntityAddress address = ControllerPortAddress(1, port, model);
            const char* level = ne != nullptr && address.count != 0 ? store.FormatEntityLevel(ne, address) : nullptr;
            titles[port - 1] = std::string("Port ") + (level != nullptr && *level != 0 ? level : std::to_string(port));
        }
    }
    const ui::Rect area = GetDlgItem(IDC_SFP_AREA)->GetRectInParent();
    for (int port = 1; port <= kPorts; ++port) {
        AddPage(IDD_SFP_INFORMATION_PAGE, &Page(port), titles[port - 1].c_str());
        // MoveToRect does nothing for a page without a window, so it has to come after AddPage.
        Page(port).MoveToRect(area);
    }
    return true;
}

void CSfpInformationStatusDlg::OnFirstShowHook()
{
    SetTitle(title::kNe | title::kLocation);
    Refresh();
}

void CSfpInformationStatusDlg::Refresh()
{
    // Clearing comes before the read, so a failed read or a port without data leaves blank values,
    // not those of an earlier read.
    for (CSfpInformationPage& page : pages_)
        page.ClearValues();
    // The key is a whole record of zeros.
    const SfpInfoRecord key{};
    std::vector<SfpInfoRecord> records;
    if (Read(key, records) != 0)
        return;
    for (const SfpInfoRecord& record : records) {
        // The page is chosen by the port decoded from the record's index, not by the record's
        // position in the answer. Ports outside 1..kPorts have no page and are skipped.
        const int port = EntityIndexToAddress(record.portIndex).port;
        if (port < 1 || port > kPorts || !SfpRecordHasData(record))
            continue;
        const SfpInformationValues values = SfpInformationTexts(record);
        for (int row = 0; row < kSfpInformationRows; ++row)
            Page(port).SetValue(row, values[static_cast<std::size_t>(row)]);
        // The longest texts (the joined lists) decide the widths.
        Page(port).AutoSizeColumns(IDC_LIST);
    }
}

void CSfpInformationStatusDlg::Export()
{
    CKDialog* current = GetCurrentPage();
    // The search by page yields the port number needed for the file stem, such as GbicStatPort2.
    // If neither page is in front, nothing is exported.
    for (int port = 1; port <= kPorts; ++port) {
        if (current != &Page(port))
            continue;
        const std::string stem = "GbicStatPort" + std::to_string(port);
        ExportList(*this, Page(port).List(), stem, GetText() + " - " + GetPageTitle(current));
    }
}

} // namespace ovram
