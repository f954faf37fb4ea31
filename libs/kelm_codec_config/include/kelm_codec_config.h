// What the configuration tree says about one audio codec: the attributes of its instance
// ("instances.<instance>") and the settings of its model ("object_settings.AudioCodecs.<type>.
// <setting>", each a node with param_name, value, type and layout_name). A missing attribute
// reads as an empty text, or 0 where a number is meant.
#pragma once

#include "kelm_string.h"

struct CodecInstanceConfig {
    kelm_string name;           // alt_id
    kelm_string type;           // the model's node under object_settings.AudioCodecs
    kelm_string number;         // the codec's own number
    int sceMono = 0;            // sent with "adjust="
    int queueNumber = 0;        // CF
    int statusOffset = 0;       // StatusIDOffset on the ISDN status infodriver
    kelm_string commsInstance;  // CommsInstance
    int callTimerSlot = 0;      // CallTimerSlot

    static CodecInstanceConfig read(const kelm_string& instance);
};

// The model's settings. A setting whose node is missing leaves the fields it would set as they
// were: read into a fresh profile, those stay empty.
struct CodecTypeProfile {
    kelm_string statusParam;
    kelm_string connectedIn;
    kelm_string connectedOut;
    kelm_string disconnected;
    kelm_string framingParam;
    kelm_string framed;
    kelm_string framingType;  // "enum" or "string"
    kelm_string notFramed;
    kelm_string cliParam;
    kelm_string numberParam;
    int lines = 0;  // Multi_line; at most maxLines (the components put texts on every line)
    bool hasLayout = false;
    kelm_string layoutName;
    kelm_string causeParam;

    // The most lines a codec is read to have: a larger Multi_line (a slip in the tree) is read
    // as this, with a debug line, so that nothing loops over billions of line controls.
    static constexpr int maxLines = 32;

    // What the ISDN screen writes to work the codec: a parameter and the text written to it.
    struct Action {
        kelm_string param;
        kelm_string value;
    };
    Action hangup;
    Action dial;
    Action answer;

    // Reads the settings of the display (connected_in ... Layout) in their stored order.
    void readDisplaySettings(const kelm_string& type);
    // Reads CallClearCause, which the button looks at only after showing its layout.
    void readCauseSetting(const kelm_string& type);
    // Reads Hangup, Dial and Answer.
    void readActionSettings(const kelm_string& type);
    // Reads one setting's param_name and value into action when the model has the setting's
    // node; false (action unchanged) when it has not.
    static bool readSetting(const kelm_string& type, const char* setting, Action& action);
};

// The operator's text of a call clear cause code ("ISDN_ZDC.<code>"); false when the tree has
// no such code.
bool callClearCauseText(int code, kelm_string& text);
