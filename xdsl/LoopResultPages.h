#pragma once
// The pages the per-port line measurements are shown on: CLoopTonePage, one
// value per DMT tone (upstream tones 0..63, downstream 0..511) with a chart
// of both directions, and CLoopRatePage, five summary rows with a downstream
// and an upstream value. The hosting dialog owns the measurement: it sets a
// page's display settings before the page's window is made, writes the
// values, marks whether they are a result, and asks the page to redraw.
//
//   CLoopTonePage page;
//   page.SetValueDigits(1);                     // before the window is made
//   page.SetUnitText("dB");
//   (void)page.Create(this, true);
//   page.MoveToRect(frameRect);
//   page.ClearValues();
//   page.Downstream()[200] = -235;              // shows "-23.5"
//   page.FillList();
//   page.SetHasResult(true);
//   page.SetChartTexts(templateFile, caption, "Tone", "dB");
//   page.OnGraph();                             // what the host's Graph does
//
// A value is shown as value / 10^digits, or as "--" (kLoopNoValue: nothing
// was measured) or "NA" (kLoopNotAvailable: the line reported none). The
// tone list sorts numerically by a value column, rows of equal texts in
// tone order; the chart reads the list sorted by tone and the person's sort
// is put back afterwards.

#include <array>
#include <cstdint>
#include <string>

#include "gfx/Geometry.h"
#include "kit/KDialog.h"

namespace ovram {

// No value was measured: "--".
inline constexpr std::int32_t kLoopNoValue = 0x7FFFFFFF;
// The line reported the value as not available: "NA" (tone pages).
inline constexpr std::int32_t kLoopNotAvailable = 0x7FFFFFFE;

// The text of a tone cell: the marks, else the value with that many
// decimal digits.
std::string LoopToneText(std::int32_t value, std::uint8_t digits);
// The text of a rate cell: "--" for kLoopNoValue, else the value unscaled.
std::string LoopRateText(std::int32_t value);

class CLoopTonePage : public CKDialog {
public:
    static constexpr int kUpstreamTones = 64;
    static constexpr int kDownstreamTones = 512;
    // List columns.
    static constexpr int kColTone = 0;
    static constexpr int kColUpstream = 1;
    static constexpr int kColDownstream = 2;
    static constexpr std::size_t kMaxUnitText = 15;
    static constexpr std::size_t kMaxChartFile = 127;
    static constexpr std::size_t kMaxChartTitle = 127;
    static constexpr std::size_t kMaxAxisTitle = 31;

    explicit CLoopTonePage(ui::Window* parent = nullptr);

    // Display settings, before the page's window is made.
    void SetValueDigits(std::uint8_t digits) { digits_ = digits; }
    std::uint8_t GetValueDigits() const { return digits_; }
    void SetUnitText(const char* unit);

    std::array<std::int32_t, kUpstreamTones>& Upstream() { return upstream_; }
    std::array<std::int32_t, kDownstreamTones>& Downstream() { return downstream_; }
    const std::array<std::int32_t, kUpstreamTones>& Upstream() const { return upstream_; }
    const std::array<std::int32_t, kDownstreamTones>& Downstream() const { return downstream_; }

    // Whether the values are a measurement result (Graph and Export need one).
    void SetHasResult(bool on) { hasResult_ = on; }
    bool HasResult() const { return hasResult_; }

    // What the next chart is drawn with: its template file (empty: the
    // default layout), title and axis titles.
    void SetChartTexts(const std::string& templateFile, const std::string& title, const std::string& xTitle,
                       const std::string& yTitle);

    // Puts the page onto a rectangle of its parent's client area; the list
    // fills the page.
    void MoveToRect(const ui::Rect& rectInParent);
    // Every value to kLoopNoValue.
    void ClearValues();
    // The list brought up to the stored values, in its current order.
    void FillList();
    // The chart of both directions over the tones (modal).
    void OnGraph();

    ui::ListView* List() const { return GetListCtrlById(IDC_LIST); }

protected:
    bool OnInitDialog() override;

private:
    void PopMenu();
    void ToHost(int command);

    std::uint8_t digits_ = 0;
    std::string unit_;
    std::array<std::int32_t, kUpstreamTones> upstream_{};
    std::array<std::int32_t, kDownstreamTones> downstream_{};
    bool hasResult_ = false;
    std::string chartFile_;
    std::string chartTitle_;
    std::string xTitle_;
    std::string yTitle_;
};

class CLoopRatePage : public CKDialog {
public:
    static constexpr int kRows = 5;
    static constexpr int kColItem = 0;
    static constexpr int kColDownstream = 1;
    static constexpr int kColUpstream = 2;
    // The rows, in their order.
    enum Row : int { kAttainableRate = 0, kLoopAttenuation, kSignalAttenuation, kSnrMargin, kTxPower };

    explicit CLoopRatePage(ui::Window* parent = nullptr);

    std::array<std::int32_t, kRows>& Downstream() { return downstream_; }
    std::array<std::int32_t, kRows>& Upstream() { return upstream_; }
    void SetHasResult(bool on) { hasResult_ = on; }
    bool HasResult() const { return hasResult_; }

    void MoveToRect(const ui::Rect& rectInParent);
    // All ten values to kLoopNoValue.
    void ClearValues();
    void FillList();

    ui::ListView* List() const { return GetListCtrlById(IDC_LIST); }

protected:
    bool OnInitDialog() override;

private:
    std::array<std::int32_t, kRows> downstream_{};
    std::array<std::int32_t, kRows> upstream_{};
    bool hasResult_ = false;
};

} // namespace ovram
