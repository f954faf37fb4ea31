/*
 * Turns nodes of the configuration tree into plain structs and texts for audio codecs. An instance
 * is read first, because its type names the model node under which all the model's settings are
 * looked up. Those settings are read in separate groups into one profile, and each group can be
 * read without the others. Apart from the layout flag, a setting whose node is absent changes
 * nothing, so values from an earlier read into the same profile remain.
 */
#include "kelm_codec_config.h"

#include "kelm_config.h"
#include "kelm_win32.h"

#include <utility>

namespace {

// Every model setting is looked up through this path: type "X" and setting "Dial" give
// "object_settings.AudioCodecs.X.Dial".
kelm_string settingPath(const kelm_string& type, const char* setting) {
    return kelm_string("object_settings.AudioCodecs.%1.%2").arg(type).arg(setting);
}

}  // namespace

// Does not check that the instance exists: an unknown one gives empty texts and zeros, not an
// error, so a caller has to judge by the fields.
CodecInstanceConfig CodecInstanceConfig::read(const kelm_string& instance) {
    const kelm_config node(kelm_string("instances.%1").arg(instance));
    CodecInstanceConfig config;
    config.name = node.attr("alt_id");
    config.type = node.attr("type");
    config.number = node.attr("number");
    config.sceMono = node.attr("sce_mono").toInt();
    config.queueNumber = node.attr("CF").toInt();
    config.statusOffset = node.attr("StatusIDOffset").toInt();
    config.commsInstance = node.attr("CommsInstance");
    config.callTimerSlot = node.attr("CallTimerSlot").toInt();
    return config;
}

void CodecTypeProfile::readDisplaySettings(const kelm_string& type) {
    if (const kelm_config node(settingPath(type, "connected_in")); node.isValid()) {
        statusParam = node.attr("param_name");
        connectedIn = node.attr("value");
    }
    // Only the value is taken here and from "disconnected"; statusParam comes from "connected_in"
    // alone. The framing pair works the same way, with framingParam set only by "framed".
    if (const kelm_config node(settingPath(type, "connected_out")); node.isValid()) {
        connectedOut = node.attr("value");
    }
    if (const kelm_config node(settingPath(type, "disconnected")); node.isValid()) {
        disconnected = node.attr("value");
    }
    if (const kelm_config node(settingPath(type, "framed")); node.isValid()) {
        framingParam = node.attr("param_name");
        framed = node.attr("value");
        framingType = node.attr("type");
    }
    if (const kelm_config node(settingPath(type, "not_framed")); node.isValid()) {
        notFramed = node.attr("value");
    }
    if (const kelm_config node(settingPath(type, "CLI")); node.isValid()) {
        cliParam = node.attr("param_name");
    }
    if (const kelm_config node(settingPath(type, "NumberDialled")); node.isValid()) {
        numberParam = node.attr("param_name");
    }
    if (const kelm_config node(settingPath(type, "Multi_line")); node.isValid()) {
        lines = node.attr("value").toInt();
        // Multi_line 32 is kept silently, while 40 is reported and becomes 32. The message quotes
        // the attribute's own text, so the debug line shows what the tree holds and not the
        // reduced number.
        if (lines > maxLines) {
            const std::string line = "CodecTypeProfile: Multi_line '" + node.attr("value").str() + "' of " +
                                     type.str() + " read as " + std::to_string(maxLines) + "\n";
            kelm_win32::debugOutput(line.c_str());
            lines = maxLines;
        }
    }
    const kelm_config layout(settingPath(type, "Layout"));
    // Set whether or not the node exists, unlike the fields above, so reading a type without a
    // layout clears the flag. layoutName then keeps its earlier text and means something only
    // while hasLayout is true.
    hasLayout = layout.isValid();
    if (hasLayout) {
        layoutName = layout.attr("layout_name");
    }
}

void CodecTypeProfile::readCauseSetting(const kelm_string& type) {
    if (const kelm_config node(settingPath(type, "CallClearCause")); node.isValid()) {
        causeParam = node.attr("param_name");
    }
}

// Pairs each node name with the member it fills, so another action needs only a new entry here and
// its member. An absent node leaves that one action as it was and the loop goes on to the next.
void CodecTypeProfile::readActionSettings(const kelm_string& type) {
    const std::pair<const char*, Action*> actions[] = {{"Hangup", &hangup}, {"Dial", &dial}, {"Answer", &answer}};
    for (const auto& [setting, action] : actions) {
        if (const kelm_config node(settingPath(type, setting)); node.isValid()) {
            action->param = node.attr("param_name");
            action->value = node.attr("value");
        }
    }
}

// Touches no profile, so a caller can read a setting that has no member of its own. True means
// only that the node exists: param or value may still be empty.
bool CodecTypeProfile::readSetting(const kelm_string& type, const char* setting, Action& action) {
    const kelm_config node(settingPath(type, setting));
    if (!node.isValid()) {
        return false;
    }
    action.param = node.attr("param_name");
    action.value = node.attr("value");
    return true;
}

// Code 16 is looked up as "ISDN_ZDC.16". When the code is unknown, text is left alone, so a caller
// may put a fallback in it beforehand; a node without a value gives true and an empty text.
bool callClearCauseText(int code, kelm_string& text) {
    const kelm_config node(kelm_string("ISDN_ZDC.%1").arg(kelm_string(code)));
    if (!node.isValid()) {
        return false;
    }
    text = node.attr("value");
    return true;
}
