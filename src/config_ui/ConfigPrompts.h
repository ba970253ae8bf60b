#pragma once
// The modal steps the edit flows open: a message box, the button capture and the choice of
// a group member. The Win32 dialogs provide them; tests script them.

#include "params/XmlDocument.h"

#include <string>

class IConfigPrompts {
public:
    virtual ~IConfigPrompts() = default;
    // A message box captioned "Действие невозможно" with an OK button (UTF-8 text).
    virtual void ShowMessage(const std::string& text) = 0;
    // The captured 0-based button number, or -1 when nothing was captured.
    virtual int CaptureButton() = 0;
    // Lets the user pick one of items (the unbound members of a group of the given kind)
    // and bind a captured button to it. The member that got its number, or a null node.
    virtual CXmlNode ChooseMember(int kind, const CXmlNodeList& items) = 0;
};
