// A stand-in for DirectInput 8 with game controllers that exist only in memory. It serves
// the calls the product makes (IDirectInput8A, IDirectInputDevice8A), behaves like
// DirectInput where the product could get it wrong (settings refused while acquired, reads
// failing when not acquired or lost, the event set on every change and on a loss), and
// records what it was asked for. Tests drive it through the FakeDI_ exports.
#define DIRECTINPUT_VERSION 0x0800
#include <windows.h>

#include <dinput.h>

#include "FakeDirectInput.h"
#include "FakeScriptReplay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

// Upper bound on simulated controllers: FakeDI_SetControllers clamps to it, and bCreateDeviceFails
// has one entry per index.
constexpr int kMaxControllers = 4;
constexpr DWORD kDefaultButtons = 12;

// 12 buttons, or as many as RZ_FAKE_JOYSTICK_BUTTONS says (1 to 128, what DIJOYSTATE2
// holds): the demo's site binds more than a test's controller has.
DWORD DefaultButtons() {
    // Eight bytes hold at most seven characters. GetEnvironmentVariableA returns 0 when the
    // variable is absent, and the size it needs (at least 8) when the value does not fit; both
    // cases fall back to 12.
    char text[8] = {};
    const DWORD n = GetEnvironmentVariableA("RZ_FAKE_JOYSTICK_BUTTONS", text, sizeof text);
    if (n == 0 || n >= sizeof text)
        return kDefaultButtons;
    char* pEnd = nullptr;
    // Only a whole number in range is taken: "16" gives 16, while "16x" stops pEnd at x and "200"
    // exceeds 128, so both give 12.
    const long nButtons = std::strtol(text, &pEnd, 10);
    return *pEnd == '\0' && nButtons >= 1 && nButtons <= 128 ? static_cast<DWORD>(nButtons)
                                                             : kDefaultButtons;
}

// Parallel tables indexed by axis number: entry i gives the GUID and offset reported for axis i,
// and AxisType(i) gives its type.
const GUID* const kAxisGuids[kFakeDIAxes] = {&GUID_XAxis,  &GUID_YAxis,  &GUID_ZAxis,
                                             &GUID_RxAxis, &GUID_RyAxis, &GUID_RzAxis};
const DWORD kAxisOffsets[kFakeDIAxes] = {DIJOFS_X,  DIJOFS_Y,  DIJOFS_Z,
                                         DIJOFS_RX, DIJOFS_RY, DIJOFS_RZ};

// The instance number is the axis index, so a DIPH_BYID request matches when dwObj equals this
// value.
DWORD AxisType(int nAxis) {
    return DIDFT_ABSAXIS | DIDFT_MAKEINSTANCE(nAxis);
}

// The instance GUIDs differ only in their last byte, which holds the controller index.
// CreateDevice and GetDeviceStatus find a controller by recomputing the GUID for each index.
GUID ControllerGuid(int nIndex) {
    GUID guid = {0x52a5f3c0, 0x1d6e, 0x4b7a, {0x9e, 0x31, 0x6c, 0x0d, 0x2f, 0x84, 0x55, 0x00}};
    guid.Data4[7] = static_cast<unsigned char>(nIndex);
    return guid;
}

// One product GUID shared by every controller.
const GUID kProductGuid = {
    0x52a5f3c1, 0x1d6e, 0x4b7a, {0x9e, 0x31, 0x6c, 0x0d, 0x2f, 0x84, 0x55, 0x01}};

class CFakeDevice;

// All shared state of the fake, every field guarded by mutex. It holds the scenario settings tests
// change through FakeDI_ calls, the single input state all devices read, the record of calls, and
// the live devices.
struct World {
    std::mutex mutex;
    int nControllers = 1;
    bool bCreateDeviceFails[kMaxControllers] = {};
    bool bDirectInputFails = false;
    // Reported by GetCapabilities only; the state always has room for 128 buttons.
    DWORD nButtons = DefaultButtons();
    // Negative means no refusal; otherwise axes from this index up refuse DIPROP_RANGE.
    int nRefuseFromAxis = -1;
    // A single state for all devices: every controller reads the same values.
    DIJOYSTATE2 state = {};
    bool bLost = false;
    bool bHeldElsewhere = false;
    // Number of reads still to fail with DIERR_INPUTLOST, shared across all devices.
    int nFailReads = 0;
    FakeDIRecord record = {};
    // Devices add themselves on construction and remove themselves on destruction; change
    // notifications go to each one.
    std::vector<CFakeDevice*> devices;
};

World& TheWorld() {
    // Built on first use, which FakeDI_Reset in DllMain triggers at process attach.
    static World world;
    return world;
}

HRESULT NotImplemented() {
    return E_NOTIMPL;
}

// IUnknown of an object that serves one interface.
template <class Interface, const IID* piid> class CUnknown : public Interface {
public:
    // Only IUnknown and the served interface are answered, both with the same pointer and an added
    // reference.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override {
        if (!ppv)
            return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, *piid)) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return InterlockedIncrement(&m_cRef); }
    STDMETHOD_(ULONG, Release)() override {
        const ULONG cRef = InterlockedDecrement(&m_cRef);
        // The count is returned from the local copy because the object may already have been
        // deleted.
        if (cRef == 0)
            delete this;
        return cRef;
    }

protected:
    // Protected and virtual, so only Release deletes the object and the deletion reaches the
    // derived destructor.
    virtual ~CUnknown() = default;

private:
    // Starts at 1, so an object a factory creates with new already carries the caller's reference.
    LONG m_cRef = 1;
};

class CFakeDevice final : public CUnknown<IDirectInputDevice8A, &IID_IDirectInputDevice8A> {
public:
    // World lock held (CreateDevice).
    CFakeDevice() {
        // No lock is taken here because CreateDevice holds the non-recursive world mutex while
        // constructing.
        World& w = TheWorld();
        ++w.record.nLiveDevices;
        w.devices.push_back(this);
    }
    ~CFakeDevice() override {
        World& w = TheWorld();
        // The destructor does lock, so a device's last Release must not happen while the world
        // lock is held.
        std::lock_guard<std::mutex> lock(w.mutex);
        --w.record.nLiveDevices;
        w.devices.erase(std::remove(w.devices.begin(), w.devices.end(), this), w.devices.end());
    }

    // World lock held.
    void NotifyLocked() {
        // Only an acquired device that has an event is signalled.
        if (m_bAcquired && m_hEvent)
            SetEvent(m_hEvent);
    }
    void LoseLocked() {
        if (!m_bAcquired)
            return;
        m_bAcquired = false;
        // The flag makes the next GetDeviceState report DIERR_INPUTLOST once; after that it
        // reports DIERR_NOTACQUIRED.
        m_bInputLost = true;
        if (m_hEvent)
            SetEvent(m_hEvent); // DirectInput tells about a lost acquisition, too
    }

    STDMETHOD(GetCapabilities)(LPDIDEVCAPS pCaps) override {
        // Only the exact DIDEVCAPS size is accepted, so the memset below never clears more than
        // the structure.
        if (!pCaps || pCaps->dwSize != sizeof(DIDEVCAPS))
            return DIERR_INVALIDPARAM;
        std::lock_guard<std::mutex> lock(TheWorld().mutex);
        const DWORD dwSize = pCaps->dwSize;
        std::memset(pCaps, 0, dwSize);
        pCaps->dwSize = dwSize;
        pCaps->dwFlags = DIDC_ATTACHED;
        // The device type goes in the low byte and the subtype in the next byte.
        pCaps->dwDevType = DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8);
        pCaps->dwAxes = kFakeDIAxes;
        pCaps->dwButtons = TheWorld().nButtons;
        pCaps->dwPOVs = 1;
        return DI_OK;
    }

    STDMETHOD(EnumObjects)
    (LPDIENUMDEVICEOBJECTSCALLBACKA pCallback, LPVOID pvRef, DWORD dwFlags) override {
        if (!pCallback)
            return DIERR_INVALIDPARAM;
        {
            std::lock_guard<std::mutex> lock(TheWorld().mutex);
            // The flags are recorded before filtering, so tests see what was asked for even when
            // nothing is enumerated.
            TheWorld().record.dwEnumObjectsFlags = dwFlags;
        }
        // Only axes exist to enumerate here; the product asks for nothing else.
        if (dwFlags != DIDFT_ALL && !(dwFlags & DIDFT_AXIS))
            return DI_OK;
        // Callbacks run without the world lock, so they may call back into the device.
        for (int i = 0; i < kFakeDIAxes; ++i) {
            DIDEVICEOBJECTINSTANCEA object = {};
            object.dwSize = sizeof(object);
            object.guidType = *kAxisGuids[i];
            object.dwOfs = kAxisOffsets[i];
            object.dwType = AxisType(i);
            object.dwFlags = DIDOI_ASPECTPOSITION;
            wsprintfA(object.tszName, "Axis %d", i);
            // DIENUM_STOP ends the enumeration early; the call still succeeds.
            if (pCallback(&object, pvRef) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

    STDMETHOD(GetProperty)(REFGUID, LPDIPROPHEADER) override { return DIERR_UNSUPPORTED; }

    STDMETHOD(SetProperty)(REFGUID rguidProp, LPCDIPROPHEADER pHeader) override {
        // The DIPROP_ identifiers are built by MAKEDIPROP from small integers cast to GUID
        // references. The reference's address is therefore the identifier, and no GUID is read.
        const auto prop = reinterpret_cast<ULONG_PTR>(&rguidProp);
        const bool bRange = prop == reinterpret_cast<ULONG_PTR>(&DIPROP_RANGE);
        const bool bDeadZone = prop == reinterpret_cast<ULONG_PTR>(&DIPROP_DEADZONE);
        if (!bRange && !bDeadZone)
            return DIERR_UNSUPPORTED;
        // The header must carry the size that matches the property: DIPROPRANGE for a range,
        // DIPROPDWORD for a dead zone.
        if (!pHeader || pHeader->dwHeaderSize != sizeof(DIPROPHEADER) ||
            pHeader->dwSize != (bRange ? sizeof(DIPROPRANGE) : sizeof(DIPROPDWORD)))
            return DIERR_INVALIDPARAM;
        World& w = TheWorld();
        std::lock_guard<std::mutex> lock(w.mutex);
        if (m_bAcquired)
            return DIERR_ACQUIRED;
        // DIPH_DEVICE applies to every axis in turn; DIPH_BYID and DIPH_BYOFFSET stop at the first
        // axis they name.
        for (int i = 0; i < kFakeDIAxes; ++i) {
            const bool bAddressed =
                pHeader->dwHow == DIPH_DEVICE ||
                (pHeader->dwHow == DIPH_BYID && pHeader->dwObj == AxisType(i)) ||
                (pHeader->dwHow == DIPH_BYOFFSET && pHeader->dwObj == kAxisOffsets[i]);
            if (!bAddressed)
                continue;
            // With nRefuseFromAxis at 4 and DIPH_DEVICE, axes 0 to 3 record their range before
            // axis 4 returns DIERR_UNSUPPORTED. Dead zones are never refused.
            if (bRange && w.nRefuseFromAxis >= 0 && i >= w.nRefuseFromAxis)
                return DIERR_UNSUPPORTED;
            FakeDIAxisRecord& axis = w.record.axes[i];
            if (bRange) {
                const auto* pRange = reinterpret_cast<const DIPROPRANGE*>(pHeader);
                axis.bRangeSet = TRUE;
                axis.rangeSize = pHeader->dwSize;
                axis.rangeHeaderSize = pHeader->dwHeaderSize;
                axis.rangeObj = pHeader->dwObj;
                axis.rangeHow = pHeader->dwHow;
                axis.lMin = pRange->lMin;
                axis.lMax = pRange->lMax;
            } else {
                axis.bDeadZoneSet = TRUE;
                axis.deadZoneSize = pHeader->dwSize;
                axis.deadZoneHeaderSize = pHeader->dwHeaderSize;
                axis.deadZoneObj = pHeader->dwObj;
                axis.deadZoneHow = pHeader->dwHow;
                axis.dwDeadZone = reinterpret_cast<const DIPROPDWORD*>(pHeader)->dwData;
            }
            // A request that names a single axis ends here once that axis is set.
            if (pHeader->dwHow != DIPH_DEVICE)
                return DI_OK;
        }
        // Reached after a device-wide setting, or when no axis matched the ID or offset.
        return pHeader->dwHow == DIPH_DEVICE ? DI_OK : DIERR_OBJECTNOTFOUND;
    }

    STDMETHOD(Acquire)() override {
        {
            World& w = TheWorld();
            std::lock_guard<std::mutex> lock(w.mutex);
            // Every call is counted, whether it succeeds or not.
            ++w.record.nAcquireCalls;
            // The checks run in this order: no data format, an unplugged world, another holder
            // (only while not already acquired), then an existing acquisition, which returns
            // S_FALSE.
            if (!m_bFormatSet)
                return DIERR_INVALIDPARAM;
            if (w.bLost)
                return DIERR_UNPLUGGED;
            if (w.bHeldElsewhere && !m_bAcquired)
                return DIERR_OTHERAPPHASPRIO;
            if (m_bAcquired)
                return S_FALSE;
            m_bAcquired = true;
            // A new acquisition clears any loss not yet reported.
            m_bInputLost = false;
        }
        // Called after the lock is released, and only on a fresh acquisition, not on S_FALSE.
        StartScriptReplayIfAsked();
        return DI_OK;
    }

    STDMETHOD(Unacquire)() override {
        std::lock_guard<std::mutex> lock(TheWorld().mutex);
        // Unacquiring leaves m_bInputLost as it was.
        if (!m_bAcquired)
            return DI_NOEFFECT;
        m_bAcquired = false;
        return DI_OK;
    }

    STDMETHOD(GetDeviceState)(DWORD cbData, LPVOID pvData) override {
        World& w = TheWorld();
        std::lock_guard<std::mutex> lock(w.mutex);
        // Counted before validation, so refused reads are counted too.
        ++w.record.nGetDeviceStateCalls;
        if (!pvData || cbData != sizeof(DIJOYSTATE2))
            return DIERR_INVALIDPARAM;
        // A loss is reported before the acquired check, and only once.
        if (m_bInputLost) {
            m_bInputLost = false;
            return DIERR_INPUTLOST;
        }
        if (!m_bAcquired)
            return DIERR_NOTACQUIRED;
        // Failures set by FakeDI_FailNextReads are consumed by whichever acquired device reads
        // next. After FakeDI_FailNextReads(2), two reads fail and the third copies the state.
        if (w.nFailReads > 0) {
            --w.nFailReads;
            return DIERR_INPUTLOST;
        }
        std::memcpy(pvData, &w.state, sizeof(w.state));
        return DI_OK;
    }

    STDMETHOD(GetDeviceData)(DWORD, LPDIDEVICEOBJECTDATA, LPDWORD, DWORD) override {
        // Only immediate state reads are served; buffered data is refused.
        return DIERR_NOTBUFFERED;
    }

    STDMETHOD(SetDataFormat)(LPCDIDATAFORMAT pFormat) override {
        // A null format is refused before it is counted.
        if (!pFormat)
            return DIERR_INVALIDPARAM;
        World& w = TheWorld();
        std::lock_guard<std::mutex> lock(w.mutex);
        ++w.record.nSetDataFormatCalls;
        if (m_bAcquired)
            return DIERR_ACQUIRED;
        // Only the header fields are recorded; the object array is not read.
        w.record.formatSize = pFormat->dwSize;
        w.record.formatObjSize = pFormat->dwObjSize;
        w.record.formatFlags = pFormat->dwFlags;
        w.record.formatDataSize = pFormat->dwDataSize;
        w.record.formatNumObjs = pFormat->dwNumObjs;
        // Acquire refuses until a format has been set.
        m_bFormatSet = true;
        return DI_OK;
    }

    STDMETHOD(SetEventNotification)(HANDLE hEvent) override {
        World& w = TheWorld();
        std::lock_guard<std::mutex> lock(w.mutex);
        if (m_bAcquired)
            return DIERR_ACQUIRED;
        // The event is not owned: it is stored for signalling and never closed.
        m_hEvent = hEvent;
        // The record keeps the last handle set through any device.
        w.record.hNotificationEvent = hEvent;
        return DI_OK;
    }

    STDMETHOD(SetCooperativeLevel)(HWND hwnd, DWORD dwFlags) override {
        World& w = TheWorld();
        std::lock_guard<std::mutex> lock(w.mutex);
        // Counted even when refused because the device is acquired.
        ++w.record.nSetCooperativeLevelCalls;
        if (m_bAcquired)
            return DIERR_ACQUIRED;
        w.record.hCooperativeWindow = hwnd;
        w.record.dwCooperativeFlags = dwFlags;
        return DI_OK;
    }

    STDMETHOD(GetObjectInfo)(LPDIDEVICEOBJECTINSTANCEA, DWORD, DWORD) override {
        return NotImplemented();
    }
    STDMETHOD(GetDeviceInfo)(LPDIDEVICEINSTANCEA) override { return NotImplemented(); }
    STDMETHOD(RunControlPanel)(HWND, DWORD) override { return NotImplemented(); }
    // Succeeds without effect, as the other members that return DI_OK do.
    STDMETHOD(Initialize)(HINSTANCE, DWORD, REFGUID) override { return DI_OK; }
    STDMETHOD(CreateEffect)(REFGUID, LPCDIEFFECT, LPDIRECTINPUTEFFECT*, LPUNKNOWN) override {
        return DIERR_UNSUPPORTED;
    }
    STDMETHOD(EnumEffects)(LPDIENUMEFFECTSCALLBACKA, LPVOID, DWORD) override { return DI_OK; }
    STDMETHOD(GetEffectInfo)(LPDIEFFECTINFOA, REFGUID) override { return DIERR_UNSUPPORTED; }
    STDMETHOD(GetForceFeedbackState)(LPDWORD) override { return DIERR_UNSUPPORTED; }
    STDMETHOD(SendForceFeedbackCommand)(DWORD) override { return DIERR_UNSUPPORTED; }
    STDMETHOD(EnumCreatedEffectObjects)
    (LPDIENUMCREATEDEFFECTOBJECTSCALLBACK, LPVOID, DWORD) override { return DI_OK; }
    STDMETHOD(Escape)(LPDIEFFESCAPE) override { return DIERR_UNSUPPORTED; }

    STDMETHOD(Poll)() override {
        World& w = TheWorld();
        std::lock_guard<std::mutex> lock(w.mutex);
        ++w.record.nPollCalls;
        // An acquired device needs no polling, so the call returns DI_NOEFFECT.
        return m_bAcquired ? DI_NOEFFECT : DIERR_NOTACQUIRED;
    }

    STDMETHOD(SendDeviceData)(DWORD, LPCDIDEVICEOBJECTDATA, LPDWORD, DWORD) override {
        return DIERR_UNSUPPORTED;
    }
    STDMETHOD(EnumEffectsInFile)(LPCSTR, LPDIENUMEFFECTSINFILECALLBACK, LPVOID, DWORD) override {
        return NotImplemented();
    }
    STDMETHOD(WriteEffectToFile)(LPCSTR, DWORD, LPDIFILEEFFECT, DWORD) override {
        return NotImplemented();
    }
    STDMETHOD(BuildActionMap)(LPDIACTIONFORMATA, LPCSTR, DWORD) override {
        return NotImplemented();
    }
    STDMETHOD(SetActionMap)(LPDIACTIONFORMATA, LPCSTR, DWORD) override { return NotImplemented(); }
    STDMETHOD(GetImageInfo)(LPDIDEVICEIMAGEINFOHEADERA) override { return NotImplemented(); }

private:
    // World lock guards these.
    bool m_bFormatSet = false;
    bool m_bAcquired = false;
    bool m_bInputLost = false; // the next read reports the loss
    HANDLE m_hEvent = nullptr;
};

class CFakeDirectInput final : public CUnknown<IDirectInput8A, &IID_IDirectInput8A> {
public:
    // World lock held (DirectInput8Create).
    CFakeDirectInput() { ++TheWorld().record.nLiveDirectInputs; }
    // Locks, unlike the constructor, because the last Release runs outside any world lock.
    ~CFakeDirectInput() override {
        std::lock_guard<std::mutex> lock(TheWorld().mutex);
        --TheWorld().record.nLiveDirectInputs;
    }

    STDMETHOD(CreateDevice)
    (REFGUID rguid, LPDIRECTINPUTDEVICE8A* ppDevice, LPUNKNOWN pOuter) override {
        if (!ppDevice)
            return E_POINTER;
        *ppDevice = nullptr;
        // The out pointer is already cleared, so every failure leaves it null; aggregation is
        // refused before the call is counted.
        if (pOuter)
            return CLASS_E_NOAGGREGATION;
        World& w = TheWorld();
        std::lock_guard<std::mutex> lock(w.mutex);
        ++w.record.nCreateDeviceCalls;
        // Only the first nControllers GUIDs are recognised, so the GUID of a controller beyond the
        // current count gives DIERR_DEVICENOTREG.
        for (int i = 0; i < w.nControllers; ++i) {
            if (!IsEqualGUID(rguid, ControllerGuid(i)))
                continue;
            // The per-index flag lets a test make one controller fail to open while the others
            // still open.
            if (w.bCreateDeviceFails[i])
                return DIERR_DEVICENOTREG;
            *ppDevice = new CFakeDevice;
            // Holds the index of the last controller opened; FakeDI_Reset sets it to -1.
            w.record.nOpenedController = i;
            return DI_OK;
        }
        return DIERR_DEVICENOTREG;
    }

    STDMETHOD(EnumDevices)
    (DWORD dwDevType, LPDIENUMDEVICESCALLBACKA pCallback, LPVOID pvRef, DWORD dwFlags) override {
        if (!pCallback)
            return DIERR_INVALIDPARAM;
        int nControllers = 0;
        {
            World& w = TheWorld();
            std::lock_guard<std::mutex> lock(w.mutex);
            ++w.record.nEnumDevicesCalls;
            w.record.dwEnumDevType = dwDevType;
            w.record.dwEnumFlags = dwFlags;
            // The count is taken under the lock and used afterwards, so changes made from the
            // callback do not alter this enumeration.
            nControllers = w.nControllers;
        }
        // Other device classes are recorded but get no callbacks.
        if (dwDevType != DI8DEVCLASS_ALL && dwDevType != DI8DEVCLASS_GAMECTRL)
            return DI_OK;
        // The callback may call back in (CreateDevice): no lock held here.
        for (int i = 0; i < nControllers; ++i) {
            DIDEVICEINSTANCEA instance = {};
            instance.dwSize = sizeof(instance);
            instance.guidInstance = ControllerGuid(i);
            instance.guidProduct = kProductGuid;
            instance.dwDevType = DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8);
            // Instance names are numbered from 1, unlike the zero-based index in the GUID.
            wsprintfA(instance.tszInstanceName, "Stand-in joystick %d", i + 1);
            lstrcpyA(instance.tszProductName, "Stand-in joystick");
            if (pCallback(&instance, pvRef) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

    STDMETHOD(GetDeviceStatus)(REFGUID rguid) override {
        std::lock_guard<std::mutex> lock(TheWorld().mutex);
        // Only the controller count decides the result; failure flags and loss do not affect the
        // status.
        for (int i = 0; i < TheWorld().nControllers; ++i)
            if (IsEqualGUID(rguid, ControllerGuid(i)))
                return DI_OK;
        return DI_NOTATTACHED;
    }
    STDMETHOD(RunControlPanel)(HWND, DWORD) override { return NotImplemented(); }
    STDMETHOD(Initialize)(HINSTANCE, DWORD) override { return DI_OK; }
    STDMETHOD(FindDevice)(REFGUID, LPCSTR, LPGUID) override { return DIERR_DEVICENOTREG; }
    STDMETHOD(EnumDevicesBySemantics)
    (LPCSTR, LPDIACTIONFORMATA, LPDIENUMDEVICESBYSEMANTICSCBA, LPVOID, DWORD) override {
        return NotImplemented();
    }
    STDMETHOD(ConfigureDevices)
    (LPDICONFIGUREDEVICESCALLBACK, LPDICONFIGUREDEVICESPARAMSA, DWORD, LPVOID) override {
        return NotImplemented();
    }
};

// Applies the change and signals each acquired device's event under one hold of the lock, so a
// reader woken by the event sees the new state. The event is set even when the change leaves the
// state unchanged.
template <typename Change> void ChangeAndNotify(Change change) {
    World& w = TheWorld();
    std::lock_guard<std::mutex> lock(w.mutex);
    change(w);
    for (CFakeDevice* pDevice : w.devices)
        pDevice->NotifyLocked();
}

} // namespace

extern "C" HRESULT WINAPI DirectInput8Create(HINSTANCE hInstance, DWORD dwVersion, REFIID riid,
                                             LPVOID* ppv, LPUNKNOWN pOuter) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    World& w = TheWorld();
    std::lock_guard<std::mutex> lock(w.mutex);
    // The arguments are recorded before any check, so tests can inspect a refused call.
    ++w.record.nCreateCalls;
    w.record.hCreateInstance = hInstance;
    w.record.dwCreateVersion = dwVersion;
    w.record.bCreateAskedFor8A = IsEqualIID(riid, IID_IDirectInput8A);
    // The checks run in order: the forced failure, then aggregation, then the interface asked for.
    if (w.bDirectInputFails)
        return DIERR_NOTINITIALIZED;
    if (pOuter)
        return CLASS_E_NOAGGREGATION;
    if (!w.record.bCreateAskedFor8A)
        return E_NOINTERFACE; // only the 8-bit character variant is served here
    *ppv = static_cast<IDirectInput8A*>(new CFakeDirectInput);
    // The returned object carries the single reference its count starts with.
    return DI_OK;
}

extern "C" {

void FakeDI_Reset(void) {
    World& w = TheWorld();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.nControllers = 1;
    std::fill(std::begin(w.bCreateDeviceFails), std::end(w.bCreateDeviceFails), false);
    w.bDirectInputFails = false;
    w.nButtons = DefaultButtons();
    w.nRefuseFromAxis = -1;
    w.state = {};
    w.bLost = false;
    w.bHeldElsewhere = false;
    w.nFailReads = 0;
    // Live object counts survive the reset because objects may outlive it; the rest of the record
    // is zeroed. Devices already created keep their own acquired, format and event state.
    const int nLiveDirectInputs = w.record.nLiveDirectInputs;
    const int nLiveDevices = w.record.nLiveDevices;
    w.record = {};
    // -1 means no controller has been opened.
    w.record.nOpenedController = -1;
    w.record.nLiveDirectInputs = nLiveDirectInputs;
    w.record.nLiveDevices = nLiveDevices;
    // Axis types are filled in ahead, so a test can compare each axis record with the value a
    // DIPH_BYID request must carry.
    for (int i = 0; i < kFakeDIAxes; ++i)
        w.record.axes[i].dwType = AxisType(i);
}

void FakeDI_SetControllers(int nCount) {
    std::lock_guard<std::mutex> lock(TheWorld().mutex);
    // Clamped to 0..4: 7 gives 4 and -1 gives 0.
    TheWorld().nControllers = std::max(0, std::min(nCount, kMaxControllers));
}

void FakeDI_SetCreateDeviceFails(int nIndex, BOOL bFails) {
    std::lock_guard<std::mutex> lock(TheWorld().mutex);
    // Indexes outside 0..3 are ignored.
    if (nIndex >= 0 && nIndex < kMaxControllers)
        TheWorld().bCreateDeviceFails[nIndex] = bFails != FALSE;
}

void FakeDI_SetDirectInputFails(BOOL bFails) {
    std::lock_guard<std::mutex> lock(TheWorld().mutex);
    TheWorld().bDirectInputFails = bFails != FALSE;
}

void FakeDI_SetButtonCount(DWORD nButtons) {
    std::lock_guard<std::mutex> lock(TheWorld().mutex);
    // Taken as given, without the 1..128 check that DefaultButtons applies; only GetCapabilities
    // reports it.
    TheWorld().nButtons = nButtons;
}

void FakeDI_RefusePropertiesFromAxis(int nIndex) {
    std::lock_guard<std::mutex> lock(TheWorld().mutex);
    // Any negative value turns the refusal off, as the -1 set by a reset does.
    TheWorld().nRefuseFromAxis = nIndex;
}

void FakeDI_SetAxes(LONG lX, LONG lY, LONG lZ, LONG lRz) {
    // Sets four of the six axes; Rx and Ry keep their values.
    ChangeAndNotify([&](World& w) {
        w.state.lX = lX;
        w.state.lY = lY;
        w.state.lZ = lZ;
        w.state.lRz = lRz;
    });
}

void FakeDI_SetButton(DWORD nButton, BOOL bPressed) {
    ChangeAndNotify([&](World& w) {
        // rgbButtons is a byte array, so sizeof gives its entry count. Higher button numbers
        // change nothing but still signal. A pressed button has its high bit set.
        if (nButton < sizeof(w.state.rgbButtons))
            w.state.rgbButtons[nButton] = bPressed ? 0x80 : 0;
    });
}

void FakeDI_Notify(void) {
    // Flips the first POV between 0 and 9000, so each call is a real change.
    ChangeAndNotify([](World& w) { w.state.rgdwPOV[0] = w.state.rgdwPOV[0] ? 0 : 9000; });
}

void FakeDI_SetLost(BOOL bLost) {
    World& w = TheWorld();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.bLost = bLost != FALSE;
    // Setting the loss unacquires every acquired device and signals its event. Clearing it
    // re-acquires nothing; it only lets Acquire succeed again.
    if (w.bLost)
        for (CFakeDevice* pDevice : w.devices)
            pDevice->LoseLocked();
}

void FakeDI_SetHeldElsewhere(BOOL bHeld) {
    std::lock_guard<std::mutex> lock(TheWorld().mutex);
    // Only blocks new acquisitions; a device already acquired keeps its acquisition.
    TheWorld().bHeldElsewhere = bHeld != FALSE;
}

void FakeDI_FailNextReads(int nReads) {
    std::lock_guard<std::mutex> lock(TheWorld().mutex);
    // Zero or a negative count makes no reads fail.
    TheWorld().nFailReads = nReads;
}

// Copies the whole record under the lock; pRecord must point to writable storage.
void FakeDI_GetRecord(FakeDIRecord* pRecord) {
    std::lock_guard<std::mutex> lock(TheWorld().mutex);
    *pRecord = TheWorld().record;
}

BOOL FakeDI_WaitForScript(DWORD dwMilliseconds) {
    return WaitForScriptReplay(dwMilliseconds);
}

} // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID) {
    // Each process that loads the fake starts from the reset world, with the button count read
    // from the environment.
    if (dwReason == DLL_PROCESS_ATTACH)
        FakeDI_Reset();
    return TRUE;
}
