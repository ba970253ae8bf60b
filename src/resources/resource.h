#pragma once
// Resource identifiers of the module itself (the configuration dialogs keep theirs in
// ConfigDialogIds.h).

#define IDS_PROJNAME 100
#define IDR_TYPELIB 1
