// Reading records from the parameter document, on every engine of the build.

#include "params/ParamDocument.h"
#include "params/TextUtf.h"
#include "params/tests/EngineNames.h"
#include "params/tests/FixtureDocument.h"
#include "params/tests/RecordCompare.h"

#include <gtest/gtest.h>

namespace {

// Parameterised over XmlEngine, so each test runs once per engine of the build.
class ParamDocumentTest : public ::testing::TestWithParam<XmlEngine> {};

// Loads the shared fixture and checks every field ReadCameras and ReadActions fill in. Brand texts
// of differing case ("axis", "SONY") both map to brand constants.
TEST_P(ParamDocumentTest, ReadsTheFixtureIntoRecords) {
    CParamDocument doc(GetParam());
    doc.LoadUtf8(kFixtureDocument);

    std::vector<CameraParams> cameras;
    doc.ReadCameras(cameras);
    ASSERT_EQ(cameras.size(), 2u);
    const CameraParams& gate = cameras[0];
    EXPECT_EQ(gate.brand, kBrandAxis); // "axis"
    EXPECT_EQ(gate.nButton, 3);
    EXPECT_EQ(gate.nChannel, 1);
    EXPECT_EQ(gate.strIp, "127.0.0.11");
    EXPECT_EQ(gate.nCameraId, 17);
    EXPECT_EQ(gate.strCredentials, "YWPdsV65YJPiCUW="); // admin:12345
    EXPECT_EQ(gate.strLogin, "admin");
    EXPECT_EQ(gate.strPassword, "12345");
    // Bindings are {preset number, button} in document order; the fixture's second preset of
    // camera 17 has an empty button and is left out.
    EXPECT_EQ(gate.presets.Bindings(), (std::vector<PresetBinding>{{2, 4}, {9, 7}}));
    const CameraParams& roof = cameras[1];
    EXPECT_EQ(roof.brand, kBrandSony); // the first text node, after a comment
    EXPECT_EQ(roof.nButton, 7);        // "07"
    EXPECT_EQ(roof.nCameraId, 19);     // " 19 "
    // The list's camera_id "019" matches id 19 because the comparison is numeric, as in XPath.
    EXPECT_EQ(roof.presets.Bindings(),
              (std::vector<PresetBinding>{{1, 3}})); // list of camera "019"
    // Both cameras carry the same authorization pair.
    EXPECT_EQ(roof.strCredentials, gate.strCredentials);
    EXPECT_EQ(roof.strPassword, gate.strPassword);

    ActionParams actions;
    // Three placeholder scripts: the single script asserted below shows ReadActions replaces the
    // vector rather than appending to it.
    actions.scripts.resize(3); // stale content is replaced
    doc.ReadActions(actions);
    // rec holds "0", a bound button; detect's empty element reads as -1, unbound.
    EXPECT_EQ(actions.nRecButton, 0);
    EXPECT_EQ(actions.nDetectButton, -1);
    // Only the script with a non-empty button is read; the fixture's other script, whose id is
    // 4294967295, has an empty button.
    ASSERT_EQ(actions.scripts.size(), 1u);
    EXPECT_EQ(actions.scripts[0].nButton, 5);
    EXPECT_EQ(actions.scripts[0].ulScriptId, 1001u);
    EXPECT_EQ(actions.scripts[0].strName, "Свет в холле"); // reaches the host unchanged
}

// Every camera of one camera_id answers every preset of that id, from one list that all of
// them share (a site with thousands of such cameras must not hold thousands of copies).
TEST_P(ParamDocumentTest, CamerasOfOneIdShareOnePresetList) {
    // Camera ids "5", "6", "05" and "5": three of them equal 5 numerically, including an exact
    // duplicate.
    CParamDocument doc(GetParam());
    std::string text = "<joystick><authorization><login>u</login><password>p</password>"
                       "</authorization><camera_switch_list>";
    for (const char* pszId : {"5", "6", "05", "5"})
        text += std::string("<camera><camera_id>") + pszId +
                "</camera_id><brand>AXIS</brand><ip>127.0.0.1</ip><channel>1</channel>"
                "<jbutton_number>1</jbutton_number></camera>";
    // Two preset lists with camera_id "5" and "5.0" both equal 5 numerically. Cameras 0, 2 and 3
    // therefore get both presets in document order, and camera 1 (id 6) gets none.
    text += "</camera_switch_list>"
            "<camera_preset_list><camera_id>5</camera_id><preset><preset_number>1</preset_number>"
            "<jbutton_number>8</jbutton_number></preset></camera_preset_list>"
            "<camera_preset_list><camera_id>5.0</camera_id><preset><preset_number>2"
            "</preset_number><jbutton_number>9</jbutton_number></preset></camera_preset_list>"
            "</joystick>";
    doc.LoadUtf8(text);
    std::vector<CameraParams> cameras;
    doc.ReadCameras(cameras);
    ASSERT_EQ(cameras.size(), 4u);
    const std::vector<PresetBinding> both = {{1, 8}, {2, 9}};
    for (std::size_t i : {0u, 2u, 3u}) {
        EXPECT_EQ(cameras[i].presets.Bindings(), both) << "camera " << i;
        // IsSameList checks that the list is one shared object, not merely equal content.
        EXPECT_TRUE(cameras[i].presets.IsSameList(cameras[0].presets)) << "camera " << i;
    }
    EXPECT_TRUE(cameras[1].presets.empty());
}

TEST_P(ParamDocumentTest, KeepsAByteExactCopyOfTheTextWhateverHappensToTheDom) {
    const std::u16string text =
        u"\xFEFF<joystick>\r\n\t<rec a='1' ><jbutton_number>  2</jbutton_number></rec>"
        u"<!-- \x0416 --></joystick>  ";
    CParamDocument doc(GetParam());
    doc.Load(text);
    // The DOM is edited after loading. Text() must still return the loaded UTF-16 text with its
    // byte-order mark, CR LF, attribute spacing, comment and trailing spaces, while readers see
    // the edited value 5, not 2.
    doc.Dom().SelectSingleNode("//jbutton_number").SetText("5");
    EXPECT_EQ(doc.Text(), text);
    EXPECT_EQ(doc.ReadActionButton("rec"), 5);

    CParamDocument broken(GetParam());
    // A refused load still leaves its text available through Text().
    EXPECT_THROW(broken.Load(u"<joystick>"), CParamError);
    EXPECT_EQ(broken.Text(), u"<joystick>");
}

TEST_P(ParamDocumentTest, ActionButtonsFollowAtoiAndEmptyMeansUnbound) {
    // Button text follows atoi ("07" is 7, "x" is 0, "3 4" is 3), except that an element that is
    // empty or only white space means unbound, -1.
    const std::pair<const char*, int> cases[] = {
        {"<jbutton_number>07</jbutton_number>", 7},
        {"<jbutton_number>x</jbutton_number>", 0},
        {"<jbutton_number/>", -1},
        {"<jbutton_number> </jbutton_number>", -1},
        {"<jbutton_number>3 4</jbutton_number>", 3},
        {"<jbutton_number>-2</jbutton_number>", -2},
    };
    for (const auto& [element, expected] : cases) {
        SCOPED_TRACE(element);
        // A fresh document per case, so no earlier load affects the next.
        CParamDocument doc(GetParam());
        doc.LoadUtf8(std::string("<joystick><rec>") + element + "</rec></joystick>");
        EXPECT_EQ(doc.ReadActionButton("rec"), expected);
    }
}

TEST_P(ParamDocumentTest, CredentialsAreEncodedOrLeftEmptyWhenTooLong) {
    // Each call builds its own document. The result starts as "stale", so an emptied result proves
    // ReadAuthorization overwrote it.
    const auto credentialsOf = [&](const std::string& login, const std::string& password) {
        CParamDocument doc(GetParam());
        doc.LoadUtf8("<joystick><authorization><login>" + login + "</login><password>" + password +
                     "</password></authorization></joystick>");
        std::string credentials = "stale";
        doc.ReadAuthorization(credentials);
        return credentials;
    };
    EXPECT_EQ(credentialsOf("", ""), "Og=="); // ":"
    EXPECT_EQ(credentialsOf("admin", "12345"), "YWPdsV65YJPiCUW=");
    // 100 + 1 + 91 = 192 bytes of login:password encode to 192 / 3 * 4 = 256 base64 characters,
    // the largest accepted. 193 bytes would need 260 characters and yield an empty string instead.
    EXPECT_EQ(credentialsOf(std::string(100, 'a'), std::string(91, 'b')).size(),
              256u);                                                           // 192 bytes fit
    EXPECT_EQ(credentialsOf(std::string(100, 'a'), std::string(92, 'b')), ""); // 193 do not
}

// The document every failure case edits: one bound camera with a bound preset, one bound
// script, rec bound, detect unbound.
const char kMinimal[] = "<joystick><rec><jbutton_number>1</jbutton_number></rec>"
                        "<detect><jbutton_number/></detect><camera_switch_list>"
                        "<camera><camera_id>5</camera_id><brand>AXIS</brand><ip>127.0.0.1</ip>"
                        "<channel>0</channel><jbutton_number>0</jbutton_number></camera>"
                        "</camera_switch_list><script_list><script><script_id>9</script_id>"
                        "<script_name>S</script_name><jbutton_number>2</jbutton_number></script>"
                        "</script_list><camera_preset_list><camera_id>5</camera_id><preset>"
                        "<preset_number>1</preset_number><jbutton_number>3</jbutton_number>"
                        "</preset></camera_preset_list><authorization><login>a</login>"
                        "<password>b</password></authorization></joystick>";

// Applies each (from, to) pair in turn to kMinimal, replacing only the first occurrence, so later
// edits see earlier ones. A pattern that is not found throws, so a row can never silently test the
// unchanged document.
std::string Edited(std::vector<std::pair<std::string, std::string>> edits) {
    std::string text = kMinimal;
    for (const auto& [from, to] : edits) {
        const std::size_t at = text.find(from);
        if (at == std::string::npos)
            throw std::logic_error("fixture edit does not apply: " + from);
        text.replace(at, from.size(), to);
    }
    return text;
}

// Each row edits kMinimal and records the code of the first CParamError from ReadCameras then
// ReadActions, or none. The rows show that camera values are required only when the camera has a
// button. Presets of an id that no camera has are never checked, and with no bound camera a
// missing authorization is not an error.
TEST_P(ParamDocumentTest, EveryRequiredValueAndNumberIsChecked) {
    // The empty optional: no error expected.
    const std::optional<ParamErrc> ok;
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        std::optional<ParamErrc> expected;
    } cases[] = {
        {"unchanged", {}, ok},
        {"brand missing", {{"<brand>AXIS</brand>", ""}}, ParamErrc::kMissingNode},
        {"brand empty", {{"<brand>AXIS</brand>", "<brand></brand>"}}, ParamErrc::kMissingNode},
        {"ip empty", {{"<ip>127.0.0.1</ip>", "<ip/>"}}, ParamErrc::kMissingNode},
        {"channel not a number",
         {{"<channel>0</channel>", "<channel>zero</channel>"}},
         ParamErrc::kBadNumber},
        {"camera_id beyond int",
         {{"<camera_id>5</camera_id><brand>", "<camera_id>4294967295</camera_id><brand>"}},
         ParamErrc::kBadNumber},
        {"camera_id as an element",
         {{"<camera_id>5</camera_id><brand>", "<camera_id><x>5</x></camera_id><brand>"}},
         ParamErrc::kMissingNode},
        {"camera button with spaces",
         {{"<jbutton_number>0</jbutton_number></camera>",
           "<jbutton_number>\n 0 \n</jbutton_number></camera>"}},
         ok},
        {"unbound camera without values",
         {{"</camera_switch_list>", "<camera><jbutton_number/></camera></camera_switch_list>"}},
         ok},
        {"script_id largest unsigned",
         {{"<script_id>9</script_id>", "<script_id>4294967295</script_id>"}},
         ok},
        {"script_id negative",
         {{"<script_id>9</script_id>", "<script_id>-1</script_id>"}},
         ParamErrc::kBadNumber},
        {"script name empty",
         {{"<script_name>S</script_name>", "<script_name></script_name>"}},
         ParamErrc::kMissingNode},
        {"script button not a number",
         {{"<jbutton_number>2</jbutton_number>", "<jbutton_number>two</jbutton_number>"}},
         ParamErrc::kBadNumber},
        {"preset number missing",
         {{"<preset_number>1</preset_number>", ""}},
         ParamErrc::kMissingNode},
        {"preset number fractional",
         {{"<preset_number>1</preset_number>", "<preset_number>1.5</preset_number>"}},
         ParamErrc::kBadNumber},
        {"broken preset of another camera",
         {{"<camera_id>5</camera_id><preset>", "<camera_id>6</camera_id><preset>"},
          {"<preset_number>1</preset_number>", "<preset_number>x</preset_number>"}},
         ok},
        {"rec without button element",
         {{"<rec><jbutton_number>1</jbutton_number></rec>", "<rec/>"}},
         ParamErrc::kMissingNode},
        {"detect missing", {{"<detect><jbutton_number/></detect>", ""}}, ParamErrc::kMissingNode},
        {"login missing", {{"<login>a</login>", ""}}, ParamErrc::kMissingNode},
        {"no authorization, no camera read",
         {{"<jbutton_number>0</jbutton_number></camera>", "<jbutton_number/></camera>"},
          {"<authorization><login>a</login><password>b</password></authorization>", ""}},
         ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CParamDocument doc(GetParam());
        doc.LoadUtf8(Edited(c.edits));
        // ReadActions runs only if ReadCameras succeeded, so the first failure decides the
        // recorded code.
        std::optional<ParamErrc> error;
        try {
            std::vector<CameraParams> cameras;
            doc.ReadCameras(cameras);
            ActionParams actions;
            doc.ReadActions(actions);
        } catch (const CParamError& e) {
            error = e.Code();
        }
        EXPECT_EQ(error, c.expected);
    }
}

// A failed Init's diagnostic line carries this text: it must say which element is wrong.
TEST_P(ParamDocumentTest, ErrorNamesTheElementAndTheValue) {
    CParamDocument doc(GetParam());
    // The first camera lists its children in another order and is valid; the error comes from the
    // second camera, whose channel is "zero". The message gives the element's absolute path with
    // its position, the relative query and the quoted value.
    doc.LoadUtf8("<joystick><camera_switch_list>"
                 "<camera><jbutton_number>0</jbutton_number><channel>1</channel>"
                 "<ip>1.2.3.4</ip><camera_id>1</camera_id><brand>AXIS</brand></camera>"
                 "<camera><jbutton_number>1</jbutton_number><brand>SONY</brand>"
                 "<channel>zero</channel></camera>"
                 "</camera_switch_list><authorization><login>a</login><password>b</password>"
                 "</authorization></joystick>");
    std::vector<CameraParams> cameras;
    try {
        doc.ReadCameras(cameras);
        ADD_FAILURE() << "no error";
    } catch (const CParamError& e) {
        EXPECT_STREQ(e.what(), "/joystick/camera_switch_list/camera[2]: "
                               "child::channel/child::node(): not a number: \"zero\"");
    }
}

// Instantiates the suite once per engine listed by EnginesUnderTest, each instance named by
// EngineParamName.
INSTANTIATE_TEST_SUITE_P(Engines, ParamDocumentTest, ::testing::ValuesIn(EnginesUnderTest()),
                         EngineParamName);

} // namespace
