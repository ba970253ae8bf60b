/*
 * Stores connection-point sinks in a slot vector guarded by m_mutex. Add and Remove change slots
 * under the lock, while Sinks and Connections copy the occupied slots with added references, so
 * callers can keep using them after the lock is released.
 */
#include "com/SinkArray.h"

#include <algorithm>

CSinkArray::~CSinkArray() {
    for (IUnknown* pSink : m_slots)
        if (pSink)
            pSink->Release();
}

DWORD CSinkArray::Add(IUnknown* pSink) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first empty slot is reused. When none is left, the vector grows from empty to 4 slots or
    // doubles, say from 4 to 8; the old size, 4, then names the first new slot, which gives cookie
    // 5.
    auto it = std::find(m_slots.begin(), m_slots.end(), nullptr);
    size_t nSlot = static_cast<size_t>(it - m_slots.begin());
    if (it == m_slots.end()) {
        try {
            m_slots.resize(m_slots.empty() ? 4 : m_slots.size() * 2, nullptr);
        } catch (const std::bad_alloc&) {
            pSink->Release();
            return 0;
        }
    }
    m_slots[nSlot] = pSink;
    return static_cast<DWORD>(nSlot + 1);
}

bool CSinkArray::Remove(DWORD dwCookie) {
    IUnknown* pSink = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (dwCookie == 0 || dwCookie > m_slots.size())
            return false;
        // The cookie of a sink that was already removed finds a null slot and reports false.
        pSink = m_slots[dwCookie - 1];
        m_slots[dwCookie - 1] = nullptr;
    }
    if (!pSink)
        return false;
    // Outside the lock: a sink's last release may run arbitrary code.
    pSink->Release();
    return true;
}

std::vector<CComPtr<IUnknown>> CSinkArray::Sinks() const {
    std::vector<CComPtr<IUnknown>> sinks;
    std::lock_guard<std::mutex> lock(m_mutex);
    sinks.reserve(m_slots.size());
    for (IUnknown* pSink : m_slots)
        if (pSink)
            sinks.emplace_back(pSink);
    return sinks;
}

std::vector<CONNECTDATA> CSinkArray::Connections() const {
    std::vector<CONNECTDATA> connections;
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reserved first, so that no reference is added before an allocation can fail.
    connections.reserve(m_slots.size());
    for (size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i]) {
            connections.push_back(CONNECTDATA{m_slots[i], static_cast<DWORD>(i + 1)});
            m_slots[i]->AddRef();
        }
    return connections;
}

size_t CSinkArray::SlotCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_slots.size();
}
