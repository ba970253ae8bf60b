#pragma once
// The one exception type of the parameter document code. The callers (Init, Config) catch
// everything and turn it into a failed call; the code tells tests and debugging which of
// the failures happened.

#include <stdexcept>
#include <string>

enum class ParamErrc {
    kEngineUnavailable = 1, // no XML engine could be created (MSXML not registered)
    kNotWellFormed,         // empty text or text that the engine does not accept
    kDtdRefused,            // the text declares a document type: never parsed
    kBadQuery,              // an XPath expression the engine rejects
    kMissingNode,           // a required node is not in the document (or has no value)
    kBadNumber,             // a number text that does not convert
    kBindFailed,            // a camera behaviour could not be made while binding
    kNoCamera,              // no camera ends up in the button table to start as current
    kPlatform,              // any other engine or platform error
};

class CParamError : public std::runtime_error {
public:
    CParamError(ParamErrc code, const std::string& what) : std::runtime_error(what), m_code(code) {}
    ParamErrc Code() const noexcept { return m_code; }

private:
    ParamErrc m_code;
};
