/*
 * Looks up router instances in the configuration and supplies small helpers for a grid of keys.
 * compositeInstances() decides which instance answers, the given one or the one its member points
 * to, and leaves the reading of the attribute to instanceDevice(). The other functions write one
 * value to a list of controls, turn an event into a dotted path, build the lines for a query and
 * pick out numeric control ids. No state is kept between calls, and a failed lookup gives an empty
 * string.
 */
#include "kelm_router_grid.h"

#include "kelm_config.h"

namespace tovhelper {

void controlTextList(kelm_script_helper& component, const kelm_string& param, const kelm_string& value,
                     const kelm_string& panel, const kelm_stringlist& ids) {
    for (const kelm_string& id : ids) {
        kelm_script_helper::debug("tovhelper::controlTextList  id=%1 %2=%3\n", id, param, value);
        component.textPut(param, value, panel, id);
    }
}

kelm_string instanceDevice(const kelm_string& instance, const kelm_string& attribute) {
    kelm_config node(kelm_string("instances.%1").arg(instance));
    if (!node.isValid()) {
        return kelm_string();
    }
    // Both values sit inside the comma-separated "ref" text: from "device=12,offset=100", "offset"
    // gives "100". Other attributes are read from the node itself.
    if (attribute == "device" || attribute == "offset") {
        return kelm_stringlist(node.attr("ref"), ',').getNamedParam(attribute);
    }
    return node.attr(attribute);
}

kelm_string compositeInstances(const kelm_string& instance, const kelm_string& member,
                               const kelm_string& attribute) {
    if (instance.isEmpty() || attribute.isEmpty()) {
        return kelm_string();
    }
    const kelm_string composite = kelm_config(kelm_string("instances.%1").arg(instance)).attr("composite").lower();
    // An instance without a "composite" attribute fits neither case and goes on to the member
    // lookup, so it gives nothing when no valid member is named.
    if (composite == "no" || (composite == "yes" && (member.isEmpty() || member == "_COMPOSITE"))) {
        return instanceDevice(instance, attribute);
    }
    kelm_config memberNode(kelm_string("instances.%1.%2").arg(instance).arg(member));
    if (!memberNode.isValid()) {
        return kelm_string();
    }
    const kelm_string memberInstance = memberNode.attr("instance");
    return memberInstance.isEmpty() ? kelm_string() : instanceDevice(memberInstance, attribute);
}

}  // namespace tovhelper

kelm_string notifyCommandPath(const buttonNotify& event) {
    kelm_string path = event.command();
    // Ends at the first empty part, so parts behind a gap are left out: command "a" with parts "b"
    // and "c" gives "a.b.c".
    for (int i = 0; i < 32; ++i) {
        const kelm_string part = event.sub(i);
        if (part.isEmpty()) {
            break;
        }
        path += ".";
        path += part;
    }
    return path;
}

kelm_stringlist gridEventsAndCommands(kelm_script_helper& component, const kelm_string& query) {
    kelm_stringlist lines;
    if (query == "_events") {
        lines << "buttonGridCount=[value]";
    } else if (query == "_commands") {
        lines << "MapOffset=[value]" << "map=[value]" << "pageIndex=[value]";
    }
    kelm_string firstKey;
    component.textGet(query, "1", "1", firstKey);
    lines << kelm_stringlist(firstKey, ',');
    return lines;
}

kelm_stringlist keyIdsOf(const kelm_stringlist& controlIds) {
    kelm_stringlist keys;
    for (const kelm_string& id : controlIds) {
        // The text must survive the trip to a number and back: "10" does, while "07" comes back as
        // "7" and is dropped.
        if (!id.isEmpty() && kelm_string(id.toInt()) == id) {
            keys << id;
        }
    }
    keys.sort(true);
    return keys;
}
