// The library's own part of the binary layout, checked at compile time: the notify objects are
// one-word handles on the host's records, and the library's parse of a command text is exactly
// the record the host hands over, so a handler reads both alike.
#include "kelm_script_helper.h"

#include <type_traits>

namespace {

static_assert(sizeof(buttonNotify) == sizeof(void*));
static_assert(sizeof(revertiveNotify) == sizeof(void*));
static_assert(sizeof(parentNotify) == sizeof(void*));

static_assert(sizeof(commandRecord) == sizeof(kelm_command_record));
static_assert(std::is_standard_layout_v<commandRecord>);

}  // namespace
