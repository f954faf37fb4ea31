// The slot of a mix infodriver that lists the sources mixed into one four-wire destination. Its
// text is the comma list of member source indexes, named by database 0 of the mix device. A
// component never rewrites that list itself: it writes a membership edit into the slot, and the
// mix's owner applies it and answers with the new list.
#pragma once

#include "kelm_string.h"

#include <vector>

// ---------------------------------------------------------------------------------------------
// MixMembershipEdit: "+<source>" adds a member, "-<source>" removes one (decimal source index).
// ---------------------------------------------------------------------------------------------
namespace MixMembershipEdit {

kelm_string add(int source);
kelm_string remove(int source);

}  // namespace MixMembershipEdit

// The member source indexes of a mix slot's text, in the slot's order. Items that are empty or
// not a positive number name no source and are left out, so an empty text is no member.
std::vector<int> mixMembers(const kelm_string& text);
