// The button table and the runtime binding, with real behaviours: JVC cameras talk to a
// loopback camera server, so the requests sent while tables are built are the real ones.

#include "params/RuntimeBinding.h"
#include "params/tests/EngineNames.h"

#include "camera/tests/CameraFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The speed request a JVC camera sends once, before its first command. Every JVC trace below
// therefore starts with this path.
const char kJvcSpeedPath[] = "/api/param?camera.motion.pan.speed=100&camera.motion.tilt.speed=100";
// The {3, 6} preset pair that Camera sets leads GotoPreset(6) to camera position 3. So this is the
// path that call sends to a JVC camera.
const char kJvcPreset3Path[] = "/api/param?camera.position(3).status=goto";

// The default IP is the plain loopback address, and AXIS is the default brand. Tests that must see
// real requests pass JVC and the address of their own CameraTestServer.
CameraParams Camera(int id, int button, CameraBrand brand = kBrandAxis,
                    const std::string& ip = "127.0.0.1") {
    CameraParams camera;
    camera.brand = brand;
    camera.nCameraId = id;
    camera.nButton = button;
    camera.strIp = ip;
    camera.presets = {{3, 6}};
    return camera;
}

// The fields are in aggregate order: button, id, name. The name "script <id>" lets a copy be
// checked against its source, as in "script 5".
ScriptParams Script(std::uint32_t id, int button) {
    return ScriptParams{button, id, "script " + std::to_string(id)};
}

// This throws CParamError kBindFailed when the entry is not a camera, because Camera() refuses
// every other kind.
int IdAt(const CButtonTable& table, int button) {
    return table.Entry(button).Camera().CameraId();
}

// The code of the CParamError the action throws; kPlatform when it throws nothing.
ParamErrc ThrownCode(const std::function<void()>& action) {
    try {
        action();
    } catch (const CParamError& error) {
        return error.Code();
    }
    return ParamErrc::kPlatform;
}

// Camera() and Script() throw kBindFailed on any other kind, including kNone and the rec mark.
// Brand() is -1 unless the entry holds a camera.
TEST(ButtonAction, AnEntryAnswersOnlyForItsOwnKind) {
    const ButtonAction none;
    const ButtonAction rec = ButtonAction::Mark(ButtonActionKind::kRec);
    const ButtonAction camera(Camera(17, 0));
    const ButtonAction script(Script(9, 0));
    EXPECT_EQ(none.Kind(), ButtonActionKind::kNone);
    EXPECT_EQ(none.Brand(), -1);
    EXPECT_EQ(rec.Kind(), ButtonActionKind::kRec);
    EXPECT_EQ(camera.Brand(), kBrandAxis);
    EXPECT_EQ(camera.Camera().CameraId(), 17);
    EXPECT_EQ(script.Script().ulScriptId, 9u);
    EXPECT_EQ(script.Brand(), -1);
    for (const ButtonAction* entry : {&none, &rec, &script})
        EXPECT_EQ(ThrownCode([&] { entry->Camera(); }), ParamErrc::kBindFailed);
    for (const ButtonAction* entry : {&none, &rec, &camera})
        EXPECT_EQ(ThrownCode([&] { entry->Script(); }), ParamErrc::kBindFailed);
}

// A moved-from entry is an empty one: never a camera or script kind without its payload.
TEST(ButtonAction, AMovedFromEntryIsEmpty) {
    // The camera entry is move-constructed and the script entry move-assigned, so both move paths
    // are checked for leaving kNone behind.
    ButtonAction camera(Camera(17, 0));
    ButtonAction script(Script(9, 0));
    ButtonAction taken(std::move(camera));
    ButtonAction assigned;
    assigned = std::move(script);
    EXPECT_EQ(taken.Camera().CameraId(), 17);
    EXPECT_EQ(assigned.Script().ulScriptId, 9u);
    for (const ButtonAction* moved : {&camera, &script}) {
        EXPECT_EQ(moved->Kind(), ButtonActionKind::kNone);
        EXPECT_EQ(moved->Brand(), -1);
        EXPECT_FALSE(moved->HasPayload());
        EXPECT_EQ(ThrownCode([&] { moved->Camera(); }), ParamErrc::kBindFailed);
        EXPECT_EQ(ThrownCode([&] { moved->Script(); }), ParamErrc::kBindFailed);
    }
}

TEST(ButtonAction, CopiesOwnTheirPayloadAndAJvcCopySendsNothing) {
    // A real loopback server records the request paths, so the test sees what the copies actually
    // sent.
    CameraTestServer server(PickFreeLoopbackAddress());
    // The original is held in a unique_ptr so it can be destroyed while its copies are still in
    // use.
    auto original = std::make_unique<ButtonAction>(Camera(21, 0, kBrandJvc, server.Address()));

    ButtonAction copy(*original);
    ButtonAction assigned;
    assigned = *original;
    // Different addresses show that each copy built its own behaviour instead of sharing the
    // original's.
    EXPECT_NE(&copy.Camera(), &original->Camera());
    EXPECT_NE(&assigned.Camera(), &original->Camera());
    original.reset(); // copies live on their own

    // Only this copy issues a command, so the server should log exactly one speed request and one
    // preset request.
    EXPECT_EQ(copy.Camera().GotoPreset(6), 0);
    EXPECT_EQ(assigned.Camera().CameraId(), 21);
    // Requests are synchronous: anything the copies had sent would stand before the speed
    // request, which the copy owes its camera before its first command.
    EXPECT_EQ(PathsFrom(server, 0), (std::vector<std::string>{kJvcSpeedPath, kJvcPreset3Path}));

    // Script payloads are copied the same way as camera payloads, so the copy's Script() lives at
    // its own address.
    const ButtonAction script(Script(5, 1));
    ButtonAction scriptCopy = script;
    EXPECT_NE(&scriptCopy.Script(), &script.Script());
    EXPECT_EQ(scriptCopy.Script().strName, "script 5");
}

TEST(ButtonTable, LaterWritersWinOnASharedButton) {
    // Six buttons, 0 to 5. Bindings apply in call order: cameras, then scripts, then the rec,
    // detect and rec marks.
    CButtonTable table(6);
    ASSERT_EQ(
        table.BindCameras({Camera(1, 0), Camera(2, 0), Camera(3, 1), Camera(4, 2), Camera(5, 3)}),
        BindResult::kOk);
    ASSERT_EQ(table.BindScripts({Script(10, 1), Script(11, 4)}), BindResult::kOk);
    table.BindRec(2);
    table.BindDetect(2);
    table.BindRec(3);

    EXPECT_EQ(IdAt(table, 0), 2);                       // a later camera replaces an earlier one
    EXPECT_EQ(table.Entry(1).Script().ulScriptId, 10u); // a script replaces a camera
    EXPECT_EQ(table.Entry(2).Kind(), ButtonActionKind::kDetect); // detect replaces all
    EXPECT_EQ(table.Entry(3).Kind(), ButtonActionKind::kRec);
    EXPECT_EQ(table.Entry(4).Script().ulScriptId, 11u);
    EXPECT_EQ(table.Entry(5).Kind(), ButtonActionKind::kNone);
    // Button 1 now holds a script, so CameraAt refuses it. Button 6 lies past the last button of a
    // six-button table, and is refused with the same code.
    EXPECT_EQ(ThrownCode([&] { table.CameraAt(1); }), ParamErrc::kBindFailed);
    EXPECT_EQ(ThrownCode([&] { table.CameraAt(6); }), ParamErrc::kBindFailed);
}

TEST(ButtonTable, EmptyListsBindNothingAndAMissingBrandClassFails) {
    CButtonTable table(2);
    EXPECT_EQ(table.BindCameras({}), BindResult::kEmpty);
    EXPECT_EQ(table.BindScripts({}), BindResult::kEmpty);
    // No class serves CameraBrand{7}, so the list fails on the second camera after the first was
    // already bound.
    EXPECT_EQ(table.BindCameras({Camera(1, 0), Camera(2, 1, CameraBrand{7})}), BindResult::kFailed);
    EXPECT_EQ(IdAt(table, 0), 1); // what was bound before the failure stays
}

TEST(ButtonTable, BindingsToButtonsTheDeviceLacksAreIgnoredAndSendNothing) {
    CameraTestServer server(PickFreeLoopbackAddress());
    CButtonTable table(4);
    // With four buttons only 0 to 3 exist. Camera 1 on 4 and camera 2 on -1 are skipped without
    // building or contacting anything, and the result stays kOk.
    EXPECT_EQ(table.BindCameras({Camera(1, 4, kBrandJvc, server.Address()),
                                 Camera(2, -1, kBrandJvc, server.Address()),
                                 Camera(3, 1, kBrandJvc, server.Address())}),
              BindResult::kOk);
    // The scripts on 99 and -5 and the marks on 4 and -1 fall outside the table and change no
    // entry.
    table.BindScripts({Script(7, 99), Script(8, -5)});
    table.BindRec(4);
    table.BindDetect(-1);
    EXPECT_EQ(IdAt(table, 1), 3);
    EXPECT_EQ(table.CameraAt(1).GotoPreset(6), 0);
    EXPECT_EQ(PathsFrom(server, 0), (std::vector<std::string>{kJvcSpeedPath, kJvcPreset3Path}))
        << "the cameras on missing buttons sent nothing";
    for (int button : {0, 2, 3})
        EXPECT_EQ(table.Entry(button).Kind(), ButtonActionKind::kNone);
    // Find answers nullptr for a button outside the table, while Entry throws std::out_of_range
    // for the same button.
    EXPECT_EQ(table.Find(4), nullptr);
    EXPECT_EQ(table.Find(-1), nullptr);
    EXPECT_THROW(table.Entry(4), std::out_of_range);
}

// Run under LeakSanitizer natively: retired entries are freed with the table.
TEST(ButtonTable, AnOverwrittenCameraStaysUsableUntilTheTableGoes) {
    CameraTestServer server(PickFreeLoopbackAddress());
    // The table keeps replaced camera behaviours alive until it is destroyed. That is why the
    // reference taken below must still work after three overwrites of button 0.
    CButtonTable table(3);
    table.BindCameras({Camera(1, 0, kBrandJvc, server.Address())});
    // The reference is taken before any overwrite, so it points at the JVC camera that button 0
    // first held.
    CCameraBehaviour& first = table.CameraAt(0);
    table.BindCameras({Camera(2, 0)});
    table.BindScripts({Script(5, 0)});
    table.BindRec(0);
    EXPECT_EQ(first.CameraId(), 1);
    EXPECT_EQ(first.GotoPreset(6), 0); // still a working behaviour, not freed memory
    EXPECT_EQ(PathsFrom(server, 0), (std::vector<std::string>{kJvcSpeedPath, kJvcPreset3Path}));
}

// ---- The whole runtime load from a document ----

class RuntimeBindingTest : public ::testing::TestWithParam<XmlEngine> {
protected:
    // A document from camera, script, rec and detect parts; authorization included.
    static std::string Document(const std::string& cameras, const std::string& scripts = "",
                                const std::string& rec = "", const std::string& detect = "") {
        // The rec and detect elements are always present. An empty argument leaves their
        // jbutton_number empty, which binds no button. Authorization is included because the load
        // reads it.
        return "<joystick><rec><jbutton_number>" + rec +
               "</jbutton_number></rec><detect><jbutton_number>" + detect +
               "</jbutton_number></detect><camera_switch_list>" + cameras +
               "</camera_switch_list><script_list>" + scripts +
               "</script_list><authorization><login>u</login><password>p</password></authorization>"
               "</joystick>";
    }
    // The button is passed as text, so cases can use an empty value, "07" or a non-number.
    static std::string CameraXml(int id, const std::string& button,
                                 const std::string& brand = "AXIS",
                                 const std::string& ip = "127.0.0.1") {
        return "<camera><camera_id>" + std::to_string(id) + "</camera_id><brand>" + brand +
               "</brand><ip>" + ip + "</ip><channel>1</channel><jbutton_number>" + button +
               "</jbutton_number></camera>";
    }
    static std::string ScriptXml(int id, const std::string& button) {
        return "<script><script_id>" + std::to_string(id) +
               "</script_id><script_name>s</script_name><jbutton_number>" + button +
               "</jbutton_number></script>";
    }
    // Parses with the engine under test and builds the tables for the given button count. The
    // default of 8 gives buttons 0 to 7, so "8" is already beyond the device.
    RuntimeBinding Bind(const std::string& text, int buttons = 8) {
        CParamDocument doc(GetParam());
        doc.LoadUtf8(text);
        return BindRuntimeTables(doc, buttons);
    }
    // Returns the code of the CParamError the load throws. A load that binds is reported as a test
    // failure and answered with kPlatform.
    ParamErrc Failure(const std::string& text, int buttons = 8) {
        try {
            Bind(text, buttons);
        } catch (const CParamError& e) {
            return e.Code();
        }
        ADD_FAILURE() << "bound: " << text;
        return ParamErrc::kPlatform;
    }
};

// Traced example: cameras 17 and 19 both on button 3 and 18 on button 4 start with 19 current,
// because the later camera took button 3. A script or rec mark bound later on button 3 still
// leaves 17 current.
TEST_P(RuntimeBindingTest, FirstCameraStartsCurrentAndStaysSoUnderAScriptOrMark) {
    const struct {
        const char* what;
        std::string text;
        int current;
    } cases[] = {
        {"first camera", Document(CameraXml(17, "3") + CameraXml(18, "4")), 17},
        {"a later camera on its button",
         Document(CameraXml(17, "3") + CameraXml(18, "4") + CameraXml(19, "3")), 19},
        {"a script on its button", Document(CameraXml(17, "3"), ScriptXml(9, "3")), 17},
        {"rec on its button", Document(CameraXml(17, "3"), "", "3"), 17},
        {"first camera beyond the device", Document(CameraXml(17, "8") + CameraXml(18, "2")), 18},
        {"unbound cameras are not read", Document(CameraXml(16, "") + CameraXml(17, "1")), 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RuntimeBinding binding = Bind(c.text);
        ASSERT_NE(binding.pCurrentCamera, nullptr);
        EXPECT_EQ(binding.pCurrentCamera->CameraId(), c.current);
        // Moving the binding must not invalidate pCurrentCamera, so the pointer is checked again
        // through the moved-to object.
        RuntimeBinding moved = std::move(binding); // the table can be handed to its owner
        EXPECT_EQ(moved.pCurrentCamera->CameraId(), c.current);
    }
}

// Traced: camera 18 on 1 gives way to script 5, camera 19 on 2 to the detect mark, script 6 takes
// 4, and rec "07" reads as 7. Button 3 gets nothing, and 5 and 6 stay empty.
TEST_P(RuntimeBindingTest, TheTableTakesEveryKindInItsOrder) {
    RuntimeBinding binding =
        Bind(Document(CameraXml(17, "0") + CameraXml(18, "1") + CameraXml(19, "2"),
                      ScriptXml(5, "1") + ScriptXml(6, "4"), "07", "2"),
             8);
    const CButtonTable& table = binding.table;
    EXPECT_EQ(table.Size(), 8);
    EXPECT_EQ(IdAt(table, 0), 17);
    EXPECT_EQ(table.Entry(1).Script().ulScriptId, 5u);
    EXPECT_EQ(table.Entry(2).Kind(), ButtonActionKind::kDetect);
    EXPECT_EQ(table.Entry(4).Script().ulScriptId, 6u);
    EXPECT_EQ(table.Entry(7).Kind(), ButtonActionKind::kRec); // "07"
    EXPECT_EQ(table.Entry(3).Kind(), ButtonActionKind::kNone);
}

// Building the tables sends nothing, so that a silent camera cannot hold up the host's Init;
// a JVC camera gets its speed request once, just before its first command.
TEST_P(RuntimeBindingTest, BuildingTheTablesSendsNothingAJvcCameraGetsItsSpeedRequestLater) {
    CameraTestServer server(PickFreeLoopbackAddress());
    // The brand is given in lower case, "jvc", as the load may meet it in a document.
    RuntimeBinding binding = Bind(Document(CameraXml(17, "1", "jvc", server.Address())));
    // No connection at all may be made while the tables are built from the document.
    EXPECT_TRUE(server.Connections().empty());
    ASSERT_NE(binding.pCurrentCamera, nullptr);
    // Two identical moves produce one speed request followed by two motion requests, so the speed
    // request is sent only once.
    EXPECT_EQ(binding.pCurrentCamera->Move(0, 0, 0), 0);
    EXPECT_EQ(binding.pCurrentCamera->Move(0, 0, 0), 0);
    const std::string strRest =
        "/api/param?camera.motion.pan=+0&camera.motion.tilt=+0&camera.motion.zoom=+0";
    EXPECT_EQ(PathsFrom(server, 0), (std::vector<std::string>{kJvcSpeedPath, strRest, strRest}));
}

TEST_P(RuntimeBindingTest, NoStartingCameraFailsTheLoad) {
    const struct {
        const char* what;
        std::string text;
        int buttons;
        ParamErrc expected;
    } cases[] = {
        {"no camera at all", Document("", ScriptXml(1, "0"), "1"), 8, ParamErrc::kNoCamera},
        {"no camera with a button", Document(CameraXml(17, "")), 8, ParamErrc::kNoCamera},
        {"every camera beyond the device", Document(CameraXml(17, "8") + CameraXml(18, "-1")), 8,
         ParamErrc::kNoCamera},
        {"a device without buttons", Document(CameraXml(17, "0")), 0, ParamErrc::kNoCamera},
        {"a bad script after the cameras", Document(CameraXml(17, "0"), ScriptXml(1, "x")), 8,
         ParamErrc::kBadNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Failure(c.text, c.buttons), c.expected);
    }
}

// Each test above runs once per engine from EnginesUnderTest, named by EngineParamName so a
// failure shows which engine it came from.
INSTANTIATE_TEST_SUITE_P(Engines, RuntimeBindingTest, ::testing::ValuesIn(EnginesUnderTest()),
                         EngineParamName);

} // namespace
