#include "kelm_highway_manager.h"

namespace HighwayManagerDatabase {

int highwayCount(const kelm_string& countText) {
    const int count = countText.toInt();
    if (count < 0) {
        return 0;
    }
    return count > countLimit ? countLimit : count;
}

}  // namespace HighwayManagerDatabase

namespace HighwayRequest {

bool isRequestType(const kelm_string& type) { return type == "V" || type == "O"; }

kelm_string text(const kelm_string& type, int source, int destination) {
    if (!isRequestType(type) || source <= 0 || destination <= 0) {
        return kelm_string();
    }
    return kelm_string("%1 %2 %3").arg(type).arg(source).arg(destination);
}

}  // namespace HighwayRequest
