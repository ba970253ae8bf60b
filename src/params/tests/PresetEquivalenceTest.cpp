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
    for (int i = 0; i < nLists; ++i) {
        xml << "<camera_preset_list>";
        const int nIdElements = static_cast<int>(random() % 3); // none, one or two camera_id
        for (int k = 0; k < nIdElements; ++k)
            xml << "<camera_id>" << IdText(random, static_cast<int>(random() % (nIds + 1)) - 1)
                << "</camera_id>";
        const int nPresets = static_cast<int>(random() % 5);
        for (int k = 0; k < nPresets; ++k)
            xml << "<preset><preset_number>" << nextPreset++ << "</preset_number>" << Button(random)
                << "</preset>";
        if (bNested && i == 0) {
            xml << "<joystick><camera_preset_list><camera_id>0</camera_id><preset><preset_number>"
                << nextPreset++;
            xml << "</preset_number><jbutton_number>1</jbutton_number></preset></"
                   "camera_preset_list></joystick>";
            xml << "<preset><preset_number>" << nextPreset++;
            xml << "</preset_number><jbutton_number>2</jbutton_number></preset>";
        }
        xml << "</camera_preset_list>";
    }
    xml << "</joystick>";
    return xml.str();
}

class PresetEquivalenceTest : public ::testing::TestWithParam<XmlEngine> {};

TEST_P(PresetEquivalenceTest, OnePassReadEqualsPerCameraQueries) {
    int nWithPresets = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        const bool bNested = seed % 25 == 0; // a shape where only the engine knows the order
        const std::string text = GeneratedDocument(seed, bNested);
        SCOPED_TRACE(text);
        CParamDocument doc(GetParam());
        doc.LoadUtf8(text);
        std::vector<CameraParams> cameras;
        doc.ReadCameras(cameras);
        for (const CameraParams& camera : cameras) {
            std::vector<PresetBinding> literal;
            doc.ReadPresets(camera.nCameraId, literal);
            EXPECT_EQ(camera.presets, literal) << "camera " << camera.nCameraId;
            nWithPresets += literal.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(nWithPresets, 100); // the generator really produces matches
}

INSTANTIATE_TEST_SUITE_P(Engines, PresetEquivalenceTest, ::testing::ValuesIn(EnginesUnderTest()),
                         EngineParamName);

} // namespace
