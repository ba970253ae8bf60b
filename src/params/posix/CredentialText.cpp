/*
 * Hands back the UTF-8 text unchanged as the credential's bytes.
 */
#include "params/CredentialText.h"

std::string CredentialBytes(const std::string& utf8) {
    return utf8;
}
