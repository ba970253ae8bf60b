/*
 * Turns a loaded parameter document into camera, preset, credential and action records. Load
 * stores the UTF-16 copy before parsing, so the copy stays even when the parse throws. Each read
 * runs XPath queries through the anonymous helpers, which turn a missing value or an unconvertible
 * number into a CParamError that names the element's path. ReadCameras builds one CPresetIndex,
 * builds each camera_id's preset list once, and reads the credentials only at the first camera.
 */
#include "params/ParamDocument.h"

#include "camera/Base64.h"
#include "camera/CameraBehaviour.h"
#include "params/CredentialText.h"
#include "params/NumberText.h"
#include "params/PresetIndex.h"
#include "params/TextUtf.h"

#include <optional>
#include <unordered_map>

namespace {

// "/joystick/camera_switch_list/camera[2]": where in the document a failure was found, so
// that the message of a failed Init names the element.
std::string ElementPath(const CXmlNode& element) {
    // Builds the path from the element up to the root, putting each step in front. The index
    // counts same-named element siblings from 1 and is written only when there are several: the
    // second of three camera siblings gives "camera[2]", a lone joystick gives "joystick". The
    // walk stops at the first node that is not an element.
    std::string path;
    for (CXmlNode node = element; node && node.IsElement(); node = node.Parent()) {
        const std::string name = node.Name();
        std::string step = "/" + name;
        if (const CXmlNode parent = node.Parent()) {
            int nIndex = 0, nSameName = 0;
            for (const CXmlNode& sibling : parent.Children()) {
                if (sibling.IsElement() && sibling.Name() == name) {
                    ++nSameName;
                    if (sibling == node)
                        nIndex = nSameName;
                }
            }
            if (nSameName > 1)
                step += "[" + std::to_string(nIndex) + "]";
        }
        path = step + path;
    }
    return path;
}

// The value of the first node the query selects: the text of a text, CDATA or comment
// node. Nothing selected, or an element (which has no value), is a missing value.
std::string RequiredValue(const CXmlNode& context, const char* pszQuery) {
    // Whitespace-only text nodes are dropped at load, so an element written as <ip> </ip> has no
    // child node and fails here as missing.
    CXmlNode node = context.SelectSingleNode(pszQuery);
    if (!node || node.IsElement())
        throw CParamError(ParamErrc::kMissingNode,
                          ElementPath(context) + ": no value for " + pszQuery);
    return node.Text();
}

template <typename Number>
Number RequiredNumber(const CXmlNode& context, const char* pszQuery,
                      std::optional<Number> (*parse)(std::string_view)) {
    std::string text = RequiredValue(context, pszQuery);
    // With ParseDocumentInt, " 07 " gives 7, while "1.0" or "12abc" throws kBadNumber with the raw
    // text quoted.
    std::optional<Number> value = parse(text);
    if (!value)
        throw CParamError(ParamErrc::kBadNumber, ElementPath(context) + ": " + pszQuery +
                                                     ": not a number: \"" + text + "\"");
    return *value;
}

int RequiredInt(const CXmlNode& context, const char* pszQuery) {
    return RequiredNumber<std::int32_t>(context, pszQuery, ParseDocumentInt);
}

// Unlike RequiredValue, a selected element is read as its concatenated descendant text, which may
// be empty. Only an absent node throws, and the message carries no element path.
std::string RequiredText(const CXmlDocument& dom, const char* pszQuery) {
    CXmlNode node = dom.SelectSingleNode(pszQuery);
    if (!node)
        throw CParamError(ParamErrc::kMissingNode, std::string("missing ") + pszQuery);
    return node.Text();
}

void AppendPresets(const CXmlNodeList& nodes, std::vector<PresetBinding>& presets) {
    for (const CXmlNode& node : nodes) {
        PresetBinding preset;
        preset.nPreset = RequiredInt(node, "child::preset_number/child::node()");
        preset.nButton = RequiredInt(node, "child::jbutton_number/child::node()");
        presets.push_back(preset);
    }
}

} // namespace

CParamDocument::CParamDocument(XmlEngine engine) : m_dom(engine) {}

void CParamDocument::Load(const std::u16string& text) {
    m_strText = text;
    m_dom.LoadUtf16(m_strText);
}

void CParamDocument::LoadUtf8(std::string_view text) {
    Load(Utf8ToUtf16(text));
}

void CParamDocument::ReadCameras(std::vector<CameraParams>& cameras) const {
    cameras.clear();
    const CXmlNodeList nodes =
        m_dom.SelectNodes("//joystick/camera_switch_list/camera[jbutton_number!='']");
    // Returning here, before the credentials are read, lets a document without cameras lack an
    // authorization element.
    if (nodes.empty())
        return;
    const CPresetIndex presetIndex(m_dom);
    // One list per camera_id, shared by every camera of that id.
    std::unordered_map<int, PresetList> presetsById;
    // The same for every camera: read once.
    std::optional<std::string> credentials;
    std::string login, password;
    cameras.reserve(nodes.size());
    for (const CXmlNode& node : nodes) {
        CameraParams camera;
        camera.brand = ParseCameraBrand(RequiredValue(node, "child::brand/text()").c_str());
        camera.nButton = RequiredInt(node, "child::jbutton_number/child::node()");
        camera.nChannel = RequiredInt(node, "child::channel/child::node()");
        camera.strIp = RequiredValue(node, "child::ip/child::node()");
        camera.nCameraId = RequiredInt(node, "child::camera_id/child::node()");
        // The first camera of an id reads that id's presets from the index; later cameras of the
        // same id take the stored PresetList.
        auto shared = presetsById.find(camera.nCameraId);
        if (shared == presetsById.end()) {
            std::vector<PresetBinding> presets;
            AppendPresets(presetIndex.BoundPresets(camera.nCameraId), presets);
            shared = presetsById.emplace(camera.nCameraId, PresetList(std::move(presets))).first;
        }
        camera.presets = shared->second;
        // The credentials are read at the first camera and reused. If ReadLogin throws, the
        // exception leaves ReadCameras.
        if (!credentials) {
            credentials.emplace();
            ReadLogin(login, password);
            credentials = EncodeCredentials(login + ":" + password);
        }
        camera.strCredentials = *credentials;
        camera.strLogin = login;
        camera.strPassword = password;
        cameras.push_back(std::move(camera));
    }
}

void CParamDocument::ReadPresets(int cameraId, std::vector<PresetBinding>& presets) const {
    presets.clear();
    // The number is spliced into the query, so XPath's numeric equality decides: a camera_id
    // written "07" matches cameraId 7.
    AppendPresets(m_dom.SelectNodes("//joystick/camera_preset_list[camera_id=" +
                                    std::to_string(cameraId) + "]/preset[jbutton_number!='']"),
                  presets);
}

void CParamDocument::ReadAuthorization(std::string& credentials) const {
    // Clearing first leaves the output empty when ReadLogin throws.
    credentials.clear();
    std::string login, password;
    ReadLogin(login, password);
    credentials = EncodeCredentials(login + ":" + password);
}

void CParamDocument::ReadLogin(std::string& login, std::string& password) const {
    password = CredentialBytes(RequiredText(m_dom, "//authorization/password"));
    login = CredentialBytes(RequiredText(m_dom, "//authorization/login"));
}

int CParamDocument::ReadActionButton(const char* pszName) const {
    const std::string text =
        RequiredText(m_dom, ("//joystick/" + std::string(pszName) + "/jbutton_number").c_str());
    // An empty element gives -1. Otherwise the leading digits count: "3x" gives 3 and "abc" gives
    // 0.
    return text.empty() ? -1 : ParseLeadingInt(text);
}

void CParamDocument::ReadActions(ActionParams& actions) const {
    actions.scripts.clear();
    actions.nRecButton = ReadActionButton("rec");
    actions.nDetectButton = ReadActionButton("detect");
    for (const CXmlNode& node :
         m_dom.SelectNodes("//joystick/script_list/script[jbutton_number!='']")) {
        ScriptParams script;
        script.nButton = RequiredInt(node, "child::jbutton_number/child::node()");
        script.strName = RequiredValue(node, "child::script_name/child::node()");
        // The script id is unsigned: "-0" reads as 0, while "-1" throws kBadNumber.
        script.ulScriptId = RequiredNumber<std::uint32_t>(node, "child::script_id/child::node()",
                                                          ParseDocumentUInt);
        actions.scripts.push_back(std::move(script));
    }
}
