#pragma once
// An owned BSTR.

#include <ole2.h>

#include <string>
#include <utility>

class CBstr {
public:
    CBstr() = default;
    // Copies the text; on allocation failure the result is empty (check with bool).
    explicit CBstr(const wchar_t* pszText) : m_bstr(SysAllocString(pszText)) {}
    CBstr(const CBstr&) = delete;
    CBstr& operator=(const CBstr&) = delete;
    CBstr(CBstr&& other) noexcept : m_bstr(std::exchange(other.m_bstr, nullptr)) {}
    CBstr& operator=(CBstr&& other) noexcept {
        std::swap(m_bstr, other.m_bstr);
        return *this;
    }
    ~CBstr() { SysFreeString(m_bstr); }

    // UTF-8 text to UTF-16, so that every script (Cyrillic included) survives the trip.
    // Invalid UTF-8 sequences become U+FFFD. Empty result on allocation failure.
    static CBstr FromUtf8(const std::string& strText);

    BSTR Get() const { return m_bstr; }
    BSTR Detach() { return std::exchange(m_bstr, nullptr); }
    BSTR* Receive() {
        SysFreeString(std::exchange(m_bstr, nullptr));
        return &m_bstr;
    }
    explicit operator bool() const { return m_bstr != nullptr; }

private:
    BSTR m_bstr = nullptr;
};
