// Brand parsing, making and copying behaviours: which class, and what is sent on the way.
#include "camera/AxisBehaviour.h"
#include "camera/DefaultBehaviour.h"
#include "camera/JVCBehaviour.h"
#include "camera/PanasIPROBehaviour.h"
#include "camera/PanasonicBehaviour.h"
#include "camera/SonyBehaviour.h"

#include "CameraFixture.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

const CameraBrand kAllBrands[] = {kBrandAxis, kBrandPanasonic, kBrandPanasonicIPro,
                                  kBrandSony, kBrandJvc,       kBrandDefault};
// The integer a call throws, or 0 when it throws nothing.
template <class Call> int ThrownInteger(Call call) {
    try {
        call();
    } catch (int n) {
        return n;
    }
    return 0;
}

const char kJvcSpeedPath[] = "/api/param?camera.motion.pan.speed=100&camera.motion.tilt.speed=100";

TEST(BehaviourLifecycle, ParseCameraBrandIgnoresCaseButNothingElse) {
    const struct {
        const char* pszBrand;
        CameraBrand brand;
    } kCases[] = {
        {"AXIS", kBrandAxis},
        {"axis", kBrandAxis},
        {"Axis", kBrandAxis},
        {"AXIS ", kBrandDefault},
        {" AXIS", kBrandDefault},
        {"AXIS Q6045", kBrandDefault},
        {"sony", kBrandSony},
        {"Panasonic", kBrandPanasonic},
        {"PANASONIC I-PRO", kBrandPanasonicIPro},
        {"panasonic i-pro", kBrandPanasonicIPro},
        {"PANASONIC  I-PRO", kBrandDefault},
        {"PANASONIC IPRO", kBrandDefault},
        {"jvc", kBrandJvc},
        {"", kBrandDefault},
        {nullptr, kBrandDefault},
        {"\xD0\x90XIS", kBrandDefault}, // a Cyrillic "A" is not an A
    };
    for (const auto& c : kCases)
        EXPECT_EQ(ParseCameraBrand(c.pszBrand), c.brand) << (c.pszBrand ? c.pszBrand : "null");
}

TEST(BehaviourLifecycle, CreateMakesTheBrandsClass) {
    CameraTestServer server(PickFreeLoopbackAddress());
    const CameraParams params = MakeParams(server.Address());
    EXPECT_EQ(typeid(*CreateCameraBehaviour(kBrandAxis, params)), typeid(CAxisBehaviour));
    EXPECT_EQ(typeid(*CreateCameraBehaviour(kBrandPanasonic, params)), typeid(CPanasonicBehaviour));
    EXPECT_EQ(typeid(*CreateCameraBehaviour(kBrandPanasonicIPro, params)),
              typeid(CPanasIPROBehaviour));
    EXPECT_EQ(typeid(*CreateCameraBehaviour(kBrandSony, params)), typeid(CSonyBehaviour));
    EXPECT_EQ(typeid(*CreateCameraBehaviour(kBrandJvc, params)), typeid(CJVCBehaviour));
    EXPECT_EQ(typeid(*CreateCameraBehaviour(kBrandDefault, params)), typeid(CDefaultBehaviour));
    EXPECT_EQ(CreateCameraBehaviour(kBrandSony, params)->CameraId(), 17);
}

TEST(BehaviourLifecycle, KindsOutsideTheBrandsMakeNothing) {
    const CameraParams params = MakeParams("127.0.0.1");
    const auto pSource = CreateCameraBehaviour(kBrandDefault, params);
    for (CameraBrand kind : {0, 7, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ThrownInteger([&] { CreateCameraBehaviour(kind, params); }), -1);
        EXPECT_EQ(ThrownInteger([&] { CloneCameraBehaviour(kind, *pSource); }), -1);
    }
}

TEST(BehaviourLifecycle, CloneOfAnotherClassThrows) {
    const CameraParams params = MakeParams("127.0.0.1");
    const auto pAxis = CreateCameraBehaviour(kBrandAxis, params);
    const auto pDefault = CreateCameraBehaviour(kBrandDefault, params);
    for (CameraBrand kind :
         {kBrandPanasonic, kBrandPanasonicIPro, kBrandSony, kBrandJvc, kBrandDefault}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(ThrownInteger([&] { CloneCameraBehaviour(kind, *pAxis); }), -1);
    }
    EXPECT_EQ(ThrownInteger([&] { CloneCameraBehaviour(kBrandAxis, *pDefault); }), -1);
}

// A copy is an independent behaviour for the same camera: same class, identifier, presets
// and requests; building it sends nothing, not even JVC's speed request.
TEST(BehaviourLifecycle, CloneSendsNothingAndSpeaksLikeItsSource) {
    for (CameraBrand brand : kAllBrands) {
        SCOPED_TRACE(brand);
        CameraTestServer server(PickFreeLoopbackAddress());
        const auto pSource = CreateCameraBehaviour(brand, MakeParams(server.Address(), {{4, 2}}));
        const std::size_t nBefore = server.Connections().size();

        const auto pCopy = CloneCameraBehaviour(brand, *pSource);
        EXPECT_EQ(typeid(*pCopy), typeid(*pSource));
        EXPECT_EQ(pCopy->CameraId(), 17);
        EXPECT_EQ(pCopy->FindPreset(2), 4);
        EXPECT_EQ(server.Connections().size(), nBefore);

        const int nCopyPreset = pCopy->GotoPreset(2);
        const int nCopyMove = pCopy->Move(-3, 60, 0);
        EXPECT_EQ(nCopyPreset, pSource->GotoPreset(2));
        EXPECT_EQ(nCopyMove, pSource->Move(-3, 60, 0));
        const std::vector<std::string> paths = PathsFrom(server, nBefore);
        ASSERT_EQ(paths.size() % 2, 0u);
        const std::size_t nHalf = paths.size() / 2;
        EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + nHalf),
                  std::vector<std::string>(paths.begin() + nHalf, paths.end()))
            << "copy and source sent different requests";
    }
}

// Building sends nothing, so that silent cameras cannot hold up the host's Init; each JVC
// camera gets its speed request once, just before its first command.
TEST(BehaviourLifecycle, EachJvcCameraGetsOneSpeedRequestJustBeforeItsFirstCommand) {
    CameraTestServer first(PickFreeLoopbackAddress());
    CameraTestServer second(PickFreeLoopbackAddress());
    const auto pFirst = CreateCameraBehaviour(kBrandJvc, MakeParams(first.Address(), {{3, 1}}));
    const auto pSecond = CreateCameraBehaviour(kBrandJvc, MakeParams(second.Address(), {{3, 1}}));
    EXPECT_EQ(pFirst->GotoPreset(2), -1); // no preset there: no command, nothing sent
    EXPECT_TRUE(first.Connections().empty());
    EXPECT_TRUE(second.Connections().empty());

    EXPECT_EQ(pFirst->Move(0, 0, 0), 0);
    EXPECT_EQ(pFirst->GotoPreset(1), 0);
    EXPECT_EQ(pSecond->GotoPreset(1), 0);
    const std::string strRest =
        "/api/param?camera.motion.pan=+0&camera.motion.tilt=+0&camera.motion.zoom=+0";
    const std::string strPreset = "/api/param?camera.position(3).status=goto";
    EXPECT_EQ(PathsFrom(first, 0), (std::vector<std::string>{kJvcSpeedPath, strRest, strPreset}));
    EXPECT_EQ(PathsFrom(second, 0), (std::vector<std::string>{kJvcSpeedPath, strPreset}));
    EXPECT_NE(first.Connections()[0].strBytes.find("Connection: close\r\n\r\n"), std::string::npos);
}

// The speed request is owed until the camera answers it, whatever the answer; a camera that
// gives no answer at all is not sent the command either (it would only wait out the limit).
TEST(BehaviourLifecycle, JvcSpeedRequestIsOwedUntilTheCameraAnswersIt) {
    const std::string strPreset = "/api/param?camera.position(3).status=goto";
    CameraTestServer server(PickFreeLoopbackAddress(), CameraReply::Refuse);
    const auto pCamera = CreateCameraBehaviour(kBrandJvc, MakeParams(server.Address(), {{3, 1}}));
    EXPECT_EQ(pCamera->GotoPreset(1), -1);
    server.SetReply(CameraReply::Silent);
    EXPECT_EQ(pCamera->GotoPreset(1), -1);
    ASSERT_TRUE(server.WaitForEnded(1, kServerWait));
    server.SetReply(CameraReply::Ok);
    server.SetReplyText("HTTP/1.1 404 Not Found\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(pCamera->GotoPreset(1), -1); // an answer: the preset goes, and is refused
    server.SetReplyText("");
    EXPECT_EQ(pCamera->GotoPreset(1), 0);
    EXPECT_EQ(PathsFrom(server, 0),
              (std::vector<std::string>{kJvcSpeedPath, kJvcSpeedPath, strPreset, strPreset}));
}

} // namespace
