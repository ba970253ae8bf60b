/*
 * Base storage for one camera: the socket to its address on port 80, its id, its channel, its
 * shared preset list, and a count of requests that succeeded.
 */
#include "camera/CameraBehaviour.h"

namespace {
constexpr int kCameraPort = 80;
}

CCameraBehaviour::CCameraBehaviour(const CameraParams& params)
    : m_connection(params.strIp.c_str(), kCameraPort), m_nCameraId(params.nCameraId),
      m_nChannel(params.nChannel), m_presets(params.presets) {}

// This is a linear scan, so when one button has several bindings, the first in list order wins.
int CCameraBehaviour::FindPreset(int nButton) const {
    for (const PresetBinding& binding : m_presets) {
        if (binding.nButton == nButton)
            return binding.nPreset;
    }
    return -1;
}

int CCameraBehaviour::SendRequest(const std::string& strRequest, int nTimeout, int bKeepAlive,
                                  RequestOutcome* pOutcome) {
    // Only a result of 0 counts as delivered.
    const int nResult = ::SendRequest(m_connection, strRequest, nTimeout, bKeepAlive, pOutcome);
    if (nResult == 0)
        ++m_nDelivered;
    return nResult;
}
