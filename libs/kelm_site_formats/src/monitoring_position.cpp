/*
 * Looks up the position named in a workstation's settings and returns that position's children as
 * "id=value" entries in stored order; a workstation without a position gives an empty list.
 */
#include "kelm_monitoring_position.h"

#include "kelm_config.h"

kelm_stringlist monitoringPosition(int workstation) {
    kelm_stringlist entries;
    const kelm_string position =
        kelm_config(kelm_string("workstation_settings.%1.monitoring_position").arg(workstation)).attr("value");
    if (position.isEmpty()) {
        return entries;
    }
    for (kelm_config node(kelm_string("monitoring_positions.%1").arg(position)); node.isChildValid();
         node.nextChild()) {
        entries << kelm_string("%1=%2").arg(node.childAttr("id")).arg(node.childAttr("value"));
    }
    return entries;
}
