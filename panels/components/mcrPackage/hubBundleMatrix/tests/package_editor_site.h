// The package editor's site for its tests: the package infodrivers, the combiner and the level
// routers, the title, format, destination-list and highway-manager devices, and a workstation
// whose desk package monitor is combiner destination 9. The page is created with the real level
// rows and device grid its layouts place.
#pragma once

#include "panel_host/group_selector.h"
#include "panel_host/test_helpers.h"
#include "panel_host/testing.h"

#include <string>
#include <vector>

namespace package_editor {

using namespace panel_host;
using panel_host::testing::tp;

constexpr const char* folder = "components/mcrPackage/hubBundleMatrix";

constexpr int sourcePackages = 60;
constexpr int destPackages = 61;
constexpr int combiner = 20;
constexpr int sdhd1 = 21;
constexpr int sdhd2 = 22;
constexpr int lawo = 23;
constexpr int cfqControl = 24;
constexpr int highway1 = 25;
constexpr int highway2 = 26;
constexpr int scePti = 27;
constexpr int sceFormat = 28;
constexpr int sceTitle = 30;
constexpr int dstTitle = 31;
constexpr int autoTitle = 32;
constexpr int sourceCount = 12;
constexpr int destCount = 10;
constexpr int deskPackage = 9;
constexpr int workstation = 3;

inline SiteBuilder packageSite() {
    SiteBuilder site;
    site.instance("scepkgs", sourcePackages)
        .instance("dstpkgs", destPackages)
        .instance("Q7_Rtr_Combiner", combiner)
        .instance("Q7_Rtr_SDHD1", sdhd1)
        .instance("Q7_Rtr_SDHD2", sdhd2)
        .instance("Q7_Rtr_SMR", sdhd1)
        .instance("Q7_Rtr_LAWO", lawo)
        .instance("Q7_Rtr_CFQControlID", cfqControl)
        .instance("Q7_Rtr_HighwayMgrControlID1", highway1)
        .instance("Q7_Rtr_HighwayMgrControlID2", highway2)
        .instance("Q7_Rtr_CombinerScePTI", scePti)
        .instance("Q7_Rtr_SceFormatID", sceFormat)
        .instance("scetitle", sceTitle)
        .instance("dsttitle", dstTitle)
        .instance("autotitle", autoTitle);
    site.router(combiner, sourceCount, destCount, "PKG S", "PKG D");
    // SDHD1 and SDHD2 share most names; "CAM 9" exists only on SDHD1.
    site.router(sdhd1, 8, 8, "CAM ", "MON ");
    site.router(sdhd2, 8, 8, "CAM ", "MON ");
    site.name(sdhd1, 0, 9, "CAM 9").databaseSize(sdhd1, 0, 9);
    site.name(sdhd2, 0, 3, "CAM 3B");
    for (int i = 1; i <= 8; ++i) {
        site.name(sdhd1, 2, i, "Camera " + std::to_string(i));
    }
    site.router(lawo, 6, 6, "MIC ", "SPK ");
    site.name(lawo, 7, 4, "mono");
    site.names(combiner, 6, 5001, {"7,9,11"}).names(combiner, 6, 5101, {"101,102,103"});
    // Source 5 of SDHD1 ("CAM 5") is MAB 12 of the highway manager, with its booking slot 40.
    site.name(highway1, 6, 12, "CAM 5").name(highway1, 6, 512, "4").name(highway1, 6, 1012, "40");
    site.name(highway1, 6, 5512, "5,0");
    site.info(highway2, 4004, "37");
    site.workstation(workstation)
        .workstationSetting(workstation, "monitoring_position", "MCR1_Desk")
        .configChild("monitoring_positions.MCR1_Desk", {{"id", "DeskPackage3"}, {"value", std::to_string(deskPackage)}});
    site.crosspoint(combiner, deskPackage, 4);
    return site;
}

// The page with no parameters yet, its device panel's group selector the simulator's stand-in.
inline Component& createPage(Host& host) {
    host.registerStub("Device_Groups", groupSelectorStandIn());
    return host.create(KELM_PLUGIN_PATH, folder);
}

// The page as its enclosing layout places it: kind, title instances, then package instance and
// number; the load runs 300 ms later.
inline Component& openPage(panel_host::testing::TestHost& host, int pac, int slot, bool autoTitle = true) {
    Component& page = createPage(host);
    page.parent("Pac=" + std::to_string(pac));
    page.parent("SceTitle=scetitle");
    page.parent("DstTitle=dsttitle");
    if (autoTitle) {
        page.parent("AutoTitle=autotitle");
    }
    page.parent(pac == 0 ? "instance=scepkgs" : "instance=dstpkgs");
    page.parent("slot=" + std::to_string(slot));
    host.advance(300);
    // The rows register their slot 300 ms after the load gave it to them.
    host.advance(300);
    return page;
}

// The package slot as 19 items, with the given items set.
inline std::string packageText(const std::vector<std::pair<int, int>>& items) {
    std::vector<int> list(19, 0);
    for (const auto& [item, index] : items) {
        list[item] = index;
    }
    std::string text;
    for (size_t i = 0; i < list.size(); ++i) {
        text += (i ? "," : "") + std::to_string(list[i]);
    }
    return text;
}

inline HostOptions delivery(Delivery mode) {
    HostOptions options;
    options.delivery = mode;
    return options;
}

inline const char* modeName(Delivery mode) { return mode == Delivery::Nested ? "nested" : "queued"; }

inline std::string slot(const Host& host, int device, int index) {
    std::string text;
    host.devices().slot(device, index, &text);
    return text;
}

inline int crosspoint(const Host& host, int device, int dest) {
    int source = -1;
    host.devices().crosspoint(device, dest, &source);
    return source;
}

// The operator presses a row's caption; the row reports "leveldata" and the page selects it.
inline void selectRow(Host& host, Component& page, const std::string& row) {
    page.child(row).click("1", "Edit");
    host.runUntilIdle();
}

inline bool anyDebugHas(const Component& page, const std::string& part) {
    for (const auto& line : page.debug()) {
        if (line.find(part) != std::string::npos) return true;
    }
    return false;
}

}  // namespace package_editor
