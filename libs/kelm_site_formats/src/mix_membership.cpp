#include "kelm_mix_membership.h"

namespace MixMembershipEdit {

kelm_string add(int source) { return kelm_string("+%1").arg(source); }

kelm_string remove(int source) { return kelm_string("-%1").arg(source); }

}  // namespace MixMembershipEdit

std::vector<int> mixMembers(const kelm_string& text) {
    std::vector<int> members;
    for (const kelm_string& item : kelm_stringlist(text, ',')) {
        const int source = item.toInt();
        if (source > 0) {
            members.push_back(source);
        }
    }
    return members;
}
