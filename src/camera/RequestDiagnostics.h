#pragma once
// The diagnostic line of a failed camera request: which camera, which path, why, and what
// to check.

#include "camera/SendRequest.h"

#include <string>

struct RequestFailureReport {
    std::string strKey;  // the camera and the kind of cause: the unit of the repeat limit
    std::string strLine; // "camera 104 (127.0.0.12) /path: cause; hint"
};

// bDigestSent: the last request carried a Digest answer, so a 401 refused it.
// bCryptoFailed: no Digest answer could be built at all.
RequestFailureReport DescribeRequestFailure(int nCameraId, const std::string& strAddress,
                                            const std::string& strPath,
                                            const RequestOutcome& outcome, bool bDigestSent,
                                            bool bCryptoFailed);

// Writes the line through the diagnostics (rate-limited, never failing).
void ReportRequestFailure(int nCameraId, const std::string& strAddress, const std::string& strPath,
                          const RequestOutcome& outcome, bool bDigestSent, bool bCryptoFailed);
