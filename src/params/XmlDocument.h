#pragma once
// XML facade: the DOM and XPath 1.0 operations the component needs from a document, over
// two engines with one behaviour — pugixml in the native build, MSXML (DOMDocument40,
// else DOMDocument60, through IXMLDOMDocument2) in the Windows build.
//
// Use:
//     CXmlDocument doc;
//     doc.LoadUtf16(text);                                  // or LoadUtf8; throws CParamError
//     for (CXmlNode camera : doc.SelectNodes("//joystick/camera_switch_list/camera")) {
//         CXmlNode button = camera.SelectSingleNode("child::jbutton_number");
//         if (button) button.SetText("3");                  // edits the DOM in place
//     }
//     std::u16string edited = doc.SerializeUtf16();
//
// Rules that hold for both engines:
// - Texts are UTF-8 std::string in and out; the document keeps full Unicode.
// - Parsing is safe: a text with a document type declaration is refused (kDtdRefused),
//   nothing external is ever resolved, no entity but the XML built-ins is expanded.
// - Whitespace-only text nodes are dropped at load, so "child::node()" of an element
//   written as <a> </a> selects nothing in either engine.
// - SelectNodes returns nodes in document order; SelectSingleNode the first of them or a
//   null node. An expression the engine rejects throws kBadQuery. Only element, text,
//   comment and processing-instruction nodes are returned (no attribute nodes).
// - A CXmlNode is a small copyable handle. It is valid only while its document lives.
// - On Windows the calling thread must have initialised COM (the component's callers run
//   in the host's apartment; tests call CoInitializeEx themselves).
// - Serialisations are well-formed texts of the same document; the engines may spell
//   insignificant details differently (<a/> or <a />, a line break after the declaration).
// - Failures throw CParamError (ParamError.h).

#include "params/ParamError.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CXmlNode;
using CXmlNodeList = std::vector<CXmlNode>;

// Which engine a document uses. kDefault is what the product uses; the others exist so that
// the Windows tests can run every case on both MSXML versions. Asking the native build for
// an MSXML version, or Windows for pugixml, throws kEngineUnavailable.
enum class XmlEngine {
    kDefault, // pugixml natively; on Windows MSXML 4, else MSXML 6
    kPugixml,
    kMsxml4,
    kMsxml6,
};

class CXmlNode {
public:
    CXmlNode() noexcept = default;
    CXmlNode(const CXmlNode& other) noexcept;
    CXmlNode(CXmlNode&& other) noexcept;
    CXmlNode& operator=(const CXmlNode& other) noexcept;
    CXmlNode& operator=(CXmlNode&& other) noexcept;
    ~CXmlNode();

    explicit operator bool() const noexcept { return m_pHandle != nullptr; }

    // Same underlying node (two handles from different queries compare equal).
    bool operator==(const CXmlNode& other) const;
    bool operator!=(const CXmlNode& other) const { return !(*this == other); }

    bool IsElement() const;
    // Element name; empty for text and other non-element nodes.
    std::string Name() const;
    // Element: the concatenated text of all descendant text nodes; text node: its value.
    std::string Text() const;
    // Replaces the children of an element with one text node (none for the empty text).
    void SetText(std::string_view utf8);
    // The attribute's value, or nullopt when the element has no such attribute.
    std::optional<std::string> Attribute(std::string_view name) const;

    bool HasChildren() const;
    CXmlNodeList Children() const; // element and text children, document order
    CXmlNode Parent() const;       // null for the document element

    CXmlNodeList SelectNodes(std::string_view xpath) const;
    CXmlNode SelectSingleNode(std::string_view xpath) const;

    // Backend use only: adopts an engine node handle (pugi::xml_node_struct*, or an
    // IXMLDOMNode* whose reference the node takes over).
    static CXmlNode FromHandle(void* pHandle) noexcept;
    void* Handle() const noexcept { return m_pHandle; }

private:
    void* m_pHandle = nullptr;
};

class CXmlDocument {
public:
    explicit CXmlDocument(XmlEngine engine = XmlEngine::kDefault);
    ~CXmlDocument();
    CXmlDocument(CXmlDocument&&) noexcept;
    CXmlDocument& operator=(CXmlDocument&&) noexcept;
    CXmlDocument(const CXmlDocument&) = delete;
    CXmlDocument& operator=(const CXmlDocument&) = delete;

    // Parses the text, replacing what was loaded before. Empty text, text that is not
    // well-formed XML and text with a DTD throw; the document is then empty.
    void LoadUtf16(const std::u16string& text);
    void LoadUtf8(std::string_view text);

    bool IsLoaded() const;
    CXmlNode DocumentElement() const;

    CXmlNodeList SelectNodes(std::string_view xpath) const;
    CXmlNode SelectSingleNode(std::string_view xpath) const;

    // A well-formed serialisation of the current DOM (edits included).
    std::u16string SerializeUtf16() const;
    std::string SerializeUtf8() const;

    // The engines this build can create on this machine, for tests and benchmarks.
    static std::vector<XmlEngine> InstalledEngines();

    // The engine in use, for test and benchmark output: "pugixml", "MSXML 4.0", "MSXML 6.0".
    const char* EngineName() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_pImpl;
};
