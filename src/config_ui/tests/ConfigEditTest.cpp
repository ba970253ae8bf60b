// The Add, Change and Delete flows: document and tree kept in step, the duplicate check and
// its messages, cancelled captures.

#include "config_ui/ConfigTexts.h"
#include "config_ui/NodeKind.h"
#include "config_ui/tests/ConfigFixture.h"

namespace {

using Lines = std::vector<std::string>;
using config_texts::kAllBound;
using config_texts::kButtonUsed;

const char kGate[] = "//camera_switch_list/camera[camera_id=17]";
const char kYard[] = "//camera_switch_list/camera[camera_id=18]";
const char kWindow[] = "//camera_preset_list[camera_id=17]/preset[preset_name='Window']";
const char kFence[] = "//camera_preset_list[camera_id=18]/preset[preset_name='Fence']";
const char kAlarm[] = "//script[script_name='Alarm']";

class ConfigEditTest : public ConfigTreeFixture {
protected:
    void SetUp() override { Build(RichDocument()); }
    // Binds camera Yard to button 8 by Add on the camera group; its presets come below it.
    TreeItem BindYardByAdd() {
        TreeItem group = Select("Переключение камер");
        prompts.choose = " Yard";
        prompts.captures = {8};
        imp->AddButton();
        return group;
    }
};

TEST_F(ConfigEditTest, AddOnUnboundDetectorBindsAndRelabels) {
    Build("<joystick>" + Action("rec", 1, "") + "</joystick>");
    TreeItem item = Select("Запись вкл/выкл - нет");
    EXPECT_EQ(SelectedMask(), kActionAdd);
    prompts.captures = {0};
    imp->AddButton();
    EXPECT_EQ(ButtonText("//rec"), "0");
    EXPECT_EQ(tree.Get(item).label, "Запись вкл/выкл - кнопка 0");
    EXPECT_EQ(tree.GetSelection(), item);
    EXPECT_EQ(SelectedMask(), kActionChange | kActionDelete);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ConfigEditTest, AddRefusedWhereNothingIsLeftToBind) {
    // Bound recording; a single bound scenario; a group whose members are all bound.
    Build("<joystick>" + Action("rec", 1, "0") + "<script_list in_tree='1' node_type='5'>" +
          Script(1, "S", "4") + "</script_list></joystick>");
    for (const char* label : {"Запись вкл/выкл - кнопка 0", "S - кнопка 4", "Сценарии"}) {
        prompts.messages.clear();
        Select(label);
        imp->AddButton();
        EXPECT_EQ(prompts.messages, Lines{kAllBound}) << label;
    }
    EXPECT_EQ(prompts.captureRuns, 0);
    EXPECT_EQ(prompts.choiceRuns, 0);
    EXPECT_EQ(ButtonText("//rec"), "0");
}

TEST_F(ConfigEditTest, AddWithoutSelectionOrOnRootDoesNothing) {
    Lines before = tree.Dump();
    imp->AddButton();
    Select("Джойстик");
    imp->AddButton();
    imp->DeleteButton();
    EXPECT_EQ(tree.Dump(), before);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.captureRuns, 0);
}

TEST_F(ConfigEditTest, DuplicateChecksAcrossActions) {
    struct Case {
        const char* what;
        const char* group;  // tree item Add is pressed on
        const char* choose; // choice entry (empty for recording / detector)
        int button;
        const char* element; // element whose number is checked
        bool accepted;
    };
    const Case cases[] = {
        {"detector on the recording's button", "Детектор вкл/выкл - нет", "", 0, "//detect", false},
        {"detector on a preset's button", "Детектор вкл/выкл - нет", "", 4, "//detect", false},
        {"detector on a free button", "Детектор вкл/выкл - нет", "", 9, "//detect", true},
        {"preset on another camera's preset button", "Пресеты", "Window", 7, kWindow, true},
        {"preset on a scenario's button", "Пресеты", "Window", 5, kWindow, false},
        {"preset on its own camera's preset button", "Пресеты", "Window", 4, kWindow, false},
        {"preset on a camera switch button", "Пресеты", "Window", 3, kWindow, false},
        {"scenario on a preset's button", "Сценарии", "Alarm", 4, kAlarm, false},
        {"scenario on a free button", "Сценарии", "Alarm", 8, kAlarm, true},
        {"camera on a scenario's button", "Переключение камер", " Yard", 5, kYard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(RichDocument());
        prompts = CScriptedPrompts();
        Select(c.group);
        prompts.choose = c.choose;
        prompts.captures = {c.button};
        Lines before = tree.Dump();
        imp->AddButton();
        if (c.accepted) {
            EXPECT_EQ(ButtonText(c.element), std::to_string(c.button));
            EXPECT_TRUE(prompts.messages.empty());
            EXPECT_NE(tree.Dump(), before);
        } else {
            EXPECT_EQ(ButtonText(c.element), "");
            EXPECT_EQ(prompts.messages, Lines{kButtonUsed});
            EXPECT_EQ(tree.Dump(), before);
        }
    }
}

TEST_F(ConfigEditTest, PresetsOfTwoCamerasShareAButton) {
    // With both cameras bound both preset groups are shown; Window and Fence both get 9.
    document.SelectSingleNode(std::string(kYard) + "/jbutton_number").SetText("6");
    Build(document.SerializeUtf8());
    TreeItem gatePresets = tree.Find("Door - кнопка 4");
    gatePresets = tree.Get(gatePresets).parent;
    tree.Select(gatePresets);
    prompts.choose = "Window";
    prompts.captures = {9};
    imp->AddButton();
    TreeItem yardPresets = tree.Get(tree.Find("Shed - кнопка 7")).parent;
    tree.Select(yardPresets);
    prompts.choose = "Fence";
    prompts.captures = {9};
    imp->AddButton();
    EXPECT_EQ(ButtonText(kWindow), "9");
    EXPECT_EQ(ButtonText(kFence), "9");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(tree.Get(yardPresets).children.size(), 2u);
}

TEST_F(ConfigEditTest, AddOnCameraGroupBringsThePresetGroupAlong) {
    TreeItem group = BindYardByAdd();
    EXPECT_EQ(prompts.choiceKind, kKindCameraGroup);
    EXPECT_EQ(prompts.choiceEntries, Lines{" Yard"});
    EXPECT_EQ(ButtonText(kYard), "8");
    TreeItem camera = tree.Find(" Yard - кнопка 8");
    ASSERT_NE(camera, 0u);
    EXPECT_EQ(tree.Get(group).children.back(), camera);
    EXPECT_TRUE(tree.Get(group).expanded);
    EXPECT_TRUE(tree.Get(camera).expanded);
    // Yard's preset group, with its bound preset only, below the new camera item.
    TreeItem presets = tree.GetFirstChild(camera);
    ASSERT_NE(presets, 0u);
    EXPECT_EQ(tree.Get(presets).label, "Пресеты");
    ASSERT_EQ(tree.Get(presets).children.size(), 1u);
    EXPECT_EQ(tree.Get(tree.GetFirstChild(presets)).label, "Shed - кнопка 7");
    EXPECT_EQ(tree.GetSelection(), group);
    EXPECT_EQ(SelectedMask(), kActionAdd | kActionDelete);
}

TEST_F(ConfigEditTest, AddOnGroupWithoutBindingStillExpands) {
    TreeItem group = Select("Сценарии");
    prompts.choose = ""; // choice dialog cancelled
    imp->AddButton();
    EXPECT_EQ(prompts.choiceRuns, 1);
    EXPECT_TRUE(tree.Get(group).expanded);
    EXPECT_EQ(tree.Get(group).children.size(), 1u);
    EXPECT_EQ(ButtonText(kAlarm), "");

    prompts.choose = "Alarm"; // chosen, but the capture is cancelled
    imp->AddButton();
    EXPECT_EQ(tree.Get(group).children.size(), 1u);
    EXPECT_EQ(ButtonText(kAlarm), "");
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ConfigEditTest, CancelledCaptureChangesNothing) {
    Lines before = tree.Dump();
    std::string text = document.SerializeUtf8();
    for (const char* label : {"Детектор вкл/выкл - нет", "Запись вкл/выкл - кнопка 0"}) {
        Select(label);
        imp->AddButton();
        imp->ChangeButton();
    }
    EXPECT_EQ(prompts.captureRuns, 3); // Add on the bound recording is refused before it
    EXPECT_EQ(prompts.messages, Lines{kAllBound});
    EXPECT_EQ(tree.Dump(), before);
    EXPECT_EQ(document.SerializeUtf8(), text);
}

TEST_F(ConfigEditTest, ChangeRebindsAndRelabels) {
    TreeItem item = Select("Lights on - кнопка 5");
    prompts.captures = {12, 12};
    imp->ChangeButton();
    EXPECT_EQ(ButtonText("//script[script_name='Lights on']"), "12");
    EXPECT_EQ(tree.Get(item).label, "Lights on - кнопка 12");
    // The number it already has passes the check.
    imp->ChangeButton();
    EXPECT_EQ(ButtonText("//script[script_name='Lights on']"), "12");
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(tree.GetSelection(), item);
}

TEST_F(ConfigEditTest, RejectedChangeKeepsThePreviousNumber) {
    for (const char* label : {"Lights on - кнопка 5", "Запись вкл/выкл - кнопка 0"}) {
        SCOPED_TRACE(label);
        Build(RichDocument());
        prompts = CScriptedPrompts();
        TreeItem item = Select(label);
        std::string text = document.SerializeUtf8();
        prompts.captures = {3}; // Gate's switch button
        imp->ChangeButton();
        EXPECT_EQ(prompts.messages, Lines{kButtonUsed});
        EXPECT_EQ(document.SerializeUtf8(), text);
        EXPECT_EQ(tree.Get(item).label, label);
        EXPECT_EQ(SelectedMask(), kActionChange | kActionDelete);
    }
}

TEST_F(ConfigEditTest, ChangeOnGroupOnlyRefreshes) {
    TreeItem group = Select("Сценарии");
    int changes = tree.SelectionChanges();
    imp->ChangeButton();
    EXPECT_EQ(prompts.captureRuns, 0);
    EXPECT_EQ(tree.GetSelection(), group);
    EXPECT_EQ(tree.SelectionChanges(), changes + 2); // cleared, then selected again
}

TEST_F(ConfigEditTest, DeleteScenarioRemovesItemAndOffersItAgain) {
    Select("Lights on - кнопка 5");
    imp->DeleteButton();
    EXPECT_EQ(ButtonText("//script[script_name='Lights on']"), "");
    EXPECT_EQ(tree.Find("Lights on - кнопка 5"), 0u);
    EXPECT_EQ(tree.GetSelection(), 0u);
    Select("Сценарии");
    EXPECT_EQ(SelectedMask(), kActionAdd);
    imp->AddButton();
    EXPECT_EQ(prompts.choiceEntries, (Lines{"Alarm", "Lights on"}));
}

TEST_F(ConfigEditTest, DeleteRecordingKeepsItsItem) {
    TreeItem item = Select("Запись вкл/выкл - кнопка 0");
    imp->DeleteButton();
    EXPECT_EQ(ButtonText("//rec"), "");
    EXPECT_EQ(tree.Get(item).label, "Запись вкл/выкл - нет");
    EXPECT_EQ(tree.GetSelection(), item);
    EXPECT_EQ(SelectedMask(), kActionAdd);
}

TEST_F(ConfigEditTest, DeleteCameraGroupUnbindsCamerasAndTheirShownPresets) {
    TreeItem group = BindYardByAdd();
    tree.Select(group);
    imp->DeleteButton();
    EXPECT_EQ(ButtonText(kGate), "");
    EXPECT_EQ(ButtonText(kYard), "");
    // Shed was shown below Yard: unbound. Door stands in the root-level group: untouched.
    EXPECT_EQ(ButtonText("//preset[preset_name='Shed']"), "");
    EXPECT_EQ(ButtonText("//preset[preset_name='Door']"), "4");
    EXPECT_FALSE(tree.HasChildren(group));
    EXPECT_EQ(tree.GetSelection(), group);
    EXPECT_EQ(SelectedMask(), kActionAdd);
}

TEST_F(ConfigEditTest, DeleteSingleCameraKeepsPresetBindings) {
    TreeItem group = BindYardByAdd();
    Select(" Yard - кнопка 8");
    imp->DeleteButton();
    EXPECT_EQ(ButtonText(kYard), "");
    EXPECT_EQ(ButtonText("//preset[preset_name='Shed']"), "7");
    EXPECT_EQ(tree.Find("Shed - кнопка 7"), 0u);
    EXPECT_EQ(tree.Get(group).children.size(), 1u);
}

TEST_F(ConfigEditTest, DuplicateCheckNeverReadsDocumentTextAsQuery) {
    // A preset group whose camera identifier is query text, not a number.
    CXmlDocument doc;
    doc.LoadUtf8("<joystick>" + Action("rec", 1, "5") +
                 "<camera_preset_list in_tree='1' node_type='7'>"
                 "<camera_id>0]/preset[1] | //joystick/rec[1</camera_id>" +
                 Preset(1, "P", "5") + "</camera_preset_list></joystick>");
    CJoystickConfigImp config(doc, prompts);
    try {
        config.CheckButtonUnique(doc.SelectSingleNode("//preset"));
        FAIL() << "a camera identifier that is not a number was accepted";
    } catch (const CParamError& e) {
        EXPECT_EQ(e.Code(), ParamErrc::kBadNumber);
    }
    EXPECT_FALSE(config.CheckButtonUnique(CXmlNode()));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ConfigEditTest, RefusedNumberIsUndoneBeforeTheMessageAndNothingInterleavesWithIt) {
    // While the box is up the dialog's other messages still run: Delete or Change on the
    // same item must neither undo the user's edit nor act on the half-done one.
    struct Case {
        const char* what;
        const char* item; // selected when the flow starts
        const char* choose;
        const char* element; // whose number is refused
        const char* restored;
        void (CJoystickConfigImp::*flow)();
        void (CJoystickConfigImp::*duringBox)();
    };
    const Case cases[] = {
        {"Change, Delete during the box", "Lights on - кнопка 5", "",
         "//script[script_name='Lights on']", "5", &CJoystickConfigImp::ChangeButton,
         &CJoystickConfigImp::DeleteButton},
        {"Change, Change during the box", "Lights on - кнопка 5", "",
         "//script[script_name='Lights on']", "5", &CJoystickConfigImp::ChangeButton,
         &CJoystickConfigImp::ChangeButton},
        {"Add on the detector, Delete during the box", "Детектор вкл/выкл - нет", "", "//detect",
         "", &CJoystickConfigImp::AddButton, &CJoystickConfigImp::DeleteButton},
        {"Add on a group, Delete during the box", "Сценарии", "Alarm", kAlarm, "",
         &CJoystickConfigImp::AddButton, &CJoystickConfigImp::DeleteButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(RichDocument());
        prompts = CScriptedPrompts();
        const std::string before = document.SerializeUtf8();
        const Lines treeBefore = tree.Dump();
        TreeItem item = Select(c.item);
        prompts.choose = c.choose;
        prompts.captures = {3, 9}; // Gate's switch button, then a free one
        std::string duringBox = "(no box)";
        prompts.whileMessage = [&] {
            duringBox = ButtonText(c.element);
            (*imp.*c.duringBox)();
        };
        (*imp.*c.flow)();
        EXPECT_EQ(duringBox, c.restored);
        EXPECT_EQ(prompts.messages, Lines{kButtonUsed});
        EXPECT_EQ(document.SerializeUtf8(), before);
        EXPECT_EQ(tree.Dump(), treeBefore);
        EXPECT_EQ(tree.GetSelection(), item);
        ExpectTreeMatchesDocument();
    }
}

TEST_F(ConfigEditTest, CameraDeletedAndAddedBackShowsEachPresetGroupOnce) {
    // Gate's preset group stands under the root since the tree was built.
    Select(" Gate - кнопка 3");
    imp->DeleteButton();
    EXPECT_EQ(tree.Find("Door - кнопка 4"), 0u) << "presets of an unbound camera are hidden";
    EXPECT_EQ(ButtonText("//preset[preset_name='Door']"), "4");
    ExpectTreeMatchesDocument();

    Select("Переключение камер");
    prompts.choose = " Gate";
    prompts.captures = {3};
    imp->AddButton();
    TreeItem gate = tree.Find(" Gate - кнопка 3");
    ASSERT_NE(gate, 0u);
    TreeItem door = tree.Find("Door - кнопка 4");
    ASSERT_NE(door, 0u);
    EXPECT_EQ(tree.Get(tree.Get(door).parent).parent, gate);
    ExpectTreeMatchesDocument();

    // An edit through the one item shows in the one label.
    tree.Select(door);
    prompts.captures = {6};
    imp->ChangeButton();
    EXPECT_EQ(ButtonText("//preset[preset_name='Door']"), "6");
    EXPECT_EQ(tree.Get(door).label, "Door - кнопка 6");
    ExpectTreeMatchesDocument();

    // The same after Delete on the whole group, for a camera whose presets came with Add.
    BindYardByAdd();
    Select("Переключение камер");
    imp->DeleteButton();
    ExpectTreeMatchesDocument();
    for (const auto& [camera, button] : {std::pair{" Gate", 3}, std::pair{" Yard", 8}}) {
        Select("Переключение камер");
        prompts.choose = camera;
        prompts.captures = {button};
        imp->AddButton();
    }
    EXPECT_EQ(tree.Dump(),
              (Lines{"0|Джойстик", "1|Запись вкл/выкл - кнопка 0", "1|Детектор вкл/выкл - нет",
                     "1|Переключение камер", "2| Gate - кнопка 3", "3|Пресеты",
                     "2| Yard - кнопка 8", "3|Пресеты", "1|Сценарии", "2|Lights on - кнопка 5"}));
    ExpectTreeMatchesDocument();
}

// A camera_preset_list without a preset group's node_type is shown by the build as the
// plain item it claims to be (here under the root, though its camera is unbound); binding
// its camera must not show it a second time below the camera.
TEST_F(ConfigEditTest, ListThatIsNoPresetGroupStaysWhereTheBuildShowedIt) {
    Build("<joystick><camera_switch_list in_tree='1' node_type='3'>" + Camera(18, "Yard", "") +
          "</camera_switch_list><camera_preset_list in_tree='7'><camera_id>18</camera_id>"
          "</camera_preset_list></joystick>");
    const std::vector<std::string> before = tree.Dump();
    Select("Переключение камер");
    prompts.choose = " Yard";
    prompts.captures = {3};
    imp->AddButton();
    EXPECT_EQ(ButtonText("//camera"), "3");
    EXPECT_EQ(tree.Dump().size(), before.size() + 1); // the camera's item, nothing else
    ExpectTreeMatchesDocument();
}

// A member with a second, empty jbutton_number is bound by its first one: it is not offered
// by Add, so its button is not overwritten and it is not shown twice.
TEST_F(ConfigEditTest, AMemberBoundByItsFirstButtonElementIsNotOfferedAgain) {
    Build("<joystick><script_list in_tree='1' node_type='5'><script in_tree='2' "
          "node_type='6'><script_id>1</script_id><script_name>Gate</script_name>"
          "<jbutton_number>2</jbutton_number><jbutton_number/></script></script_list>"
          "</joystick>");
    Select("Сценарии");
    prompts.choose = " Gate";
    prompts.captures = {0};
    imp->AddButton();
    EXPECT_EQ(prompts.choiceRuns, 0);
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(ButtonText("//script"), "2");
    ExpectTreeMatchesDocument();
}

// A member whose node_type claims the detector (shown below its group while unbound when
// its in_tree says action, hidden without one): binding it relabels its item or adds one,
// never relabels the group's; Delete keeps the item, as it keeps the detector's, and Add
// again relabels it, never adds a second.
TEST_F(ConfigEditTest, AMemberClaimingToBeTheDetectorIsShownBelowItsGroup) {
    for (const char* pszInTree : {" in_tree='2'", ""}) {
        SCOPED_TRACE(pszInTree);
        Build(std::string("<joystick><camera_switch_list in_tree='1' node_type='3'><camera") +
              pszInTree +
              " node_type='2'><camera_id>1</camera_id><jbutton_number/></camera>"
              "</camera_switch_list></joystick>");
        for (int button : {2, 4}) {
            const TreeItem group = Select("Переключение камер");
            prompts.captures = {button};
            prompts.choose = "Детектор вкл/выкл";
            imp->AddButton();
            EXPECT_EQ(ButtonText("//camera"), std::to_string(button));
            ExpectTreeMatchesDocument();
            EXPECT_EQ(tree.Get(group).label, "Переключение камер");
            ASSERT_EQ(tree.Get(group).children.size(), 1u);
            EXPECT_EQ(tree.Get(tree.GetFirstChild(group)).label,
                      "Детектор вкл/выкл - кнопка " + std::to_string(button));
            Select("Детектор вкл/выкл - кнопка " + std::to_string(button));
            imp->DeleteButton();
            ExpectTreeMatchesDocument();
        }
    }
}

// A member whose in_tree is neither group nor action is shown by the build while unbound;
// binding it relabels that item instead of adding a second one.
TEST_F(ConfigEditTest, AMemberShownWhileUnboundIsRelabelledWhenBound) {
    Build("<joystick><camera_switch_list in_tree='1' node_type='3'><camera in_tree='4' "
          "node_type='4'><camera_id>18</camera_id><camera_name>Yard</camera_name>"
          "<jbutton_number/></camera></camera_switch_list></joystick>");
    const TreeItem group = Select("Переключение камер");
    ASSERT_EQ(tree.Get(group).children.size(), 1u);
    prompts.captures = {10};
    prompts.choose = " Yard";
    imp->AddButton();
    EXPECT_EQ(ButtonText("//camera"), "10");
    ExpectTreeMatchesDocument();
    ASSERT_EQ(tree.Get(group).children.size(), 1u);
    EXPECT_EQ(tree.Get(tree.GetFirstChild(group)).label, " Yard - кнопка 10");
}

TEST_F(ConfigEditTest, PresetGroupOfTwoCamerasWithOneIdentifierFollowsTheFirstCamera) {
    // Which camera decides is the first one of the identifier, as when the tree is built.
    Build("<joystick><camera_switch_list in_tree='1' node_type='3'>" + Camera(5, "First", "1") +
          Camera(5, "Second", "2") + "</camera_switch_list>" + PresetGroup(5, Preset(1, "P", "7")) +
          "</joystick>");
    Select(" Second - кнопка 2");
    imp->DeleteButton();
    EXPECT_NE(tree.Find("P - кнопка 7"), 0u);
    Select(" First - кнопка 1");
    imp->DeleteButton();
    EXPECT_EQ(tree.Find("P - кнопка 7"), 0u);
    ExpectTreeMatchesDocument();
}

} // namespace
