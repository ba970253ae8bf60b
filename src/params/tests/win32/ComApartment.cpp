// The XML engine of the Windows build is MSXML through COM: every test thread that uses it
// lives in a single-threaded apartment, as the component's callers do.

#include <gtest/gtest.h>

#include <objbase.h>

namespace {

class ComApartment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }
    void TearDown() override { CoUninitialize(); }
};

const auto* const g_pApartment = ::testing::AddGlobalTestEnvironment(new ComApartment);

} // namespace
