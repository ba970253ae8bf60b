/*
 * Checks that a thread can run and share data under a mutex.
 */
#include <gtest/gtest.h>
#include <thread>
#include <mutex>
TEST(Smoke, Threads) { std::mutex m; int x = 0; std::thread t([&]{ std::lock_guard<std::mutex> l(m); x = 1; }); t.join(); EXPECT_EQ(x, 1); }
