// What the senders share in building command texts.
#pragma once

#include "kelm_string.h"

// A text argument in single quotes. A quote inside it is dropped, with a debug line: the host
// would read it as the argument's end.
namespace kelm_command_text {
kelm_string quotedArgument(const kelm_string& text);
}
