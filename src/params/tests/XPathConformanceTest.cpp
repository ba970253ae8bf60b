// Every XPath query the product sends (runtime load, configuration tree, button editing,
// choice dialog), with sample values filled in, must select the same nodes in the same
// order on every engine. Expected node lists are written out, so both builds are held to
// one answer.

#include "params/XmlDocument.h"
#include "params/tests/EngineNames.h"
#include "params/tests/FixtureDocument.h"

#include <gtest/gtest.h>

namespace {

// "name#k" for a tagged element, "name=text" for another element, 'text' for a text node.
std::string Label(const CXmlNode& node) {
    // Text nodes are quoted. An element with a k attribute is labelled by it, so the fixture can
    // tag nodes for identity. Other elements show their text, so an empty one reads "name=".
    if (!node.IsElement())
        return "'" + node.Text() + "'";
    if (std::optional<std::string> k = node.Attribute("k"))
        return node.Name() + "#" + *k;
    return node.Name() + "=" + node.Text();
}

struct QueryCase {
    const char* context; // absolute query for the context node; "" for the document
    const char* query;
    // Labels of the selected nodes in the order the engine returns them; an empty list means
    // nothing may be selected.
    std::vector<std::string> expected;
};

// Duplicate-check unions select every rec, detect, camera or script element whose jbutton_number
// equals the number. The union's result comes in document order, whatever the order of its
// operands.
const std::string kUnion3 = "//joystick/rec[jbutton_number=3] |//joystick/detect[jbutton_number=3] "
                            "|//joystick/camera_switch_list/camera[jbutton_number=3] "
                            "|//joystick/script_list/script[jbutton_number=3]";
const std::string kUnion7 = "//joystick/rec[jbutton_number=7] |//joystick/detect[jbutton_number=7] "
                            "|//joystick/camera_switch_list/camera[jbutton_number=7] "
                            "|//joystick/script_list/script[jbutton_number=7]";
const std::string kUnion0 = "//joystick/rec[jbutton_number=0] |//joystick/detect[jbutton_number=0] "
                            "|//joystick/camera_switch_list/camera[jbutton_number=0] "
                            "|//joystick/script_list/script[jbutton_number=0]";
// Adds presets of any list, whereas kSameCamera3 and kSameCamera3Of19 add only presets of the list
// whose camera_id equals 17 or 019.
const std::string kAnyPreset7 =
    kUnion7 + "| //joystick/camera_preset_list/preset[jbutton_number=7]";
const std::string kSameCamera3 =
    kUnion3 + "| //joystick/camera_preset_list[camera_id=17]/preset[jbutton_number=3]";
// 019 is an XPath number literal equal to 19, so the list whose camera_id text is "019" matches,
// and its preset p19a joins camera c17 in the result.
const std::string kSameCamera3Of19 =
    kUnion3 + "| //joystick/camera_preset_list[camera_id=019]/preset[jbutton_number=3]";
const std::string kAnyPreset0 =
    kUnion0 + "| //joystick/camera_preset_list/preset[jbutton_number=0]";

// Rows are grouped by the product feature that issues the query, and a context query picks its
// node by the k tag. Rows with an empty expected list pin down selections that must find nothing,
// such as the child node of an empty element, a camera_id of -17, or a camera with no
// jbutton_number element.
const std::vector<QueryCase> kCases = {
    // Runtime load
    {"", "//joystick/camera_switch_list/camera[jbutton_number!='']", {"camera#c17", "camera#c19"}},
    {"//camera[@k='c17']", "child::brand/text()", {"'axis'"}},
    {"//camera[@k='c19']", "child::brand/text()", {"'SONY'"}},
    {"//camera[@k='c19']", "child::jbutton_number/child::node()", {"'07'"}},
    {"//camera[@k='c18']", "child::jbutton_number/child::node()", {}},
    {"//camera[@k='c17']", "child::channel/child::node()", {"'1'"}},
    {"//camera[@k='c17']", "child::ip/child::node()", {"'127.0.0.11'"}},
    {"//camera[@k='c19']", "child::camera_id/child::node()", {"' 19 '"}},
    {"",
     "//joystick/camera_preset_list[camera_id=17]/preset[jbutton_number!='']",
     {"preset#p17a", "preset#p17c"}},
    {"", "//joystick/camera_preset_list[camera_id=19]/preset[jbutton_number!='']", {"preset#p19a"}},
    {"", "//joystick/camera_preset_list[camera_id=18]/preset[jbutton_number!='']", {}},
    {"", "//joystick/camera_preset_list[camera_id=-17]/preset[jbutton_number!='']", {}},
    {"//preset[@k='p17c']", "child::preset_number/child::node()", {"'9'"}},
    {"", "//authorization/password", {"password=12345"}},
    {"", "//authorization/login", {"login=admin"}},
    {"", "//joystick/rec/jbutton_number", {"jbutton_number=0"}},
    {"", "//joystick/detect/jbutton_number", {"jbutton_number="}},
    {"", "//joystick/script_list/script[jbutton_number!='']", {"script#s1"}},
    {"//script[@k='s1']", "child::script_name/child::node()", {"'Свет в холле'"}},
    {"//script[@k='s2']", "child::script_id/child::node()", {"'4294967295'"}},
    // Configuration tree
    {"",
     "//joystick/*[@in_tree]",
     {"rec#rec", "detect#detect", "camera_switch_list#csl", "script_list#sl",
      "camera_preset_list#pl17", "camera_preset_list#pl19"}},
    {"//camera[@k='c18']", "child::jbutton_number", {"jbutton_number="}},
    {"//camera[@k='cnone']", "child::jbutton_number", {}},
    {"//camera_preset_list[@k='pl19']", "child::camera_id/child::node()", {"'019'"}},
    {"",
     "//joystick/camera_switch_list/camera[camera_id=19]/jbutton_number",
     {"jbutton_number=07"}},
    {"", "//joystick/camera_switch_list/camera[camera_id=18]/jbutton_number", {"jbutton_number="}},
    {"//camera[@k='c17']", "child::camera_name", {"camera_name=Gate"}},
    {"//script[@k='s1']", "child::script_name", {"script_name=Свет в холле"}},
    {"//preset[@k='p17a']", "child::preset_name", {"preset_name=Door"}},
    // Assigning, changing and removing buttons
    {"//camera_switch_list", "child::camera[jbutton_number='']", {"camera#c18"}},
    {"//script_list", "child::script[jbutton_number='']", {"script#s2"}},
    {"//camera_preset_list[@k='pl17']", "child::preset[jbutton_number='']", {"preset#p17b"}},
    {"", "//joystick/camera_preset_list[camera_id=19]", {"camera_preset_list#pl19"}},
    {"", "//joystick/camera_preset_list[camera_id=20]", {}},
    {"//preset[@k='p17a']", "parent::node()/camera_id/child::text()", {"'17'"}},
    {"//preset[@k='p19a']", "parent::node()/camera_id/child::text()", {"'019'"}},
    // The duplicate check: an empty jbutton_number never equals a number, "07" equals 7.
    {"", kUnion0.c_str(), {"rec#rec"}},
    {"", kAnyPreset0.c_str(), {"rec#rec"}},
    {"", kAnyPreset7.c_str(), {"camera#c19", "preset#p17c", "preset#p99"}},
    {"", kSameCamera3.c_str(), {"camera#c17"}},
    {"", kSameCamera3Of19.c_str(), {"camera#c17", "preset#p19a"}},
    // Parameter choice dialog
    {"//script[@k='s1']", "child::jbutton_number", {"jbutton_number=5"}},
};

class XPathConformanceTest : public ::testing::TestWithParam<XmlEngine> {};

TEST_P(XPathConformanceTest, ProductQueriesSelectTheSameNodesInDocumentOrder) {
    CXmlDocument doc(GetParam());
    doc.LoadUtf8(kFixtureDocument);
    // All cases run against one loaded fixture, and no case edits it.
    for (const QueryCase& c : kCases) {
        SCOPED_TRACE(std::string(c.context) + " :: " + c.query);
        CXmlNodeList found;
        // An empty context string queries from the document. Otherwise the context query must find
        // a node, and ASSERT_TRUE ends the whole test at the first one that does not.
        if (*c.context == '\0') {
            found = doc.SelectNodes(c.query);
        } else {
            CXmlNode context = doc.SelectSingleNode(c.context);
            ASSERT_TRUE(context);
            found = context.SelectNodes(c.query);
        }
        std::vector<std::string> labels;
        for (const CXmlNode& node : found)
            labels.push_back(Label(node));
        // Comparing whole label vectors checks order as well as membership.
        EXPECT_EQ(labels, c.expected);
    }
}

// One instance per engine listed by EnginesUnderTest, so every engine is held to the same expected
// lists.
INSTANTIATE_TEST_SUITE_P(Engines, XPathConformanceTest, ::testing::ValuesIn(EnginesUnderTest()),
                         EngineParamName);

} // namespace
