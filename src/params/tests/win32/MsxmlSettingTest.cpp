// An MSXML that refuses one of the safety settings (an older MSXML 4 service pack does not
// know ProhibitDTD) is still used: documents load, and a DTD is still refused before the
// engine sees it.

#include "params/XmlDocument.h"
#include "params/win32/MsxmlSettingSeam.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string g_refused;

HRESULT RefuseOne(const char* pszSetting, HRESULT hrActual) {
    return g_refused == pszSetting ? E_INVALIDARG : hrActual;
}

class MsxmlSettingTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        g_refused = GetParam();
        SetMsxmlSettingFilter(RefuseOne);
    }
    void TearDown() override { SetMsxmlSettingFilter(nullptr); }
};

TEST_P(MsxmlSettingTest, AnEngineThatRefusesASettingIsStillUsed) {
    for (XmlEngine engine : {XmlEngine::kDefault, XmlEngine::kMsxml4, XmlEngine::kMsxml6}) {
        CXmlDocument doc(engine);
        if (engine == XmlEngine::kDefault)
            EXPECT_STREQ(doc.EngineName(), "MSXML 4.0");
        doc.LoadUtf8("<joystick><rec><jbutton_number>3</jbutton_number></rec></joystick>");
        EXPECT_EQ(doc.SelectSingleNode("//rec/jbutton_number").Text(), "3");
        try {
            doc.LoadUtf8("<!DOCTYPE j [<!ENTITY x 'y'>]><joystick>&x;</joystick>");
            ADD_FAILURE() << "a DTD was loaded";
        } catch (const CParamError& e) {
            EXPECT_EQ(e.Code(), ParamErrc::kDtdRefused);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachSetting, MsxmlSettingTest,
                         ::testing::Values("async", "validateOnParse", "resolveExternals",
                                           "ProhibitDTD", "SelectionLanguage"));

} // namespace
