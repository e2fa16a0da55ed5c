// The sort keys a list written cell by cell declares beyond plain kinds:
// numbers among marks ("--", "NA"), a rank table read backwards, the
// dialog's records by index (a key made of the record, a rank, a text
// without regard to case alone, no key), and records looked up by key,
// one of them gone, with rows found equal keeping their places; and the
// column flags each list of a dialog keeps for itself.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/KDialog.h"
#include "kit/ListColumns.h"
#include "kit/ListRecords.h"
#include "platform/TestDriver.h"
#include "tests/app/AppFixture.h"
#include "tests/app/BaseFixture.h"
#include "tests/app/ListDialogIds.h"

namespace ovram {
namespace {

struct Alarm {
    char name[12] = {};
    std::int32_t severity = 0;
    std::uint32_t time = 0; // a signed number on the wire
};

Alarm MakeAlarm(const char* name, std::int32_t severity, std::uint32_t time)
{
    Alarm a;
    std::strncpy(a.name, name, sizeof a.name - 1);
    a.severity = severity;
    a.time = time;
    return a;
}

struct Fact {
    std::string name;
};

// The least severe first: none, info, warning, minor, major, critical.
const std::vector<int> kRanks = {0, 5, 4, 3, 2, 1};

class CSortKeysDlg : public CKDialog {
public:
    explicit CSortKeysDlg(bool keyed) : CKDialog(IDD_LINK_LIST), keyed_(keyed)
    {
        SetContract(kChecksNothingAtOpen);
    }

    std::vector<Alarm> alarms = {MakeAlarm("beta", 2, 0xFFFFFFF0u), MakeAlarm("Alpha", 1, 5),
                                 MakeAlarm("alpha", 7, 5), MakeAlarm("gamma", 0, 100),
                                 MakeAlarm("aardvark", 3, 5)};
    std::map<std::intptr_t, Fact> facts = {{10, {"b"}}, {20, {"a"}}, {40, {"A"}}};
    // How often the keyed list looked its records up, and the keys it asked for.
    int lookups = 0;
    std::vector<std::intptr_t> keysRead;

protected:
    bool OnInitDialog() override
    {
        CKDialog::OnInitDialog();
        SetListColumnsById(IDS_COL_LINKS, IDC_LINK_LIST);
        SetListColumnsById(IDS_COL_CELLS, IDC_CELL_LIST);
        auto* records = Item<ui::ListView>(IDC_LINK_LIST);
        if (keyed_) {
            // Keys in the order 10, 40, 20, 30; 30 names no record.
            for (std::intptr_t key : {10, 40, 20, 30}) {
                const int row = records->InsertItem(records->GetItemCount(), std::to_string(key));
                records->SetItemData(row, key);
            }
            SortRecordsBy(IDC_LINK_LIST,
                          KeyedRecordColumns<Fact>(
                              [this](const std::vector<std::intptr_t>& keys) {
                                  ++lookups;
                                  std::vector<std::optional<Fact>> found;
                                  for (std::intptr_t key : keys) {
                                      keysRead.push_back(key);
                                      const auto at = facts.find(key);
                                      found.push_back(at != facts.end() ? std::optional<Fact>(at->second)
                                                                        : std::nullopt);
                                  }
                                  return found;
                              },
                              {CaselessColumn(&Fact::name), UnorderedColumn<Fact>()},
                              BoundListColumns::Ties::ListOrder));
        } else {
            for (std::size_t i = 0; i < alarms.size(); ++i) {
                const int row = records->InsertItem(static_cast<int>(i), alarms[i].name);
                records->SetItemData(row, static_cast<std::intptr_t>(i));
            }
            SortRecordsBy(IDC_LINK_LIST,
                          RecordColumns(alarms, {CaselessColumn(&Alarm::name), RankColumn(&Alarm::severity, kRanks),
                                                 ThenBy(KeyColumn<Alarm>([](const Alarm& a) {
                                                            return static_cast<std::int32_t>(a.time);
                                                        }),
                                                        CaselessColumn(&Alarm::name)),
                                                 UnorderedColumn<Alarm>()}));
        }
        const char* cells[][3] = {{"x", "10", "Major"}, {"y", "9", "Critical"}, {"z", "--", "Minor"},
                                  {"u", "NA", "Major"}, {"v", "--", "?"},       {"w", "", "Minor"}};
        auto* list = Item<ui::ListView>(IDC_CELL_LIST);
        for (int r = 0; r < 6; ++r) {
            const int row = list->InsertItem(r, cells[r][0]);
            list->SetItemText(row, 1, cells[r][1]);
            list->SetItemText(row, 2, cells[r][2]);
            list->SetItemData(row, 100 + r);
        }
        SortCellsBy(IDC_CELL_LIST, {{CellOrder::Text},
                                    {CellOrder::NumericText},
                                    {CellOrder::Rank, -1, {"Critical", "Major", "Minor"}, true}});
        return true;
    }

private:
    bool keyed_;
};

std::string ItemData(const ui::ListView& list)
{
    std::string text;
    for (int row = 0; row < list.GetItemCount(); ++row)
        text += std::to_string(list.GetItemData(row)) + " ";
    return text;
}

class ListSortKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::ParseTemplates(test::ReadFile(test::SourcePath("tests/app/ListDialog.rsc")).c_str());
    }
    void Run(CSortKeysDlg& dlg, const std::function<void(ui::Dialog&)>& action)
    {
        router.On(IDD_LINK_LIST, [&](ui::Dialog& d) {
            action(d);
            d.EndDialog(ui::IDCANCEL);
        });
        dlg.DoModal();
    }

    test::BaseHostFixture host;
    test::ModalRouter router;
};

TEST_F(ListSortKeysTest, EachKeyOrdersItsColumnAndASecondClickReversesIt)
{
    struct Case {
        const char* what;
        int list;
        int column;
        const char* upwards; // item data after the click that sorts upwards
    } cases[] = {
        {"numbers after the marks, \"--\" before \"NA\", an empty cell first, equal marks by item data",
         IDC_CELL_LIST, 1, "105 102 104 103 101 100 "},
        {"a rank table read backwards, ties too; a text not ranked last", IDC_CELL_LIST, 2,
         "105 102 103 100 101 104 "},
        {"names without regard to case alone: twins by item data", IDC_LINK_LIST, 0, "4 1 2 0 3 "},
        {"severity by its rank, a value not ranked first", IDC_LINK_LIST, 1, "2 3 4 0 1 "},
        {"a time as a signed number, then the name", IDC_LINK_LIST, 2, "0 4 1 2 3 "},
        {"no key: item data", IDC_LINK_LIST, 3, "0 1 2 3 4 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSortKeysDlg dlg(false);
        Run(dlg, [&](ui::Dialog& d) {
            auto* list = d.Item<ui::ListView>(c.list);
            std::string upwards, downwards;
            for (int click = 0; click < 2; ++click) {
                ui::test::ClickHeader(*list, c.column);
                (dlg.GetSortDirection() == 2 ? downwards : upwards) = ItemData(*list);
            }
            EXPECT_EQ(upwards, c.upwards);
            std::vector<std::string> words;
            for (std::size_t at = 0, end; (end = upwards.find(' ', at)) != std::string::npos; at = end + 1)
                words.insert(words.begin(), upwards.substr(at, end - at));
            std::string reversed;
            for (const std::string& w : words)
                reversed += w + " ";
            EXPECT_EQ(downwards, reversed);
        });
    }
}

TEST_F(ListSortKeysTest, RecordsLookedUpByKeyPutAGoneOneFirstAndKeepEqualRowsInPlace)
{
    CSortKeysDlg dlg(true);
    Run(dlg, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LINK_LIST);
        // The first show sorted by name upwards: 30 names no record; "a"
        // and "A" are equal and keep the order they were listed in.
        EXPECT_EQ(ItemData(*list), "30 40 20 10 ");
        ui::test::ClickHeader(*list, 0);
        EXPECT_EQ(ItemData(*list), "10 40 20 30 ");
        ui::test::ClickHeader(*list, 1);
        EXPECT_EQ(ItemData(*list), "10 40 20 30 ") << "a column without a key leaves every row in place";
        // A record that goes while the list is open sorts first from then on.
        dlg.facts.erase(10);
        ui::test::ClickHeader(*list, 0);
        EXPECT_EQ(ItemData(*list), "40 20 10 30 ") << "downwards: the gone records last";
        // A record that changes between two sorts is read afresh by the next.
        dlg.facts[20].name = "c";
        ui::test::ClickHeader(*list, 0);
        EXPECT_EQ(ItemData(*list), "10 30 40 20 ") << "upwards: \"c\" after \"A\"";
    });
}

TEST_F(ListSortKeysTest, ASortOfRecordsLookedUpByKeyReadsEachRowOnce)
{
    CSortKeysDlg dlg(true);
    Run(dlg, [&](ui::Dialog& d) {
        auto* list = d.Item<ui::ListView>(IDC_LINK_LIST);
        for (int click = 0; click < 3; ++click) {
            SCOPED_TRACE("click " + std::to_string(click + 1));
            dlg.lookups = 0;
            dlg.keysRead.clear();
            const std::string before = ItemData(*list);
            ui::test::ClickHeader(*list, 0);
            EXPECT_EQ(dlg.lookups, 1) << "one lookup per sort, not one per comparison";
            std::string read;
            for (std::intptr_t key : dlg.keysRead)
                read += std::to_string(key) + " ";
            EXPECT_EQ(read, before) << "every row's key once, in the list's order";
        }
    });
}

TEST_F(ListSortKeysTest, EachListKeepsItsOwnColumnFlags)
{
    CSortKeysDlg dlg(false);
    Run(dlg, [&](ui::Dialog&) {
        // Column 3: "^State" of the records, "<Last Seen" of the cells.
        EXPECT_EQ(dlg.GetColumnCellAlign(3, IDC_LINK_LIST), colflag::kCellCenter);
        EXPECT_EQ(dlg.GetColumnCellAlign(3, IDC_CELL_LIST), colflag::kCellLeft);
        dlg.SetColumnHidden(1, 1, IDC_CELL_LIST);
        dlg.SetColumnStretch(0, 1, IDC_LINK_LIST);
        EXPECT_EQ(dlg.IsColumnHidden(1, IDC_CELL_LIST), 1);
        EXPECT_EQ(dlg.Item<ui::ListView>(IDC_CELL_LIST)->GetColumnWidth(1), 0);
        EXPECT_EQ(dlg.IsColumnHidden(1, IDC_LINK_LIST), 0) << "the other list's column stays";
        EXPECT_GT(dlg.Item<ui::ListView>(IDC_LINK_LIST)->GetColumnWidth(1), 0);
        EXPECT_EQ(dlg.IsColumnStretch(0, IDC_CELL_LIST), 0);
        // The forms without a list are the main list's; a list never given
        // flags has the default ones.
        EXPECT_EQ(dlg.GetColumnFlags(0), colflag::kDefault);
        EXPECT_EQ(dlg.GetColumnFlags(5, 0xFFFF, IDC_CELL_LIST), colflag::kDefault);
    });
}

} // namespace
} // namespace ovram
