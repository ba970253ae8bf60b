#pragma once
// The configuration dialog: the tree of actions with Add, Delete and Change, and the
// modal steps its flows open (message box, capture, choice dialog).

#include "config_ui/JoystickConfigImp.h"
#include "config_ui/win32/ModalDialog.h"
#include "config_ui/win32/TreeControlView.h"

class CJoystickConfigDlg : public CModalDialog, private IConfigPrompts {
public:
    explicit CJoystickConfigDlg(const CXmlDocument& document) : m_tree(document, *this) {}

    // 1 (OK), 2 (Cancel, Esc, close box) or -1 (not shown). A failure inside the dialog
    // closes it and is raised from here.
    INT_PTR Run();

private:
    BOOL OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    bool OnNotify(const NMHDR& header) override;
    void UpdateActionButtons(TreeItem item);

    void ShowMessage(const std::string& text) override;
    int CaptureButton() override;
    CXmlNode ChooseMember(int kind, const CXmlNodeList& items) override;

    CTreeControlView m_treeView;
    CJoystickConfigImp m_tree;
};

// Loads the parameter document, runs the configuration dialog and returns the text for
// the host: the edited document's serialisation after OK, the entry text otherwise.
// Throws when the document does not load or a failure happened inside the dialog.
std::u16string EditParamsInDialog(const std::u16string& entryText);
