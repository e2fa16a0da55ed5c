#pragma once
// What loop diagnosis and loop monitoring share: a tabbed dialog of result
// pages over the frame control, the NE's test state and failure reason,
// Start, Graph of the current tone page and Export of the current page.
// The derived dialog adds its pages (AddResultPage) and runs the test
// (OnStart); this base keeps Graph enabled exactly while a tone page is on
// show after a successful test.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/Settings.h"
#include "kit/KTabDialog.h"
#include "xdsl/LoopTestLogic.h"

namespace ovram {

class CLoopTonePage;

class CLoopTestTabDlg : public CKTabDialog {
public:
    const std::string& GetStatusText() const { return status_; }

protected:
    // A result page: its tab, and for a tone page the chart's template
    // setting and y-axis title; its export stem and title.
    struct ResultPage {
        CKDialog* page = nullptr;
        CLoopTonePage* tone = nullptr; // null for the rate page
        const char* tab = "";
        Setting chartSetting{};
        const char* yAxis = "";
        const char* exportStem = "";
        const char* exportTitle = "";
    };

    CLoopTestTabDlg(int templateId, ui::Window* parent);

    bool OnInitDialog() override;
    void OnPageChanged(int tabIndex, int tabControlId) override;
    int OnCommandHook(int id, int code) override;

    virtual void OnStart() = 0;

    // Adds the page as a tab placed over the frame, cleared and filled.
    void AddResultPage(int templateId, const ResultPage& page);
    // Every tone page: the unit and the digits its values are shown with.
    static void SetToneDisplay(CLoopTonePage& page, const char* unit, int digits);

    void ShowState(const char* status, const char* reason);
    // The state query's answer: occupied, or available with Start enabled.
    void ShowStateBeforeTest(std::uint32_t state);
    // After a run: its status, Start where another run may go, the reason
    // of a failure (texts up to lastReason).
    void ShowRunResult(std::uint32_t result, std::uint32_t reason, std::uint32_t lastReason);
    // All result pages emptied, and Graph and Export disabled.
    void ClearResults();
    // A result in the pages: their lists refilled, Graph (on a tone page)
    // and Export enabled.
    void ShowResults();
    // The has-result flags of all pages.
    void SetHasResult(bool on);

    // A per-tone array of a (packed) result record, copied out.
    template <class Raw, std::size_t N, class Record>
    static std::array<Raw, N> RawTones(const Record& record, std::size_t offset)
    {
        static_assert(sizeof(Raw) * N <= sizeof(Record));
        std::array<Raw, N> tones{};
        std::memcpy(tones.data(), reinterpret_cast<const std::uint8_t*>(&record) + offset, sizeof tones);
        return tones;
    }
    // A tone page's values from raw tones, each converted (the raw "not
    // available" value into the page's mark).
    using Convert16 = std::int32_t (*)(std::uint16_t, std::int32_t);
    using Convert8 = std::int32_t (*)(std::uint8_t, std::int32_t);
    static void FillTones(CLoopTonePage& page, std::span<const std::uint16_t> up,
                          std::span<const std::uint16_t> down, Convert16 convert);
    static void FillTones(CLoopTonePage& page, std::span<const std::uint8_t> up, std::span<const std::uint8_t> down,
                          Convert8 convert);

    std::uint32_t Port() const { return static_cast<std::uint32_t>(GetEntity().Index()); }

    std::vector<ResultPage> pages_;

private:
    const ResultPage* CurrentResultPage() const;
    void UpdateGraphButton();
    void OnGraph();
    void OnExport();

    std::string status_;
};

} // namespace ovram
