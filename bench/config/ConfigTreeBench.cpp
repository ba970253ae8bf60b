// How long the configuration dialog takes to build its tree for a large site, before it can
// show anything. The baseline, measured in the same run, is loading the same document: the
// step the dialog cannot do without. A tree build that reads each element a bounded number
// of times stays a small multiple of the load; one that searches the whole document per
// preset group grows with the square of the site.

#include "BenchFigures.h"
#include "component/tests/SiteDocument.h"
#include "config_ui/ConfigPrompts.h"
#include "config_ui/JoystickConfigImp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#ifdef _WIN32
#include <objbase.h>
#endif

namespace {

// A tree that keeps only what building needs: the items and their data.
class CFlatTreeView : public ITreeView {
public:
    TreeItem InsertItem(TreeItem parent, const std::string&, std::uintptr_t data) override {
        m_items.push_back(Item{parent, data});
        return m_items.size();
    }
    void SetItemText(TreeItem, const std::string&) override {}
    void DeleteItem(TreeItem) override {}
    std::uintptr_t GetItemData(TreeItem item) const override { return m_items[item - 1].data; }
    TreeItem GetFirstChild(TreeItem item) const override {
        for (std::size_t i = item; i < m_items.size(); ++i)
            if (m_items[i].parent == item)
                return i + 1;
        return 0;
    }
    TreeItem GetNextSibling(TreeItem item) const override {
        for (std::size_t i = item; i < m_items.size(); ++i)
            if (m_items[i].parent == m_items[item - 1].parent)
                return i + 1;
        return 0;
    }
    bool HasChildren(TreeItem item) const override { return GetFirstChild(item) != 0; }
    TreeItem GetSelection() const override { return 0; }
    void Select(TreeItem) override {}
    void Expand(TreeItem) override {}
    void Show() override {}

    std::size_t Count() const { return m_items.size(); }

private:
    struct Item {
        TreeItem parent;
        std::uintptr_t data;
    };
    std::vector<Item> m_items;
};

class CNoPrompts : public IConfigPrompts {
public:
    void ShowMessage(const std::string&) override {}
    int CaptureButton() override { return -1; }
    CXmlNode ChooseMember(int, const CXmlNodeList&) override { return {}; }
};

// cameras bound cameras, each with presetsPerCamera bound presets in a list of its own, and
// a few scenarios.
std::string Site(int cameras, int presetsPerCamera) {
    SiteDocument site;
    site.strRecButton = "0";
    site.strDetectButton = "1";
    for (int c = 0; c < cameras; ++c) {
        SiteCamera camera{1000 + c, "AXIS", "127.0.0.1", std::to_string(2 + c % 30), {}};
        for (int p = 0; p < presetsPerCamera; ++p)
            camera.presets.push_back({p + 1, std::to_string(32 + p)});
        site.cameras.push_back(camera);
    }
    for (std::uint32_t s = 0; s < 20; ++s)
        site.scripts.push_back({s + 1, "scenario " + std::to_string(s), std::to_string(40 + s)});
    return site.Xml();
}

// The median of repeated runs' seconds, repeated until half a second has passed (at least 3).
double MedianSeconds(const std::function<void()>& work) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> runs;
    const Clock::time_point start = Clock::now();
    while (runs.size() < 3 || Clock::now() - start < std::chrono::milliseconds(500)) {
        const Clock::time_point begin = Clock::now();
        work();
        runs.push_back(std::chrono::duration<double>(Clock::now() - begin).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main() {
#ifdef _WIN32
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
    struct Case {
        const char* name;
        int cameras;
        int presetsPerCamera;
    };
    const Case cases[] = {
        {"site: 1191 cameras, 4764 presets", 1191, 4},
        {"2422 preset groups", 2422, 1},
        {"4845 preset groups", 4845, 1},
        {"9690 preset groups", 9690, 1},
    };
    std::printf("engine: %s\n", CXmlDocument().EngineName());
    std::printf("%-34s %8s %12s %12s %10s %13s\n", "document", "items", "load", "tree build",
                "per item", "build / load");
    for (const Case& c : cases) {
        const std::string text = Site(c.cameras, c.presetsPerCamera);
        const double load = MedianSeconds([&] {
            CXmlDocument document;
            document.LoadUtf8(text);
        });
        CXmlDocument document;
        document.LoadUtf8(text);
        std::size_t items = 0;
        const double build = MedianSeconds([&] {
            CNoPrompts prompts;
            CFlatTreeView view;
            CJoystickConfigImp(document, prompts).BuildTree(view);
            items = view.Count();
        });
        std::printf("%-34s %8zu %9.2f ms %9.2f ms %7.2f us %12.2fx\n", c.name, items, load * 1e3,
                    build * 1e3, build / items * 1e6, build / load);
        if (&c == &cases[0]) {
            const std::string strName = std::string(CXmlDocument().EngineName()) +
                                        ": site tree build (baseline: loading it)";
            PrintFigure(strName.c_str(), build * 1e3, load * 1e3, "ms", "<= 50 ms natively");
        }
    }
    std::printf("expected: the site's tree within 50 ms natively; the tree build a small "
                "multiple of the load and the time per item alike at every size\n");
#ifdef _WIN32
    CoUninitialize();
#endif
    return 0;
}
