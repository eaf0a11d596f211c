// The C-code block's default program: shows the interface between the block
// and user code (init, data_event, dbg_trace) by keeping the running maximum
// of three absolute values.
#pragma once

#include <string>

namespace Hub
{

const std::string& getCCodeSampleProgram();

} // namespace Hub
