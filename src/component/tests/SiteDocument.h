/*
 * Writes a parameter document in the shape the dispatch's Load reads. The shape is rec and detect
 * buttons, a camera_switch_list, a script_list, one camera_preset_list per camera and the
 * credentials. Xml pastes each field into the markup exactly as given, so a test changes the
 * document only by editing these records before calling Xml.
 */
#pragma once
// Parameter documents for the component's tests, built from a few records: cameras with
// their presets, scripts, the rec and detect buttons and the credentials. Button texts are
// given as text, so that a test can leave one empty (unbound) or write something odd.

#include <cstdint>
#include <string>
#include <vector>

struct SitePreset {
    int nPreset;
    std::string strButton;
};

struct SiteCamera {
    int nCameraId;
    std::string strBrand;
    std::string strIp;
    std::string strButton;
    std::vector<SitePreset> presets;
};

struct SiteScript {
    std::uint32_t ulScriptId;
    std::string strName; // UTF-8
    std::string strButton;
};

struct SiteDocument {
    std::string strRecButton;
    std::string strDetectButton;
    std::vector<SiteCamera> cameras;
    std::vector<SiteScript> scripts;
    // Credentials are written into the authorization element of every document.
    std::string strLogin = "admin";
    std::string strPassword = "12345";

    // The document as UTF-8 text.
    std::string Xml() const {
        std::string x = "<joystick>\n";
        x += "<rec in_tree=\"2\" node_type=\"1\"><jbutton_number>" + strRecButton +
             "</jbutton_number></rec>\n";
        x += "<detect in_tree=\"2\" node_type=\"2\"><jbutton_number>" + strDetectButton +
             "</jbutton_number></detect>\n";
        x += "<camera_switch_list in_tree=\"1\" node_type=\"3\">\n";
        for (const SiteCamera& c : cameras) {
            // Each camera gets a name made from its id ("cam" + 11 gives cam11) and a fixed
            // channel of 1.
            x += "<camera in_tree=\"2\" node_type=\"4\"><camera_id>" + std::to_string(c.nCameraId) +
                 "</camera_id><camera_name>cam" + std::to_string(c.nCameraId) +
                 "</camera_name><brand>" + c.strBrand + "</brand><ip>" + c.strIp +
                 "</ip><channel>1</channel><jbutton_number>" + c.strButton +
                 "</jbutton_number></camera>\n";
        }
        x += "</camera_switch_list>\n<script_list in_tree=\"1\" node_type=\"5\">\n";
        for (const SiteScript& s : scripts) {
            x += "<script in_tree=\"2\" node_type=\"6\"><script_id>" +
                 std::to_string(s.ulScriptId) + "</script_id><script_name>" + s.strName +
                 "</script_name><jbutton_number>" + s.strButton + "</jbutton_number></script>\n";
        }
        x += "</script_list>\n";
        // Writes one preset list per camera, each keyed by camera_id, even for a camera with no
        // presets; in that case the list is empty.
        for (const SiteCamera& c : cameras) {
            x += "<camera_preset_list in_tree=\"1\" node_type=\"7\"><camera_id>" +
                 std::to_string(c.nCameraId) + "</camera_id>";
            for (const SitePreset& p : c.presets) {
                // The preset name is made the same way as the camera name, so preset 5 is named
                // p5.
                x += "<preset in_tree=\"2\" node_type=\"8\"><preset_number>" +
                     std::to_string(p.nPreset) + "</preset_number><preset_name>p" +
                     std::to_string(p.nPreset) + "</preset_name><jbutton_number>" + p.strButton +
                     "</jbutton_number></preset>";
            }
            x += "</camera_preset_list>\n";
        }
        x += "<authorization><login>" + strLogin + "</login><password>" + strPassword +
             "</password></authorization>\n</joystick>\n";
        return x;
    }
};
