#pragma once
// Loopback addresses for simulated cameras. Test programs run in parallel, and a camera
// address must belong to one program: each process gets its own 127.b.c.* block (from its
// process id, never 127.0.*.*, which the demo uses), and each call a fresh address of it.

#include <string>

// A loopback address on which nothing is bound to nPort. Throws std::runtime_error when
// the process's block is used up.
std::string PickFreeLoopbackAddress(int nPort = 80);
