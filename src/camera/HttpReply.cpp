#include "camera/HttpReply.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>

namespace {

constexpr std::size_t kNotFound = std::string_view::npos;

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool ContainsIgnoreCase(std::string_view text, std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
        if (EqualsIgnoreCase(text.substr(i, word.size()), word))
            return true;
    }
    return false;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Parses digits of the given base that make up the whole text; false on anything else or
// on a value beyond any reply we could read. Twelve digits can exceed a 32-bit size, so the
// value is bounded as well as the text.
bool ParseNumber(std::string_view text, int nBase, std::size_t* pnValue) {
    if (text.empty() || text.size() > 12)
        return false;
    constexpr std::size_t kLargest = std::numeric_limits<std::size_t>::max();
    std::size_t nValue = 0;
    for (char c : text) {
        int nDigit;
        if (c >= '0' && c <= '9')
            nDigit = c - '0';
        else if (nBase == 16 && c >= 'a' && c <= 'f')
            nDigit = c - 'a' + 10;
        else if (nBase == 16 && c >= 'A' && c <= 'F')
            nDigit = c - 'A' + 10;
        else
            return false;
        if (nValue > (kLargest - nDigit) / nBase)
            return false;
        nValue = nValue * nBase + nDigit;
    }
    *pnValue = nValue;
    return true;
}

} // namespace

int HttpStatusCode(std::string_view statusLine) {
    // "HTTP/1.1 200 OK"
    if (statusLine.substr(0, 5) != "HTTP/")
        return -1;
    const std::size_t nSpace = statusLine.find(' ');
    std::size_t nCode = 0;
    if (nSpace == kNotFound || statusLine.size() < nSpace + 4 ||
        !ParseNumber(statusLine.substr(nSpace + 1, 3), 10, &nCode))
        return -1;
    return static_cast<int>(nCode);
}

namespace {

// True when a chunked body starting at reply[nPos] has reached its last chunk and the
// trailer section's empty line.
bool IsChunkedBodyComplete(std::string_view reply, std::size_t nPos) {
    for (;;) {
        const std::size_t nLineEnd = reply.find("\r\n", nPos);
        if (nLineEnd == kNotFound)
            return false;
        std::string_view sizeText = reply.substr(nPos, nLineEnd - nPos);
        sizeText = Trim(sizeText.substr(0, sizeText.find(';'))); // chunk extensions
        std::size_t nSize = 0;
        if (!ParseNumber(sizeText, 16, &nSize))
            return false;
        nPos = nLineEnd + 2;
        if (nSize == 0)
            break;
        // The data and its CR LF must fit what is left. Compared, not added to nPos: a size
        // near the largest one would carry the position round to where it was, for ever.
        const std::size_t nLeft = reply.size() - nPos;
        if (nSize > nLeft || nLeft - nSize < 2)
            return false;
        nPos += nSize + 2;
    }
    // Trailer lines, if any, up to an empty line.
    for (;;) {
        const std::size_t nLineEnd = reply.find("\r\n", nPos);
        if (nLineEnd == kNotFound)
            return false;
        if (nLineEnd == nPos)
            return true;
        nPos = nLineEnd + 2;
    }
}

// Calls visit(name, value) for each field of the header block that ends at nHeaderEnd.
template <class TVisit>
void ForEachHeader(std::string_view reply, std::size_t nHeaderEnd, TVisit visit) {
    std::size_t nLineEnd = reply.find("\r\n");
    while (nLineEnd < nHeaderEnd) {
        const std::size_t nStart = nLineEnd + 2;
        nLineEnd = reply.find("\r\n", nStart);
        const std::string_view line = reply.substr(nStart, nLineEnd - nStart);
        const std::size_t nColon = line.find(':');
        if (nColon != kNotFound)
            visit(Trim(line.substr(0, nColon)), Trim(line.substr(nColon + 1)));
    }
}

} // namespace

bool IsCompleteHttpReply(const char* pData, std::size_t nLength) {
    const std::string_view reply(pData, nLength);
    const std::size_t nHeaderEnd = reply.find("\r\n\r\n");
    if (nHeaderEnd == kNotFound)
        return false;
    const std::size_t nBodyStart = nHeaderEnd + 4;

    const int nStatus = HttpStatusCode(reply.substr(0, reply.find("\r\n")));
    if (nStatus < 0)
        return false;
    if ((nStatus >= 100 && nStatus < 200) || nStatus == 204 || nStatus == 304)
        return true;

    bool bChunked = false;
    bool bHasLength = false;
    std::size_t nContentLength = 0;
    ForEachHeader(reply, nHeaderEnd, [&](std::string_view name, std::string_view value) {
        if (EqualsIgnoreCase(name, "Transfer-Encoding") && ContainsIgnoreCase(value, "chunked"))
            bChunked = true;
        else if (EqualsIgnoreCase(name, "Content-Length"))
            bHasLength = ParseNumber(value, 10, &nContentLength);
    });

    if (bChunked)
        return IsChunkedBodyComplete(reply, nBodyStart);
    if (bHasLength)
        return nLength - nBodyStart >= nContentLength;
    return false;
}

bool HasWholeHeaderBlock(std::string_view reply) {
    return reply.find("\r\n\r\n") != kNotFound;
}

std::string WwwAuthenticateValues(std::string_view reply) {
    std::string values;
    const std::size_t nHeaderEnd = std::min(reply.find("\r\n\r\n"), reply.size());
    ForEachHeader(reply, nHeaderEnd, [&](std::string_view name, std::string_view value) {
        if (!EqualsIgnoreCase(name, "WWW-Authenticate"))
            return;
        if (!values.empty())
            values += ", ";
        values += value;
    });
    return values;
}

std::string BodyErrorText(std::string_view reply) {
    const std::size_t nHeaderEnd = reply.find("\r\n\r\n");
    if (nHeaderEnd == kNotFound)
        return {};
    std::string_view body = reply.substr(nHeaderEnd + 4);
    while (!body.empty() && (body.front() == ' ' || body.front() == '\r' || body.front() == '\n'))
        body.remove_prefix(1);
    if (body.substr(0, 6) != "Error:")
        return {};
    body = body.substr(0, body.find_first_of("\r\n"));
    constexpr std::size_t kLongest = 120; // a line of the log, not the camera's whole page
    return std::string(body.substr(0, kLongest));
}
