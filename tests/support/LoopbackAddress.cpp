/*
 * Hands out a loopback address on which nPort can be bound, never the same one twice in a process.
 */
#include "LoopbackAddress.h"

#include "ServerSocketOs.h"

#include <mutex>
#include <stdexcept>

std::string PickFreeLoopbackAddress(int nPort) {
    static std::mutex s_mutex;
    static int s_nNext = 1;
    std::lock_guard<std::mutex> lock(s_mutex);

    if (!sockos::Startup())
        throw std::runtime_error("socket layer did not start");
    // The process id picks one of 254 × 254 blocks so parallel processes tend to differ: id 70000
    // gives key 5484 and block "127.22.151.". s_nNext then tries .1 to .254 in turn.
    const unsigned nKey = sockos::CurrentProcessId() % (254u * 254u);
    const std::string strBlock =
        "127." + std::to_string(1 + nKey / 254) + "." + std::to_string(1 + nKey % 254) + ".";
    std::string strFound;
    while (strFound.empty() && s_nNext <= 254) {
        const std::string strAddress = strBlock + std::to_string(s_nNext++);
        if (sockos::CanBind(sockos::ParseIPv4(strAddress.c_str()),
                            static_cast<std::uint16_t>(nPort)))
            strFound = strAddress;
    }
    sockos::Cleanup();
    if (strFound.empty())
        throw std::runtime_error("no free loopback address left in " + strBlock + "*");
    return strFound;
}
