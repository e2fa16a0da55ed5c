#pragma once
// CChartDlgBase: what the graph window and the live graph window share: the
// chart control with its buttons (print preview, save, show all, hide all,
// 2D / 3D, the editor behind [CHART] EDITBUTTON), the chart template file and
// the titles the caller sets, the series colours of the settings, and the
// working directory, which the chart's file and print dialogs may change.

#include <cstdint>
#include <random>
#include <string>

#include "kit/KDialog.h"
#include "platform/Chart.h"

namespace ovram {

class CChartDlgBase : public CKDialog {
public:
    static constexpr std::size_t kMaxTemplateFile = 127;
    static constexpr std::size_t kMaxChartTitle = 127;
    static constexpr std::size_t kMaxAxisTitle = 63;

    CChartDlgBase(int templateId, ui::Window* parent);

    // Null or empty: none.
    void SetTemplateFile(const char* file);
    // Each may be null (empty).
    void SetAxisTitles(const char* title, const char* bottom, const char* left, const char* right);

    const std::string& GetTemplateFile() const { return templateFile_; }
    const std::string& GetChartTitle() const { return title_; }
    ui::Chart* GetChart() const;

protected:
    bool OnInitDialog() override;
    void OnDestroyHook() override;

    // The first steps of the first show: the Edit Chart button by the
    // settings, the working directory kept, the template loaded (one with
    // fewer than minSeries series counts as not loaded and is forgotten),
    // the header emptied. False when the chart is gone.
    bool BeginChart(int minSeries);
    // The 3D button's text by the chart's view, and every series emptied.
    void PrepareSeries();
    // Bottom, left and right axis titles as the caller set them.
    void ApplyAxisTitles();
    // The header's only line: the chart title, when there is one.
    void ApplyHeader();
    // The colour of series s: [CHART] SERIESCOLOR<s+1> for the first
    // SERIESCOLORCNT series, else a colour of random components.
    ui::Color SeriesColorFor(int series);
    // Whether a template file was loaded at the first show.
    bool TemplateLoaded() const { return !templateFile_.empty(); }
    // Back to the directory of the first show.
    void RestoreWorkingDirectory();

    // Edit Chart; the live chart pauses around it.
    virtual void OnEditChart();
    // The person undid a zoom: both vertical axes scale themselves again.
    void OnChartNotify(ui::Chart::ZoomEvent event);

private:
    void OnPrintChart();
    void OnSaveChart();
    void OnShowAll(bool shown);
    void OnToggle3D();
    std::string ProfilePath() const;

    std::string templateFile_;
    std::string title_;
    std::string bottom_;
    std::string left_;
    std::string right_;
    std::string savedDirectory_;
    std::mt19937 random_;
};

} // namespace ovram
