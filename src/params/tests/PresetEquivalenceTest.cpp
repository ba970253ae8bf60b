// ReadCameras finds every camera's presets in one pass over the preset lists; the literal
// per-camera query (ReadPresets) is the reference. On generated documents full of XPath's
// numeric corners both must give the same records in the same order.

#include "params/ParamDocument.h"
#include "params/tests/EngineNames.h"
#include "params/tests/RecordCompare.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

// camera_id texts of preset lists: some equal a camera's id only numerically, some never.
std::string IdText(std::mt19937& random, int id) {
    switch (random() % 8) {
    case 0:
        return "0" + std::to_string(id);
    case 1:
        return " " + std::to_string(id) + "\n";
    case 2:
        return std::to_string(id) + ".0";
    case 3:
        return "+" + std::to_string(id); // NaN in XPath: matches nothing
    case 4:
        return "";
    default:
        return std::to_string(id);
    }
}

std::string Button(std::mt19937& random) {
    switch (random() % 4) {
    case 0:
        return "<jbutton_number/>";
    case 1:
        return ""; // no button element at all
    default:
        return "<jbutton_number>" + std::to_string(random() % 12) + "</jbutton_number>";
    }
}

// One preset list. With bNested it may hold further lists, as deep as three levels: inside
// a joystick element (which the query selects), alone or two together, between its presets
// or inside one of them; and a list straight inside it, which the query does not select.
void WriteList(std::mt19937& random, int nIds, int nDepth, bool bNested, int& nextPreset,
               std::ostringstream& xml) {
    const bool bDeeper = bNested && nDepth < 3;
    auto writeInner = [&] {
        switch (random() % 3) {
        case 0:
            xml << "<joystick>";
            WriteList(random, nIds, nDepth + 1, bNested, nextPreset, xml);
            xml << "</joystick>";
            break;
        case 1:
            xml << "<joystick><x/>";
            WriteList(random, nIds, nDepth + 1, bNested, nextPreset, xml);
            WriteList(random, nIds, nDepth + 1, bNested, nextPreset, xml);
            xml << "</joystick>";
            break;
        default: // not selected: its parent is no joystick element
            WriteList(random, nIds, nDepth + 1, bNested, nextPreset, xml);
        }
    };
    xml << "<camera_preset_list>";
    const int nIdElements = static_cast<int>(random() % 3); // none, one or two camera_id
    for (int k = 0; k < nIdElements; ++k)
        xml << "<camera_id>" << IdText(random, static_cast<int>(random() % (nIds + 1)) - 1)
            << "</camera_id>";
    if (bDeeper && random() % 4 == 0)
        writeInner(); // before the first preset
    const int nPresets = static_cast<int>(random() % 5);
    for (int k = 0; k < nPresets; ++k) {
        xml << "<preset><preset_number>" << nextPreset++ << "</preset_number>" << Button(random);
        if (bDeeper && random() % 5 == 0) {
            xml << "<joystick>";
            WriteList(random, nIds, nDepth + 1, bNested, nextPreset, xml);
            xml << "</joystick>";
        }
        xml << "</preset>";
        if (bDeeper && random() % 3 == 0)
            writeInner();
    }
    xml << "</camera_preset_list>";
}

std::string GeneratedDocument(unsigned seed, bool bNested) {
    std::mt19937 random(seed);
    const int nIds = 2 + static_cast<int>(random() % 6); // few ids: many duplicates
    std::ostringstream xml;
    xml << "<joystick><rec><jbutton_number/></rec><detect><jbutton_number/></detect>"
           "<authorization><login>u</login><password>p</password></"
           "authorization><camera_switch_list>";
    const int nCameras = 1 + static_cast<int>(random() % 10);
    for (int i = 0; i < nCameras; ++i) {
        xml << "<camera><camera_id>" << static_cast<int>(random() % nIds) - 1
            << "</camera_id><brand>X</brand>"
            << "<ip>127.0.0.1</ip><channel>0</channel><jbutton_number>" << random() % 12
            << "</jbutton_number></camera>";
    }
    xml << "</camera_switch_list>";
    const int nLists = static_cast<int>(random() % 8);
    int nextPreset = 0;
    for (int i = 0; i < nLists; ++i)
        WriteList(random, nIds, 0, bNested, nextPreset, xml);
    xml << "</joystick>";
    return xml.str();
}

class PresetEquivalenceTest : public ::testing::TestWithParam<XmlEngine> {};

TEST_P(PresetEquivalenceTest, OnePassReadEqualsPerCameraQueries) {
    int nWithPresets = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        const bool bNested = seed % 3 == 0; // lists inside lists: order by document position
        const std::string text = GeneratedDocument(seed, bNested);
        SCOPED_TRACE(text);
        CParamDocument doc(GetParam());
        doc.LoadUtf8(text);
        std::vector<CameraParams> cameras;
        doc.ReadCameras(cameras);
        for (const CameraParams& camera : cameras) {
            std::vector<PresetBinding> literal;
            doc.ReadPresets(camera.nCameraId, literal);
            EXPECT_EQ(camera.presets.Bindings(), literal) << "camera " << camera.nCameraId;
            nWithPresets += literal.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(nWithPresets, 100); // the generator really produces matches
}

INSTANTIATE_TEST_SUITE_P(Engines, PresetEquivalenceTest, ::testing::ValuesIn(EnginesUnderTest()),
                         EngineParamName);

} // namespace
