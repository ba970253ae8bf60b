#pragma once
// Shows the component's diagnostic lines among the events. The component appends them to
// the file that RODARADOZOVIDA_LOG names; joyhost names a file of its own when the user has
// not (and deletes it at the end), and prints every line added after the start.

#include <string>

class CDiagnosticTail {
public:
    // Call before the component is created: it reads the variable when it writes.
    CDiagnosticTail();
    ~CDiagnosticTail();
    CDiagnosticTail(const CDiagnosticTail&) = delete;
    CDiagnosticTail& operator=(const CDiagnosticTail&) = delete;

    // Prints the lines added since the last call, each as "diagnostic: <text>".
    void PrintNewLines();

private:
    std::wstring m_strPath;
    bool m_bOwnFile = false;
    unsigned long long m_nOffset = 0;
    std::string m_strPartial; // a line whose end has not been written yet
};
