// Keeping a running program's memory to itself: no core dump of it is ever written, and no
// other program of the same user may attach to it and read it. Each program calls this first
// thing in main, before it holds anything secret. Not in the browser page, which has no process
// of its own.
#pragma once

namespace shs {

// Turns this process's core dumps off: its core size limit becomes 0 (hard limit too, so it
// cannot be raised again) and it is marked not dumpable, which also refuses other processes of
// the same user (a debugger, say) that would attach to it; only root still can. Returns true
// when both took effect; the program goes on either way.
bool TurnCoreDumpsOff() noexcept;

}  // namespace shs
