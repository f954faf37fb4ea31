// Small helpers that plug-in tests share beside the fixture (panel_host/testing.h).
//
//     DeskSite site(3, "ST1", {{"HDRouter", "hdrtr"}});   // workstation 3 in ops area ST1
//     site.instance("hdrtr", 5).router(5, 32, 32);
//     EXPECT_THAT(screen.sent(), Contains(tp("instance=hdrtr", "TAKE")));
#pragma once

#include "panel_host/site_builder.h"

#include <string>
#include <utility>
#include <vector>

namespace panel_host::testing {

// The command text of a textPut: TP '<text>' '<panel>' '<control>'.
inline std::string tp(const std::string& text, const std::string& control, const std::string& panel = "1") {
    return "TP '" + text + "' '" + panel + "' '" + control + "'";
}

// The site of a studio workstation: the workstation the site runs as, placed in an ops area whose
// settings its screens read at start-up (each the "value" of ops_areas.<area>.<key>).
class DeskSite : public SiteBuilder {
public:
    using AreaSettings = std::vector<std::pair<std::string, std::string>>;

    DeskSite(int workstation, std::string area, const AreaSettings& settings = {})
        : DeskSite(SiteBuilder(), workstation, std::move(area), settings) {}
    // The same on top of a site already set up.
    DeskSite(SiteBuilder base, int workstation, std::string area, const AreaSettings& settings = {})
        : SiteBuilder(std::move(base)), area_(std::move(area)) {
        this->workstation(workstation).workstationSetting(workstation, "ops_area", area_);
        for (const auto& [key, value] : settings) areaSetting(key, value);
    }

    DeskSite& areaSetting(const std::string& key, const std::string& value) {
        config("ops_areas." + area_ + "." + key, {{"value", value}});
        return *this;
    }

private:
    std::string area_;
};

}  // namespace panel_host::testing
