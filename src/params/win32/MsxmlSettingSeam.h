#pragma once
// The seam through which tests play an MSXML that refuses one of the safety settings each
// document gets (async, validateOnParse, resolveExternals, ProhibitDTD, SelectionLanguage):
// the filter sees each setting's real outcome and returns the one the engine is taken to
// have given. Not thread-safe; set it while no document is being created.

#include <windows.h>

using MsxmlSettingFilter = HRESULT (*)(const char* pszSetting, HRESULT hrActual);

// nullptr: every outcome as the engine gave it.
void SetMsxmlSettingFilter(MsxmlSettingFilter filter);
