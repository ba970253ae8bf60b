#pragma once
// The parameter document of one Init or Config call: the parsed DOM, a byte-exact copy of
// the text it was loaded from (what Config hands back on Cancel), and the runtime reads
// that turn it into records. Every failure throws CParamError; the callers catch everything.
//
// Lists take every match in document order and single values the first match: two cameras
// with one camera_id both get the presets of every list with that id; with two
// authorization, rec or detect elements the first one counts. Nothing else is checked.
// Numbers go through ParseDocumentInt / ParseDocumentUInt (NumberText.h) in both builds.

#include "camera/CameraParams.h"
#include "params/ParamRecords.h"
#include "params/XmlDocument.h"

#include <string>
#include <string_view>
#include <vector>

class CParamDocument {
public:
    explicit CParamDocument(XmlEngine engine = XmlEngine::kDefault);

    // text is the host's BSTR content. The copy is kept even when parsing fails.
    void Load(const std::u16string& text);
    void LoadUtf8(std::string_view text); // keeps the UTF-16 form of the text as the copy

    const std::u16string& Text() const { return m_strText; }
    CXmlDocument& Dom() { return m_dom; }
    const CXmlDocument& Dom() const { return m_dom; }

    // One record per camera with a button, in document order, each with its bound presets
    // and the shared credentials. The presets of all cameras are found in one pass over
    // the preset lists; the result is what ReadPresets would give for each camera, and
    // cameras of one camera_id share one preset list.
    void ReadCameras(std::vector<CameraParams>& cameras) const;
    // The bound presets of the preset lists whose camera_id equals cameraId (XPath equality).
    void ReadPresets(int cameraId, std::vector<PresetBinding>& presets) const;
    // base64 of "login:password" in the cameras' byte form; empty when it does not fit.
    void ReadAuthorization(std::string& credentials) const;
    // The login and the password in the cameras' byte form, for Digest authentication.
    void ReadLogin(std::string& login, std::string& password) const;
    // The button of the action element "rec" or "detect" (atoi rules), -1 when empty.
    int ReadActionButton(const char* pszName) const;
    void ReadActions(ActionParams& actions) const;

private:
    CXmlDocument m_dom;
    std::u16string m_strText;
};
