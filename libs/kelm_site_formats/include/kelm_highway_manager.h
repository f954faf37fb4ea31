// The highway (tie-line) manager as studio components see it.
//   - HighwayManagerDatabase: name database 6 of the highway manager's device lists the highways:
//     entry 4000 their number N, and for each highway k (1 to N) its name (entry k), its type
//     "1", "2" or "3" (100 + k), its remote main-router destination (200 + k) and the studio
//     source that carries it (300 + k).
//   - HighwayRequest: "<type letter> <main-router source> <destination>" written to slot 4000 of
//     the highway manager's infodriver; slot 4001 holds the number of first-type highways in use.
#pragma once

#include "kelm_string.h"

namespace HighwayManagerDatabase {

constexpr int database = 6;
constexpr int countEntry = 4000;
// The per-highway entries sit 100 apart, so a count of 100 or more would read one highway's
// type as another's name; counts are cut to this.
constexpr int countLimit = 99;

inline int nameEntry(int highway) { return highway; }
inline int typeEntry(int highway) { return 100 + highway; }
inline int remoteDestEntry(int highway) { return 200 + highway; }
inline int sourceEntry(int highway) { return 300 + highway; }

// The count entry's text as a number of highways: 0 for a text that is no number or is
// negative, countLimit for one above it.
int highwayCount(const kelm_string& countText);

}  // namespace HighwayManagerDatabase

namespace HighwayRequest {

constexpr int requestSlot = 4000;
constexpr int inUseSlot = 4001;

// True for the two type letters the highway manager takes: "V" and "O".
bool isRequestType(const kelm_string& type);

// The request text; empty unless the type is a request type and source and destination are
// real indexes (above 0).
kelm_string text(const kelm_string& type, int source, int destination);

}  // namespace HighwayRequest
