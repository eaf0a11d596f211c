// Host functions that blocks offer to the C code they compile.
#pragma once

namespace Hub
{

// dbg_trace(text): one information line "[<name>] <text>" with trailing
// white space removed; the engine's user data is the block
// (a Weft::Core::NamedObject).
void hostDebugTrace(void* engine, const char* text);

} // namespace Hub
