#pragma once
// The per-camera command set: one behaviour per camera of the parameter document, chosen by
// its brand, that turns a movement or a preset recall into that brand's HTTP requests.

#include "camera/CameraParams.h"
#include "camera/SendRequest.h"
#include "camera/TCPSocketSync.h"

#include <memory>
#include <string>
#include <vector>

class CCameraBehaviour {
public:
    virtual ~CCameraBehaviour() = default;
    CCameraBehaviour& operator=(const CCameraBehaviour&) = delete;

    // nPan and nTilt -100..100 (stick forward = negative tilt), nZoom -200..200.
    // 0 when every request was sent; -1 when one failed (later ones are not sent) or the
    // brand sends nothing.
    virtual int Move(int nPan, int nTilt, int nZoom) = 0;
    // Recalls the preset bound to nButton. 0 when sent; -1 when no preset is bound to it,
    // the request failed or the brand sends nothing.
    virtual int GotoPreset(int nButton) = 0;

    int CameraId() const { return m_nCameraId; }
    int Channel() const { return m_nChannel; }
    // The preset number of the first binding of nButton, or -1.
    int FindPreset(int nButton) const;
    // How many of this behaviour's requests the camera has answered with success so far: tells
    // whether a movement reached the camera at all, whatever Move returned.
    unsigned long DeliveredRequests() const { return m_nDelivered; }

protected:
    // Throws the integer 125 when the socket layer cannot start.
    explicit CCameraBehaviour(const CameraParams& params);
    // The copy gets its own unconnected socket to the same address.
    CCameraBehaviour(const CCameraBehaviour& source) = default;

    int SendRequest(const std::string& strRequest, int nTimeout, int bKeepAlive,
                    RequestOutcome* pOutcome = nullptr);

private:
    CTCPSocketSync m_connection;
    int m_nCameraId;
    int m_nChannel;
    PresetList m_presets; // shared with the other cameras of this camera_id
    unsigned long m_nDelivered = 0;
};

// Brand kind of a brand text: "AXIS" 1, "PANASONIC" 2, "PANASONIC I-PRO" 3, "SONY" 4,
// "JVC" 5, compared without regard to case but otherwise exactly; anything else 6.
CameraBrand ParseCameraBrand(const char* pszBrand);

// A new behaviour of the brand's class. Throws the integer -1 when no object is made (a kind
// outside 1..6), the integer 125 when the socket layer cannot start. Sends nothing (a JVC
// behaviour sends its speed request just before its first command).
std::unique_ptr<CCameraBehaviour> CreateCameraBehaviour(CameraBrand kind,
                                                        const CameraParams& params);

// A copy of source, which must be of the class of kind; throws the integer -1 otherwise.
// A copy sends nothing.
std::unique_ptr<CCameraBehaviour> CloneCameraBehaviour(CameraBrand kind,
                                                       const CCameraBehaviour& source);
