// How the runtime load scales with the number of cameras: documents with 10 to 5000 bound
// cameras, each with a preset list of 10 bound presets, are loaded and turned into the
// button table. Prints the time per camera for each size (sizes alternated round by round,
// medians) and the growth against 100 cameras (near-linear means close to 1). The baseline,
// measured in the same run, is the literal way of finding each camera's presets: one
// "//joystick/camera_preset_list[...]" query per camera, which scans the whole document every time.
// Then two odd shapes of large documents: a preset list nested inside another (against the same
// site without it), and thousands of cameras sharing one camera_id and its long preset list.

#include "BenchFigures.h"
#include "params/RuntimeBinding.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef _WIN32
#include <objbase.h>
#endif

namespace {

// The shapes of large documents: bound cameras with a preset list each (10 bound presets);
// with bNested the first list also holds a list of its own inside a joystick element; with
// nSharedPresets all cameras share one camera_id, whose one list has that many presets.
struct Shape {
    int nCameras;
    bool bNested = false;
    int nSharedPresets = 0;
};

std::string Presets(int nCount) {
    std::string xml;
    for (int p = 0; p < nCount; ++p) {
        xml += "<preset in_tree=\"2\" node_type=\"8\"><preset_number>" + std::to_string(p + 1) +
               "</preset_number><preset_name>Preset</preset_name><jbutton_number>" +
               std::to_string(16 + p % 16) + "</jbutton_number></preset>";
    }
    return xml;
}

std::string GenerateDocument(const Shape& shape) {
    const bool bShared = shape.nSharedPresets > 0;
    std::string xml = "<joystick><rec in_tree=\"2\" node_type=\"1\"><jbutton_number/></rec>"
                      "<detect in_tree=\"2\" node_type=\"2\"><jbutton_number/></detect>"
                      "<camera_switch_list in_tree=\"1\" node_type=\"3\">";
    for (int i = 0; i < shape.nCameras; ++i) {
        xml += "<camera in_tree=\"2\" node_type=\"4\"><camera_id>" +
               std::to_string(bShared ? 1000 : 1000 + i) + "</camera_id><camera_name>Camera " +
               std::to_string(i) +
               "</camera_name><brand>AXIS</brand><ip>127.0.0.1</ip><channel>1</"
               "channel><jbutton_number>" +
               std::to_string(i % 16) + "</jbutton_number></camera>";
    }
    xml += "</camera_switch_list><script_list in_tree=\"1\" node_type=\"5\"/>";
    const std::string strListStart =
        "<camera_preset_list in_tree=\"1\" node_type=\"7\"><camera_id>";
    if (bShared) {
        xml += strListStart + "1000</camera_id>" + Presets(shape.nSharedPresets) +
               "</camera_preset_list>";
    }
    for (int i = 0; i < (bShared ? 0 : shape.nCameras); ++i) {
        xml += strListStart + std::to_string(1000 + i) + "</camera_id>" + Presets(10);
        if (shape.bNested && i == 0)
            xml += "<joystick>" + strListStart + "1000</camera_id>" + Presets(2) +
                   "</camera_preset_list></joystick>" + Presets(1);
        xml += "</camera_preset_list>";
    }
    xml +=
        "<authorization><login>admin</login><password>12345</password></authorization></joystick>";
    return xml;
}

// Seconds per run of work, repeated until at least a quarter of a second has passed.
double SecondsPerRun(const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    int runs = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    do {
        work();
        ++runs;
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(250));
    return std::chrono::duration<double>(elapsed).count() / runs;
}

// Seconds to load the text and bind the cameras; throws when nothing is bound.
double LoadAndBindSeconds(const std::string& text, int nButtons) {
    std::size_t bound = 0;
    const double seconds = SecondsPerRun([&] {
        CParamDocument doc;
        doc.LoadUtf8(text);
        RuntimeBinding binding = BindRuntimeTables(doc, nButtons);
        bound += binding.pCurrentCamera ? 1 : 0;
    });
    if (bound == 0)
        throw std::runtime_error("no camera bound");
    return seconds;
}

// Load+bind per camera for each document, in rounds that take every size in turn, each as
// many times as makes 5000 cameras, so that load on the machine falls on all sizes alike:
// the median over the rounds, in seconds.
std::vector<double> AlternatedPerCamera(const std::vector<std::string>& texts,
                                        const std::vector<int>& sizes, int nButtons) {
    using Clock = std::chrono::steady_clock;
    constexpr int kRounds = 7;
    std::vector<std::vector<double>> samples(sizes.size());
    for (int nRound = 0; nRound < kRounds; ++nRound) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const int nRuns = std::max(1, 5000 / sizes[i]);
            const Clock::time_point start = Clock::now();
            for (int nRun = 0; nRun < nRuns; ++nRun) {
                CParamDocument doc;
                doc.LoadUtf8(texts[i]);
                if (!BindRuntimeTables(doc, nButtons).pCurrentCamera)
                    throw std::runtime_error("no camera bound");
            }
            samples[i].push_back(std::chrono::duration<double>(Clock::now() - start).count() /
                                 nRuns / sizes[i]);
        }
    }
    std::vector<double> medians;
    for (const std::vector<double>& sizeSamples : samples)
        medians.push_back(Summarise(sizeSamples).median);
    return medians;
}

double LoadSeconds(const std::string& text) {
    return SecondsPerRun([&] {
        CParamDocument doc;
        doc.LoadUtf8(text);
    });
}

} // namespace

int main() {
#ifdef _WIN32
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
    const int kButtons = 32;
    const std::vector<int> sizes = {10, 100, 1000, 5000};
    const int kLiteralLimit = 1000; // the literal baseline is quadratic: larger sizes take minutes

    std::printf("engine: %s\n", CXmlDocument().EngineName());
    std::printf("%8s %14s %14s %18s %14s\n", "cameras", "load+bind", "per camera",
                "per camera vs 100", "literal/camera");
    std::vector<std::string> texts;
    for (int nCameras : sizes)
        texts.push_back(GenerateDocument({nCameras}));
    const std::vector<double> perCamera = AlternatedPerCamera(texts, sizes, kButtons);
    const double perCameraAt100 = perCamera[1];
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int nCameras = sizes[i];
        std::string literal = "-";
        if (nCameras <= kLiteralLimit) {
            CParamDocument doc;
            doc.LoadUtf8(texts[i]);
            std::vector<CameraParams> cameras;
            doc.ReadCameras(cameras);
            const double literalSeconds = SecondsPerRun([&] {
                std::vector<PresetBinding> presets;
                for (const CameraParams& camera : cameras)
                    doc.ReadPresets(camera.nCameraId, presets);
            });
            char formatted[32];
            std::snprintf(formatted, sizeof formatted, "%.2f us", literalSeconds / nCameras * 1e6);
            literal = formatted;
        }
        std::printf("%8d %11.2f ms %11.2f us %16.2fx %14s\n", nCameras,
                    perCamera[i] * nCameras * 1e3, perCamera[i] * 1e6,
                    perCamera[i] / perCameraAt100, literal.c_str());
    }
    const std::string strName = std::string(CXmlDocument().EngineName()) +
                                ": load+bind per camera at 5000 (baseline: at 100)";
    PrintFigure(strName.c_str(), perCamera.back() * 1e6, perCameraAt100 * 1e6, "us", "<= 1.3x");
    std::printf("expected: per camera at 5000 within 1.3x of that at 100\n");

    const std::string engine = CXmlDocument().EngineName();
    const double flat = LoadAndBindSeconds(GenerateDocument({2500}), kButtons);
    const double nested = LoadAndBindSeconds(GenerateDocument({2500, true}), kButtons);
    std::printf("2500 cameras, one list nested in another: load+bind %.2f ms (%.2f ms without "
                "the nested list)\n",
                nested * 1e3, flat * 1e3);
    PrintFigure(
        (engine + ": load+bind of 2500 cameras with a nested list (baseline: none)").c_str(),
        nested * 1e3, flat * 1e3, "ms", "<= 1.3x");
    const std::string shared = GenerateDocument({2678, false, 3470});
    const double sharedBind = LoadAndBindSeconds(shared, kButtons);
    const double sharedLoad = LoadSeconds(shared);
    std::printf("2678 cameras of one camera_id, 3470 presets: load+bind %.2f ms, load %.2f ms\n",
                sharedBind * 1e3, sharedLoad * 1e3);
    PrintFigure(
        (engine + ": load+bind of 2678 cameras sharing 3470 presets (baseline: load)").c_str(),
        sharedBind * 1e3, sharedLoad * 1e3, "ms", "-");
#ifdef _WIN32
    CoUninitialize();
#endif
    return 0;
}
