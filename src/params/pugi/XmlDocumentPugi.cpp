// pugixml engine of the XML facade (native build).

#include "params/TextUtf.h"
#include "params/XmlDocument.h"
#include "params/XmlProlog.h"
#include "params/pugi/XmlTextChecks.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <vector>

namespace {

pugi::xml_node ToPugi(const CXmlNode& node) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node.Handle()));
}

CXmlNode FromPugi(pugi::xml_node node) {
    return CXmlNode::FromHandle(node.internal_object());
}

// Comments and processing instructions are kept so that a serialisation loses nothing of
// the host's document; the DTD is refused before parsing, so parse_doctype is not needed.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

bool IsContent(pugi::xml_node node) {
    return node.type() == pugi::node_element || node.type() == pugi::node_pcdata ||
           node.type() == pugi::node_cdata;
}

// Visits every node below root in document order. Iterative: a hostile document may nest
// elements far deeper than the stack allows recursion.
template <typename Visit> void ForEachDescendant(pugi::xml_node root, Visit visit) {
    pugi::xml_node node = root.first_child();
    while (node) {
        visit(node);
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node == root)
            break;
        node = node.next_sibling();
    }
}

void AppendText(pugi::xml_node node, std::string& out) {
    ForEachDescendant(node, [&](pugi::xml_node descendant) {
        if (descendant.type() == pugi::node_pcdata || descendant.type() == pugi::node_cdata)
            out += descendant.value();
    });
}

// Sorting each element's names keeps this linear in the text (but for the logarithm): one
// element with a hundred thousand attributes must not take a minute to refuse or load.
bool HasNoDuplicateAttributes(const pugi::xml_document& doc) {
    bool unique = true;
    std::vector<std::string_view> names;
    ForEachDescendant(doc, [&](pugi::xml_node node) {
        names.clear();
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
            names.emplace_back(a.name());
        std::sort(names.begin(), names.end());
        unique = unique && std::adjacent_find(names.begin(), names.end()) == names.end();
    });
    return unique;
}

// pugixml drops text that is only white space, but keeps it when it came from character
// references (<a>&#9;</a>); serialised, such text is written as the white space itself and
// dropped by the next load, so what Config hands back would mean something else. It is
// dropped here too: every load of a serialisation then reads the same.
void DropWhiteSpaceText(pugi::xml_document& doc) {
    std::vector<pugi::xml_node> blank;
    ForEachDescendant(doc, [&](pugi::xml_node node) {
        if (node.type() == pugi::node_pcdata &&
            std::string_view(node.value()).find_first_not_of(" \t\r\n") == std::string_view::npos)
            blank.push_back(node);
    });
    for (pugi::xml_node node : blank)
        node.parent().remove_child(node);
}

CXmlNodeList Select(pugi::xml_node context, std::string_view xpath) {
    pugi::xpath_node_set found;
    try {
        pugi::xpath_query query(std::string(xpath).c_str());
        found = query.evaluate_node_set(context);
    } catch (const pugi::xpath_exception& e) {
        throw CParamError(ParamErrc::kBadQuery, std::string("XPath: ") + e.what());
    }
    found.sort();
    CXmlNodeList nodes;
    nodes.reserve(found.size());
    for (const pugi::xpath_node& hit : found) {
        if (hit.node()) // attribute hits have no node handle; no product query returns one
            nodes.push_back(FromPugi(hit.node()));
    }
    return nodes;
}

} // namespace

// ---- CXmlNode: a pugixml node handle is a plain pointer, so copies cost nothing. ----

CXmlNode::CXmlNode(const CXmlNode& other) noexcept : m_pHandle(other.m_pHandle) {}
CXmlNode::CXmlNode(CXmlNode&& other) noexcept : m_pHandle(other.m_pHandle) {
    other.m_pHandle = nullptr;
}
CXmlNode& CXmlNode::operator=(const CXmlNode& other) noexcept {
    m_pHandle = other.m_pHandle;
    return *this;
}
CXmlNode& CXmlNode::operator=(CXmlNode&& other) noexcept {
    m_pHandle = other.m_pHandle;
    other.m_pHandle = nullptr;
    return *this;
}
CXmlNode::~CXmlNode() = default;

CXmlNode CXmlNode::FromHandle(void* pHandle) noexcept {
    CXmlNode node;
    node.m_pHandle = pHandle;
    return node;
}

bool CXmlNode::operator==(const CXmlNode& other) const {
    return m_pHandle == other.m_pHandle;
}

bool CXmlNode::IsElement() const {
    return ToPugi(*this).type() == pugi::node_element;
}

std::string CXmlNode::Name() const {
    return IsElement() ? ToPugi(*this).name() : std::string();
}

std::string CXmlNode::Text() const {
    pugi::xml_node node = ToPugi(*this);
    if (node.type() != pugi::node_element)
        return node.value();
    std::string text;
    AppendText(node, text);
    return text;
}

void CXmlNode::SetText(std::string_view utf8) {
    pugi::xml_node node = ToPugi(*this);
    if (node.type() != pugi::node_element)
        throw CParamError(ParamErrc::kPlatform, "SetText on a node that is not an element");
    while (node.first_child())
        node.remove_child(node.first_child());
    if (!utf8.empty() && !node.append_child(pugi::node_pcdata).set_value(std::string(utf8).c_str()))
        throw CParamError(ParamErrc::kPlatform, "SetText: out of memory");
}

std::optional<std::string> CXmlNode::Attribute(std::string_view name) const {
    pugi::xml_attribute attribute = ToPugi(*this).attribute(std::string(name).c_str());
    if (!attribute)
        return std::nullopt;
    return std::string(attribute.value());
}

bool CXmlNode::HasChildren() const {
    for (pugi::xml_node child : ToPugi(*this).children()) {
        if (IsContent(child))
            return true;
    }
    return false;
}

CXmlNodeList CXmlNode::Children() const {
    CXmlNodeList children;
    for (pugi::xml_node child : ToPugi(*this).children()) {
        if (IsContent(child))
            children.push_back(FromPugi(child));
    }
    return children;
}

CXmlNode CXmlNode::Parent() const {
    pugi::xml_node parent = ToPugi(*this).parent();
    return parent.type() == pugi::node_element ? FromPugi(parent) : CXmlNode();
}

CXmlNodeList CXmlNode::SelectNodes(std::string_view xpath) const {
    return Select(ToPugi(*this), xpath);
}

// ---- CXmlDocument ----

struct CXmlDocument::Impl {
    pugi::xml_document doc;
    bool bLoaded = false;

    template <typename Ch>
    void Parse(std::basic_string_view<Ch> text, pugi::xml_encoding encoding) {
        doc.reset();
        bLoaded = false;
        if (text.empty())
            throw CParamError(ParamErrc::kNotWellFormed, "empty document text");
        if (DeclaresDocumentType(text))
            throw CParamError(ParamErrc::kDtdRefused,
                              "document type declarations are not accepted");
        pugi::xml_parse_result result =
            doc.load_buffer(text.data(), text.size() * sizeof(Ch), kParseOptions, encoding);
        if (!result || !IsWellFormedMarkup(text) || !HasNoDuplicateAttributes(doc)) {
            doc.reset();
            throw CParamError(ParamErrc::kNotWellFormed,
                              std::string("XML not well-formed: ") + result.description());
        }
        DropWhiteSpaceText(doc);
        bLoaded = true;
    }
};

CXmlDocument::CXmlDocument(XmlEngine engine) : m_pImpl(std::make_unique<Impl>()) {
    if (engine != XmlEngine::kDefault && engine != XmlEngine::kPugixml)
        throw CParamError(ParamErrc::kEngineUnavailable, "only pugixml exists in this build");
}
CXmlDocument::~CXmlDocument() = default;
CXmlDocument::CXmlDocument(CXmlDocument&&) noexcept = default;
CXmlDocument& CXmlDocument::operator=(CXmlDocument&&) noexcept = default;

void CXmlDocument::LoadUtf16(const std::u16string& text) {
    m_pImpl->Parse(std::u16string_view(text), pugi::encoding_utf16);
}

void CXmlDocument::LoadUtf8(std::string_view text) {
    m_pImpl->Parse(text, pugi::encoding_utf8);
}

bool CXmlDocument::IsLoaded() const {
    return m_pImpl->bLoaded;
}

CXmlNode CXmlDocument::DocumentElement() const {
    return FromPugi(m_pImpl->doc.document_element());
}

CXmlNodeList CXmlDocument::SelectNodes(std::string_view xpath) const {
    if (!m_pImpl->bLoaded)
        return {};
    return Select(m_pImpl->doc, xpath);
}

std::string CXmlDocument::SerializeUtf8() const {
    std::ostringstream out;
    m_pImpl->doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    // pugixml writes a carriage return of a text as itself, and the next load reads it as a
    // line feed. Only text can hold one (a load turns every other into a line feed, and
    // attribute values are written with references), so each becomes a reference here and
    // the text survives the round trip.
    std::string text;
    for (char c : out.str()) {
        if (c == '\r')
            text += "&#13;";
        else
            text += c;
    }
    return text;
}

std::u16string CXmlDocument::SerializeUtf16() const {
    return Utf8ToUtf16(SerializeUtf8());
}

const char* CXmlDocument::EngineName() const {
    return "pugixml";
}

std::vector<XmlEngine> CXmlDocument::InstalledEngines() {
    return {XmlEngine::kPugixml};
}
