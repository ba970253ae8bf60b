// Cameras of every brand that demand Digest, through COM: each moves, after one 401 for its
// first request only, including the JVC set-up request sent while Init builds the tables.

#include "EndToEndFixture.h"

#include <cstddef>

namespace {

// The Authorization scheme of each connection a camera saw.
Lines Schemes(const CameraTestServer& camera) {
    Lines schemes;
    for (const CameraConnection& connection : camera.Connections())
        schemes.push_back(CCameraAuthenticator::SchemeOf(connection.strBytes));
    return schemes;
}

class DigestThroughComTest : public EndToEndTest {};

TEST_F(DigestThroughComTest, EveryBrandMovesWithDigestAfterOneRefusal) {
    struct Brand {
        const char* pszBrand;
        bool bSha256;
        std::size_t nAfterMove; // connections once the stick is deflected
        std::size_t nAfterRest; // and once it is back at rest
    };
    // The first request of each camera goes twice (Basic, then Digest); JVC's first is its
    // set-up request, sent just before its first command. PANASONIC sends nothing at rest.
    const Brand kBrands[] = {
        {"AXIS", true, 3, 5},      {"SONY", false, 3, 5},
        {"PANASONIC", true, 2, 2}, {"PANASONIC I-PRO", false, 3, 5},
        {"JVC", true, 3, 4},
    };
    std::vector<std::unique_ptr<CameraTestServer>> cameras;
    SiteDocument site;
    site.strRecButton = "0";
    for (std::size_t i = 0; i < std::size(kBrands); ++i) {
        cameras.push_back(std::make_unique<CameraTestServer>(PickFreeLoopbackAddress()));
        cameras.back()->SetAuth({CameraAuthMode::DigestOnly, "admin", "12345", kBrands[i].bSha256});
        site.cameras.push_back({static_cast<int>(21 + i),
                                kBrands[i].pszBrand,
                                cameras.back()->Address(),
                                std::to_string(1 + i),
                                {}});
    }

    CEventLogSink sink;
    CComPtr<IJoystick> pJoystick = NewJoystick(sink);
    ASSERT_EQ(S_OK, Init(pJoystick.Get(), site.Xml()));
    EXPECT_TRUE(cameras.back()->Connections().empty())
        << "JVC's set-up waits for its first command";

    for (std::size_t i = 0; i < std::size(kBrands); ++i) {
        SCOPED_TRACE(kBrands[i].pszBrand);
        CameraTestServer& camera = *cameras[i];
        if (i > 0)
            Click(static_cast<unsigned>(1 + i), sink);
        fake.SetAxes(60, 0, 0, 0);
        const Lines moved = WaitForPaths(camera, kBrands[i].nAfterMove);
        fake.SetAxes(0, 0, 0, 0);
        WaitForPaths(camera, kBrands[i].nAfterRest);
        ASSERT_TRUE(camera.WaitForEnded(kBrands[i].nAfterRest, kServerWait));

        const Lines schemes = Schemes(camera);
        ASSERT_EQ(schemes.size(), kBrands[i].nAfterRest);
        EXPECT_EQ(schemes[0], "Basic");
        EXPECT_EQ(Lines(schemes.begin() + 1, schemes.end()), Lines(schemes.size() - 1, "Digest"));
        EXPECT_EQ(moved[0], moved[1]) << "the refused request is the one sent again";
        if (std::string(kBrands[i].pszBrand) == "JVC") {
            EXPECT_EQ(moved[0],
                      "/api/param?camera.motion.pan.speed=100&camera.motion.tilt.speed=100")
                << "the set-up request goes first";
        }
    }
    EXPECT_EQ(sink.Events()[0], "OnJoystickInit(21)");
}

} // namespace
