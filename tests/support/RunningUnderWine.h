#pragma once
// Whether the test runs under Wine. Wine 8 reports a connection reset by the peer as an
// orderly close (recv returns 0, no error, no FD_CLOSE error code), so tests that need a
// reset to be seen as one cannot pass there; they ask this and skip.

bool RunningUnderWine();
