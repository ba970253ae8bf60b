#pragma once
// Resource identifiers of the configuration dialogs, shared by the .rc and the dialog code.

// Dialog templates.
#define IDD_CHOICE_PARAM 201
#define IDD_JBTN_PRESS 202
#define IDD_JOYSTICK_CONFIG 203

// Controls of the choice dialog (201).
#define IDC_PARAM_LIST 201
#define IDC_PARAM_LABEL 202

// Controls of the configuration dialog (203).
#define IDC_CONFIG_TREE 203
#define IDC_ADD_BUTTON 204
#define IDC_DELETE_BUTTON 205
#define IDC_CHANGE_BUTTON 206

// String table: label and caption of the choice dialog by the kind being assigned.
#define IDS_CHOICE_CAMERAS_LABEL 101
#define IDS_CHOICE_SCRIPTS_LABEL 102
#define IDS_CHOICE_SCRIPTS_CAPTION 103
#define IDS_CHOICE_CAMERAS_CAPTION 104
#define IDS_CHOICE_PRESETS_LABEL 105
#define IDS_CHOICE_PRESETS_CAPTION 106
