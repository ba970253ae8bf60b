#pragma once
// What the five real brands share: the request template, one request per path with one
// connection each, and the preset recall.

#include "camera/CameraBehaviour.h"
#include "camera/RequestTemplate.h"

#include <string>

class CHttpCameraBehaviour : public CCameraBehaviour {
public:
    int GotoPreset(int nButton) override;

protected:
    CHttpCameraBehaviour(const CameraParams& params, const char* pszConnection);
    CHttpCameraBehaviour(const CHttpCameraBehaviour& source) = default;

    // The brand's preset path for preset number nPreset.
    virtual std::string PresetPath(int nPreset) const = 0;
    // Sends one request for strPath; 0 or -1.
    int SendPath(const std::string& strPath);

private:
    CRequestTemplate m_strRequestTemplate;
};

// Decimal text of n with a sign always, "+0" for zero.
std::string SignedDecimal(int n);
