// camsim: simulated cameras for the demo and for trying the component by hand.
#include "CameraTestServer.h"
#include "CamsimOptions.h"
#include "RequestLogLine.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> g_bStop{false};

extern "C" void OnStopSignal(int) {
    g_bStop = true;
}

} // namespace

int main(int argc, char** argv) {
    CamsimOptions options;
    std::string strError;
    if (!ParseCamsimOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &strError)) {
        std::fprintf(stderr, "camsim: %s\n\n%s", strError.c_str(), kCamsimHelp);
        return 2;
    }
    if (options.bHelp) {
        std::fputs(kCamsimHelp, stdout);
        return 0;
    }

    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    // Cameras print from their own threads; one line at a time, flushed at once so that a
    // reader of a pipe or file sees each request when it happens.
    std::mutex outputMutex;
    const auto PrintRequest = [&outputMutex](const CameraConnection& connection) {
        const std::string strLine =
            RequestLogLine(std::chrono::system_clock::now(), connection) + "\n";
        std::lock_guard<std::mutex> lock(outputMutex);
        std::fputs(strLine.c_str(), stdout);
        std::fflush(stdout);
    };

    std::vector<std::unique_ptr<CameraTestServer>> cameras;
    try {
        for (const CamsimCamera& camera : options.cameras) {
            cameras.push_back(
                std::make_unique<CameraTestServer>(camera.strAddress, camera.reply, options.nPort));
            cameras.back()->KeepRecords(false); // it prints them instead
            cameras.back()->SetRequestObserver(PrintRequest);
            if (camera.auth.mode != CameraAuthMode::None)
                cameras.back()->SetAuth(camera.auth);
            std::fprintf(stderr, "camsim: %s:%d %s\n", camera.strAddress.c_str(), options.nPort,
                         DescribeCamsimCamera(camera).c_str());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "camsim: %s\n", error.what());
        return 1;
    }

    while (!g_bStop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::fprintf(stderr, "camsim: stopped\n");
    return 0;
}
