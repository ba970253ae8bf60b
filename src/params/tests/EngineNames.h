#pragma once
// Test names per XML engine, so a failure says which engine it happened on.

#include "params/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string EngineTestName(XmlEngine engine) {
    switch (engine) {
    case XmlEngine::kPugixml:
        return "pugixml";
    case XmlEngine::kMsxml4:
        return "MSXML4";
    case XmlEngine::kMsxml6:
        return "MSXML6";
    default:
        return "default";
    }
}

// Every engine the build must serve: under Wine both MSXML versions are installed, and the
// product may meet either on a customer's machine.
inline std::vector<XmlEngine> EnginesUnderTest() {
#ifdef _WIN32
    return {XmlEngine::kMsxml4, XmlEngine::kMsxml6};
#else
    return {XmlEngine::kPugixml};
#endif
}

inline std::string EngineParamName(const ::testing::TestParamInfo<XmlEngine>& info) {
    return EngineTestName(info.param);
}
