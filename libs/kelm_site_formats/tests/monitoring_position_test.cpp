/*
 * Runs monitoringPosition against a made-up site, which positionsSite fills and a Host created at
 * the start of each test provides. The cases cover stored order, repeated and dotted ids,
 * workstation 0 and a workstation without a setting.
 */
#include "kelm_monitoring_position.h"

#include "panel_host/host.h"

#include <gtest/gtest.h>

namespace {

using panel_host::Host;
using panel_host::SiteBuilder;

// DeskPackage1 is stored twice under MCR2, with 401 and then 999, so a test can tell a first entry
// from a last one.
SiteBuilder positionsSite() {
    SiteBuilder site;
    site.workstationSetting(3, "monitoring_position", "MCR2")
        .workstationSetting(0, "monitoring_position", "SPARE")
        .configChild("monitoring_positions.MCR2", {{"id", "DeskPackage1"}, {"value", "401"}})
        .configChild("monitoring_positions.MCR2", {{"id", "DeskPackage3.1"}, {"value", "405"}})
        .configChild("monitoring_positions.MCR2", {{"id", "DeskPackage1"}, {"value", "999"}})
        .configChild("monitoring_positions.SPARE", {{"id", "DeskDelec1"}, {"value", "77"}});
    return site;
}

TEST(MonitoringPosition, ListsTheChildrenOfTheWorkstationsPositionInStoredOrder) {
    Host host(positionsSite().workstation(3).build());

    const kelm_stringlist position = monitoringPosition(3);

    EXPECT_EQ(position.toString('|'), kelm_string("DeskPackage1=401|DeskPackage3.1=405|DeskPackage1=999"));
    // Ids holding dots are read whole; a repeated id reads as its first entry.
    EXPECT_EQ(position.getNamedParam("DeskPackage3.1").toInt(), 405);
    EXPECT_EQ(position.getNamedParam("DeskPackage1").toInt(), 401);
    // An id that is not in the list reads as 0.
    EXPECT_EQ(position.getNamedParam("DeskLawo_C").toInt(), 0);
}

TEST(MonitoringPosition, WorkstationZeroReadsItsOwnPositionAndUnknownOnesAreEmpty) {
    Host host(positionsSite().build());

    EXPECT_EQ(monitoringPosition(0).toString('|'), kelm_string("DeskDelec1=77"));
    // Workstation 8 has no setting in this site.
    EXPECT_EQ(monitoringPosition(8).count(), 0);
}

}  // namespace
