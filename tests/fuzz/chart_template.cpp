// Chart template files from any bytes: the reader either refuses the text or
// gives a set-up within its bounds, and what it gives, written out and read
// again, is the same set-up.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ChartTemplate.h"

using namespace ovram::ui;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ChartTemplateResult r = ParseChartTemplate(text);
    if (!r.chart)
        return r.error.empty() ? (std::abort(), 0) : 0;
    const ChartTemplate& t = *r.chart;
    if (t.series.size() > static_cast<size_t>(kChartMaxSeries) || t.tools.size() > static_cast<size_t>(kChartMaxTools)
        || t.header.size() > static_cast<size_t>(kChartMaxHeaderLines))
        std::abort();
    for (const ChartSeriesSpec& s : t.series)
        if (s.title.size() > kChartMaxTitle || s.color > 0xFFFFFF || s.axis == ChartAxis::Bottom)
            std::abort();
    const ChartTemplateResult again = ParseChartTemplate(FormatChartTemplate(t));
    if (!again.chart || again.chart->series != t.series || again.chart->tools != t.tools
        || again.chart->header != t.header || again.chart->leftTitle != t.leftTitle
        || again.chart->rightTitle != t.rightTitle || again.chart->bottomTitle != t.bottomTitle
        || again.chart->view3d != t.view3d)
        std::abort();
    return 0;
}
