#pragma once
// Runs work on a thread with a stack of a given size, as small as a host's thread may have
// (1 MB is the default of a Windows program's main thread), so that a test shows whether
// code would overflow it there. Waits for the thread; a failure of work is raised again.

#include <cstddef>
#include <functional>

void RunWithStackOf(std::size_t stackBytes, const std::function<void()>& work);
