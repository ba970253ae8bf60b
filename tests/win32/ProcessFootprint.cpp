/*
 * Measures what the process holds at one moment: open handles, its own threads, and bytes in busy
 * heap blocks. Two measurements, taken before and after a run, go to ExpectNoGrowth, which
 * compares them within the given slack.
 */
#include "ProcessFootprint.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

namespace {

// Wine answers GetProcessHandleCount with 0: then count the handle values that are valid.
DWORD CountHandles() {
    DWORD dwCount = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &dwCount) && dwCount > 0)
        return dwCount;
    DWORD dwFlags = 0;
    // Handle values are multiples of 4, so this probes the 16383 values from 4 to 0xFFFC.
    for (UINT_PTR nValue = 4; nValue < 0x10000; nValue += 4)
        dwCount += GetHandleInformation(reinterpret_cast<HANDLE>(nValue), &dwFlags) ? 1 : 0;
    return dwCount;
}

} // namespace

Footprint MeasureFootprint() {
    Footprint f;
    f.dwHandles = CountHandles();
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL b = Thread32First(hSnapshot, &entry); b; b = Thread32Next(hSnapshot, &entry))
        f.dwThreads += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(hSnapshot);
    HANDLE heaps[64];
    // The count answered may exceed 64 when the process has more heaps; only the 64 stored are
    // walked.
    const DWORD nHeaps = GetProcessHeaps(64, heaps);
    for (DWORD i = 0; i < nHeaps && i < 64; ++i) {
        PROCESS_HEAP_ENTRY heapEntry = {};
        HeapLock(heaps[i]);
        while (HeapWalk(heaps[i], &heapEntry))
            if (heapEntry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
                f.nHeapBytes += heapEntry.cbData;
        HeapUnlock(heaps[i]);
    }
    return f;
}

void ExpectNoGrowth(const Footprint& before, const Footprint& after, DWORD dwHandleSlack,
                    SIZE_T nHeapSlack) {
    EXPECT_GT(before.dwHandles, 0u);
    EXPECT_LE(after.dwHandles, before.dwHandles + dwHandleSlack);
    EXPECT_EQ(after.dwThreads, before.dwThreads);
    // Strict: with 65536 bytes of slack and 1000 bytes before, after must stay below 66536.
    EXPECT_LT(after.nHeapBytes, before.nHeapBytes + nHeapSlack)
        << "heap grew from " << before.nHeapBytes << " to " << after.nHeapBytes;
}
