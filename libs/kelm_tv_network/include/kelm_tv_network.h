// The TV network switcher infodriver and the vision_chain_desk configuration root, shared by the
// distribution tile, the graphics engine tile and the switching screen.
//
// An outside switching driver owns the infodriver; the components and the driver meet only
// through the slot texts below. Slot numbers are absolute on the device (the instance's offset
// is not used). d is a distribution (from 1), e a graphics engine (from 1).
#pragma once

#include "kelm_string.h"

class kelm_script_helper;

namespace tv_network {

// ---- Slot map --------------------------------------------------------------------------------
// d and e come from the panel or the configuration; a number whose slot an int cannot hold has
// no slot (0), so it never wraps round to another one. hasSlots tells such a number apart.
int slotAt(int base, int n);
inline int offerSlot(int d) { return d; }                          // source offered on distribution d
inline int engineOfferSlot(int e) { return slotAt(500, e); }       // source offered into engine e
inline int nextSlot(int d) { return slotAt(1000, d); }             // next source / the screen's request
inline int engineNextSlot(int e) { return slotAt(1500, e); }       // next source of engine e
inline int ownerSlot(int d) { return slotAt(2000, d); }            // control owner of distribution d
inline int engineOwnerSlot(int e) { return slotAt(2500, e); }      // control owner of engine e
inline int engineStyleSlot(int e) { return slotAt(3100, e); }      // free text, shown unchanged
inline int engineControllerSlot(int e) { return slotAt(3150, e); }  // Name of the controlling location
// True when every slot of distribution or engine n exists (n itself may still be 0 or less).
bool hasSlots(int n);
const int commandSlot = 3001;                             // "EXECUTE", "SNATCHBACK", "CANCEL"
const int spareEngineSlot = 3003;

// Engines a distribution tile recognises as the source of its feed.
const int engineCount = 22;

// The integer value of a slot text; an empty text reads as 0.
int slotNumber(const kelm_string& text);

// ---- Control owner of an owner slot (d + 2000, e + 2500) ----------------------------------
enum class ControlOwner {
    own,                 // this workstation holds control and may execute
    ownSnatchback,       // this workstation may snatch back
    other,               // another workstation holds control
    otherSnatchback,     // another workstation may snatch back
    nobody,
};

// Reads the slot text as workstation w does. The own numbers are tested first, so with w = 0 a
// free slot ("0" or empty) counts as this workstation's own control.
ControlOwner decodeControlOwner(const kelm_string& text, int workstation);

// ---- Preset request written to slot d + 1000 ----------------------------------------------
// The bare source when the preset names no network, else "source,network,location,dsk".
kelm_string presetRequest(const kelm_string& source, const kelm_string& network,
                          const kelm_string& locationName, const kelm_string& dsk);

// ---- Configuration root vision_chain_desk ---------------------------------------------------
// The "value" of the node vision_chain_desk.<node>.<key>; empty when missing.
kelm_string configText(const kelm_string& node, const kelm_string& key);
// The same read as a number; empty or missing gives 0.
int configNumber(const kelm_string& node, const kelm_string& key);
// The children of vision_chain_desk.<node> as "id=value" entries, in stored order.
kelm_stringlist configList(const kelm_string& node);

// Node paths under the root.
kelm_string locationNode(const kelm_string& location);
kelm_string distributionNode(int d);
kelm_string engineNode(int e);
const char* const nextNode = "Next";
const char* const snatchbackNode = "Snatchback";

// A background and text colour pair, passed unchanged to the controls.
struct ColourPair {
    kelm_string background;
    kelm_string text;
};

// BGColour and FGColour of a node (a distribution, "Next" or "Snatchback").
ColourPair readColours(const kelm_string& node);

// Puts "colour.background" and then "colour.text" on a control.
void putColours(kelm_script_helper& component, const ColourPair& colours, const kelm_string& panel,
                const kelm_string& control);

}  // namespace tv_network
