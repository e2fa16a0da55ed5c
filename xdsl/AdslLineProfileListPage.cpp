/*
 * Turns an ADSL line profile into the five texts of its list row and supplies the resource ids,
 * table codes and filter that make the generic profile list page work for this kind.
 */
#include "xdsl/AdslLineProfileListPage.h"

#include <cstdio>

#include "res/ids/Profiles.h"
#include "res/ids/Strings.h"
#include "xdsl/AdslLineProfileRules.h"

namespace ovram {

std::array<std::string, 5> AdslLineProfileRowTexts(const AdslLineProfileRecord& r)
{
    // A record holds separate rates for the fast and interleaved channels; only the pair of its
    // own channel is shown.
    const bool fast = r.lineType == kChannelFast;
    const auto pair = [](std::uint32_t max, std::uint32_t min) {
        char text[40];
        // The division drops fractions of a kbps. Each number is padded to six places, so the rows
        // line up for rates up to 999999.
        std::snprintf(text, sizeof text, "%6ld / %6ld", static_cast<long>(max / kKbps), static_cast<long>(min / kKbps));
        return std::string(text);
    };
    return {profile_page::NameOf(r), fast ? "fast" : "interleave",
            r.rateMode == kRateAdaptiveStartup   ? "adaptive/startup"
            : r.rateMode == kRateAdaptiveRuntime ? "adaptive/runtime"
                                                 : "fixed",
            fast ? pair(r.upFastMaxRate, r.upFastMinRate) : pair(r.upInterleaveMaxRate, r.upInterleaveMinRate),
            fast ? pair(r.downFastMaxRate, r.downFastMinRate) : pair(r.downInterleaveMaxRate, r.downInterleaveMinRate)};
}

const int AdslLineKind::kPage = IDD_ADSL_LINE_PROFILE_PAGE;
const int AdslLineKind::kColumns = IDS_COL_ADSL_LINE_PROFILES;
const int AdslLineKind::kDownloadQuestion = IDS_ASK_DOWNLOAD_TEMPLATE_RETRAIN;
// The entries go by position: read, create and delete for an NE, then the same for templates, and
// last the deletion of all templates.
const ProfileTables AdslLineKind::kTables{
    kTableAdslLineProfiles,         kTableAdslLineProfileCreate,         kTableAdslLineProfileDelete,
    kTableAdslLineProfileTemplates, kTableAdslLineProfileTemplateCreate, kTableAdslLineProfileTemplateDelete,
    kTableAdslLineProfileTemplateDeleteAll};

// Only the channels the dialog can show are listed and kept.
bool AdslLineKind::Keep(const Record& r) { return r.lineType == kChannelFast || r.lineType == kChannelInterleave; }

} // namespace ovram
