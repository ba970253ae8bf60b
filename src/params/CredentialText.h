#pragma once
// The bytes a camera receives for a login or password typed in the host: the system ANSI
// code page on Windows (what the cameras of existing sites were set up with), UTF-8
// elsewhere. Characters the code page lacks become its default character.

#include <string>

std::string CredentialBytes(const std::string& utf8);
