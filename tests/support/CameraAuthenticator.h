#pragma once
// What a simulated camera demands before it obeys: nothing, Basic, or Digest (MD5 or
// SHA-256 with qop=auth, nonces that go stale after a number of uses or a time). It checks each
// request's Authorization line the way a camera would, computing the expected response
// itself, and gives the 401 reply when the request does not pass. Thread-safe.

#include <chrono>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <utility>

enum class CameraAuthMode {
    None,       // every request passes
    Basic,      // Basic with the camera's login and password
    Digest,     // Basic or Digest; a refusal offers both
    DigestOnly, // Digest only; Basic is refused with a Digest challenge
};

struct CameraAuthSettings {
    CameraAuthMode mode = CameraAuthMode::None;
    std::string strLogin = "admin";
    std::string strPassword = "12345";
    bool bSha256 = false;                       // offer SHA-256 first, then MD5; else MD5 only
    int nNonceUses = 0;                         // a nonce goes stale after this many uses; 0: never
    std::size_t nHeaderPadding = 0;             // bytes of an extra header before the challenges
    std::chrono::milliseconds nonceLifetime{0}; // a nonce goes stale this long after it was
                                                // issued; 0: never
};

class CCameraAuthenticator {
public:
    explicit CCameraAuthenticator(CameraAuthSettings settings);

    // The 401 reply for this request (its raw bytes), or an empty text when it passes.
    std::string Check(const std::string& strRequest);

    // "Basic", "Digest", another scheme, or "none": what a request's Authorization line uses.
    static std::string SchemeOf(const std::string& strRequest);

private:
    bool DigestPasses(const std::string& strValue, const std::string& strPath, bool& bStale);
    // Every refusal brings a fresh nonce, as cameras do; older ones stay valid.
    std::string Refusal(bool bStale);

    struct NonceState {
        int nUses = 0;
        unsigned long nLastCount = 0;
        std::chrono::steady_clock::time_point issued = std::chrono::steady_clock::now();
    };

    const CameraAuthSettings m_settings;
    // HA1 of the right login and password, MD5 and SHA-256: the same for every request.
    const std::string m_strHa1Md5;
    const std::string m_strHa1Sha256;
    std::mutex m_mutex;
    unsigned m_nNonceSerial = 0;
    std::map<unsigned, std::pair<std::string, NonceState>> m_nonces; // by serial, oldest first
};
