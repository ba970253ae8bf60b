// The camera switch button index answers what the engine's query answers, document shapes
// that are odd but well-formed included.

#include "config_ui/CameraSwitchButtons.h"
#include "config_ui/tests/ConfigFixture.h"

namespace {

// These build raw fragments, so a case can give a camera any camera_id and jbutton_number texts,
// any number of them, or none at all.
std::string CameraWith(const std::string& inside) {
    return "<camera in_tree='2' node_type='4'>" + inside + "</camera>";
}
std::string Id(const std::string& text) {
    return "<camera_id>" + text + "</camera_id>";
}
std::string Button(const std::string& text) {
    return "<jbutton_number>" + text + "</jbutton_number>";
}
std::string SwitchList(const std::string& cameras) {
    return "<camera_switch_list in_tree='1' node_type='3'>" + cameras + "</camera_switch_list>";
}

// Each case is a document. For every id, the node that the engine's XPath query selects is the
// expected answer, and the index must return that very node, or a null one when the query finds
// none.
TEST(CameraSwitchButtonsTest, AgreesWithTheQueryOfTheEngine) {
    const std::pair<const char*, std::string> cases[] = {
        {"plain", SwitchList(Camera(5, "A", "1") + Camera(6, "B", ""))},
        {"numbers as XPath reads them",
         SwitchList(CameraWith(Id(" 010 ") + Button("1")) + CameraWith(Id("6.0") + Button("2")) +
                    CameraWith(Id("+5") + Button("3")) + CameraWith(Id("1e1") + Button("4")) +
                    CameraWith(Id("-0") + Button("5")) +
                    CameraWith(Id("99999999999") + Button("6")) +
                    CameraWith(Id("") + Button("7")))},
        {"two identifiers on one camera", SwitchList(CameraWith(Id("5") + Id("6") + Button("1")))},
        {"first camera of an identifier without a button element",
         SwitchList(CameraWith(Id("5")) + CameraWith(Id("5") + Button("2")))},
        {"two cameras of one identifier, two button elements",
         SwitchList(CameraWith(Id("5") + Button("") + Button("9")) +
                    CameraWith(Id("5") + Button("2")))},
        {"two switch lists and a camera outside them",
         "<camera>" + Id("6") + Button("8") + "</camera>" + SwitchList(Camera(5, "A", "1")) +
             SwitchList(Camera(6, "B", "2"))},
        {"a camera inside another camera, its button first in document order",
         SwitchList(CameraWith(Id("5") + "<x><joystick>" + SwitchList(Camera(5, "In", "4")) +
                               "</joystick></x>" + Button("3")))},
    };
    for (const auto& [what, cameras] : cases) {
        SCOPED_TRACE(what);
        CXmlDocument document;
        document.LoadUtf8("<joystick>" + cameras + "</joystick>");
        CCameraSwitchButtons buttons(document);
        // Ids 10, 0 and -1 test how XPath reads the texts: ' 010 ' must answer 10 and '6.0' must
        // answer 6, and '-0' equals 0, while '+5' and '1e1', which XPath 1.0 does not read as
        // numbers, match neither 5 nor 10. No camera has id 7 or -1.
        for (int id : {5, 6, 10, 0, -1, 7}) {
            CXmlNode expected = document.SelectSingleNode(
                "//joystick/camera_switch_list/camera[camera_id=" + std::to_string(id) +
                "]/jbutton_number");
            CXmlNode indexed = buttons.ButtonOf(id);
            // Comparing with == lets two null nodes pass, so a missing button must be missing on
            // both sides; the message prints each side's text.
            EXPECT_TRUE(indexed == expected)
                << "camera " << id << ": " << (indexed ? indexed.Text() : "none") << " instead of "
                << (expected ? expected.Text() : "none");
        }
    }
}

} // namespace
