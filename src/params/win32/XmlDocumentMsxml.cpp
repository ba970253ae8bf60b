// MSXML engine of the XML facade (Windows build): DOMDocument40, else DOMDocument60,
// through IXMLDOMDocument2.

#include "params/TextUtf.h"
#include "params/XmlDocument.h"
#include "params/XmlProlog.h"
#include "params/win32/MsxmlSettingSeam.h"

#include "diag/Diagnostics.h"

#include <windows.h>

#include <msxml2.h>
#include <oleauto.h>

#include <cstdint>
#include <vector>

namespace {

// mingw-w64 declares these but defines none of them (and has no msxml6.h).
const CLSID kClsidDomDocument40 = {
    0x88d969c0, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
// Class of MSXML 6.0. It is the fallback for XmlEngine::kDefault and the only choice for kMsxml6.
const CLSID kClsidDomDocument60 = {
    0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
// The interface every document is asked for from CoCreateInstance; setProperty and the safety
// properties are reached through it.
const IID kIidXmlDomDocument2 = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
// Attribute() asks a node for this interface. Nodes that do not provide it, such as text, comment
// and document nodes, have no attributes here.
const IID kIidXmlDomElement = {
    0x2933bf86, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Null unless a test has installed a filter through SetMsxmlSettingFilter; it is read each time a
// document is created.
MsxmlSettingFilter g_settingFilter = nullptr;

// The outcome of a safety setting as the engine is taken to have answered.
HRESULT SeenSettingOutcome(const char* pszSetting, HRESULT hr) {
    // Without a filter, the engine's own HRESULT passes through unchanged. A filter may turn a
    // success into a failure, as the tests do with E_INVALIDARG for one named setting.
    return g_settingFilter ? g_settingFilter(pszSetting, hr) : hr;
}

// A counted interface reference, released when it goes.
template <typename T> class ComRef {
public:
    // Empty by default; Get() and operator bool report null until a reference is adopted or
    // written through Out().
    ComRef() = default;
    explicit ComRef(T* p) : m_p(p) {} // adopts a reference
    // Copying is deleted because two ComRefs holding one adopted reference would release it twice.
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    // Moving hands the reference over and leaves the source empty. This is how ForEachChild and
    // TreePosition advance without AddRef/Release pairs.
    ComRef(ComRef&& other) noexcept : m_p(other.Detach()) {}
    ComRef& operator=(ComRef&& other) noexcept {
        Reset(other.Detach());
        return *this;
    }
    ~ComRef() {
        if (m_p)
            m_p->Release();
    }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }
    // Out() gives the raw slot for an out-parameter without releasing what it holds, so it must be
    // used only on an empty ComRef. Otherwise the old reference is overwritten and never released;
    // TryCreate empties doc first for this reason.
    T** Out() { return &m_p; }
    void Reset(T* p) { // adopts a reference
        if (m_p)
            m_p->Release();
        m_p = p;
    }
    // Gives up ownership without Release; whoever takes the pointer becomes responsible for the
    // reference.
    T* Detach() {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Owns one BSTR used to pass text into MSXML and frees it on destruction.
class Bstr {
public:
    explicit Bstr(std::u16string_view text)
        : m_b(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                                static_cast<UINT>(text.size()))) {
        // A null BSTR means the allocation failed, so it is reported as a platform error instead
        // of handing MSXML a null string.
        if (!m_b)
            throw CParamError(ParamErrc::kPlatform, "out of memory for a BSTR");
    }
    // The UTF-8 text is converted to a temporary UTF-16 string, which only needs to last while
    // SysAllocStringLen copies it.
    explicit Bstr(std::string_view utf8) : Bstr(std::u16string_view(Utf8ToUtf16(utf8))) {}
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { SysFreeString(m_b); }
    BSTR Get() const { return m_b; }

private:
    BSTR m_b;
};

// Takes ownership of a BSTR an interface handed out.
std::u16string TakeBstr(BSTR b) {
    // A null BSTR stands for empty text, so length 0 is used; the characters are copied before the
    // BSTR is freed.
    std::u16string text(reinterpret_cast<const char16_t*>(b), b ? SysStringLen(b) : 0);
    SysFreeString(b);
    return text;
}

// Only failure codes throw. Success codes such as S_FALSE, which MSXML returns with a null
// out-pointer when there is no first child, sibling or parent, pass through, so the caller sees an
// empty ComRef.
void Check(HRESULT hr, const char* what) {
    if (FAILED(hr))
        throw CParamError(ParamErrc::kPlatform, std::string(what) + " failed");
}

// The facade handle is an IXMLDOMNode pointer carrying one reference held by the CXmlNode.
IXMLDOMNode* ToDom(const CXmlNode& node) {
    return static_cast<IXMLDOMNode*>(node.Handle());
}

DOMNodeType TypeOf(IXMLDOMNode* pNode) {
    DOMNodeType type = NODE_INVALID;
    Check(pNode->get_nodeType(&type), "IXMLDOMNode::get_nodeType");
    return type;
}

// Comments, processing instructions and other node types are not counted as content by HasChildren
// and Children.
bool IsContent(DOMNodeType type) {
    return type == NODE_ELEMENT || type == NODE_TEXT || type == NODE_CDATA_SECTION;
}

// Elements and documents report a null value, so only a BSTR value is converted; any other value
// is cleared and gives an empty string.
std::string ValueOf(IXMLDOMNode* pNode) {
    VARIANT value;
    VariantInit(&value);
    Check(pNode->get_nodeValue(&value), "IXMLDOMNode::get_nodeValue");
    std::string text;
    if (value.vt == VT_BSTR)
        text = Utf16ToUtf8(TakeBstr(value.bstrVal));
    else
        VariantClear(&value);
    return text;
}

// Calls visit(child, type) for each child node in document order.
template <typename Visit> void ForEachChild(IXMLDOMNode* pNode, Visit visit) {
    // The first child and each sibling are held as owned references. child.Reset releases the
    // visited node only after its next sibling has been obtained.
    ComRef<IXMLDOMNode> child;
    Check(pNode->get_firstChild(child.Out()), "IXMLDOMNode::get_firstChild");
    while (child) {
        visit(child.Get(), TypeOf(child.Get()));
        ComRef<IXMLDOMNode> next;
        Check(child->get_nextSibling(next.Out()), "IXMLDOMNode::get_nextSibling");
        child.Reset(next.Detach());
    }
}

// The "text" property trims and normalises white space; the facade's Text() must give the
// same characters as pugixml, so the text nodes are joined here. Iterative, with the next
// sibling of every open level on a stack: a hostile document may nest elements far deeper
// than the stack allows recursion.
void AppendText(IXMLDOMNode* pNode, std::string& out) {
    // One slot per open level holds the next node to visit at that level; the first slot starts at
    // pNode's first child.
    std::vector<ComRef<IXMLDOMNode>> pending(1);
    Check(pNode->get_firstChild(pending.back().Out()), "IXMLDOMNode::get_firstChild");
    while (!pending.empty()) {
        // An empty slot means that level is finished. It is dropped, and the sibling saved for the
        // level above is visited next.
        if (!pending.back()) {
            pending.pop_back();
            continue;
        }
        // The node is moved out and its slot refilled with its next sibling before any descent.
        // Its children are then pushed above and joined first: for <a>x<b>y</b>z</a> the text
        // becomes xyz.
        ComRef<IXMLDOMNode> node = std::move(pending.back());
        Check(node->get_nextSibling(pending.back().Out()), "IXMLDOMNode::get_nextSibling");
        const DOMNodeType type = TypeOf(node.Get());
        // Comments and processing instructions are skipped; only text and CDATA contribute, at any
        // depth.
        if (type == NODE_TEXT || type == NODE_CDATA_SECTION) {
            out += ValueOf(node.Get());
        } else if (type == NODE_ELEMENT) {
            pending.emplace_back();
            Check(node->get_firstChild(pending.back().Out()), "IXMLDOMNode::get_firstChild");
        }
    }
}

// The XPath text is passed as a BSTR. A failed call or a null list is reported as a bad query, not
// as a platform error.
CXmlNodeList Select(IXMLDOMNode* pContext, std::string_view xpath) {
    Bstr query(xpath);
    ComRef<IXMLDOMNodeList> list;
    if (FAILED(pContext->selectNodes(query.Get(), list.Out())) || !list)
        throw CParamError(ParamErrc::kBadQuery, "XPath: " + std::string(xpath));
    long length = 0;
    Check(list->get_length(&length), "IXMLDOMNodeList::get_length");
    CXmlNodeList nodes;
    // Each item comes back with a reference that FromHandle adopts; null items are skipped, so the
    // list never holds empty nodes.
    nodes.reserve(static_cast<std::size_t>(length));
    for (long i = 0; i < length; ++i) {
        IXMLDOMNode* pItem = nullptr;
        Check(list->get_item(i, &pItem), "IXMLDOMNodeList::get_item");
        if (pItem)
            nodes.push_back(CXmlNode::FromHandle(pItem));
    }
    return nodes;
}

// Sibling index of the node and of each ancestor, from the node up; plus the owner document.
std::vector<std::uintptr_t> TreePosition(IXMLDOMNode* pNode) {
    std::vector<std::uintptr_t> position;
    // The caller's reference is only borrowed, so it is AddRef'd before the ComRef adopts it and
    // releases it on leaving.
    pNode->AddRef();
    ComRef<IXMLDOMNode> node(pNode);
    for (;;) {
        // Counting previous siblings gives the index: a node with two siblings before it yields 2.
        std::uintptr_t index = 0;
        ComRef<IXMLDOMNode> sibling;
        Check(node->get_previousSibling(sibling.Out()), "get_previousSibling");
        while (sibling) {
            ++index;
            ComRef<IXMLDOMNode> before;
            Check(sibling->get_previousSibling(before.Out()), "get_previousSibling");
            sibling.Reset(before.Detach());
        }
        position.push_back(index);
        ComRef<IXMLDOMNode> parent;
        Check(node->get_parentNode(parent.Out()), "get_parentNode");
        // The document node has no parent, so the loop stops with node holding it, and the chain
        // ends with the document's own index 0.
        if (!parent)
            break;
        node.Reset(parent.Detach());
    }
    // Nodes of different documents differ: the top of the chain is the document itself.
    ComRef<IUnknown> top;
    // The document's IUnknown pointer value, appended last, tells documents apart. Two nodes
    // compare equal only when every index and this pointer match.
    Check(node->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(top.Out())),
          "QueryInterface");
    position.push_back(reinterpret_cast<std::uintptr_t>(top.Get()));
    return position;
}

} // namespace

// Only stores the pointer; it is consulted each time a document is created.
void SetMsxmlSettingFilter(MsxmlSettingFilter filter) {
    g_settingFilter = filter;
}

// ---- CXmlNode: the handle holds one reference to an IXMLDOMNode. ----

CXmlNode::CXmlNode(const CXmlNode& other) noexcept : m_pHandle(other.m_pHandle) {
    // Each copy takes its own reference, so copies can outlive the original.
    if (m_pHandle)
        ToDom(*this)->AddRef();
}
CXmlNode::CXmlNode(CXmlNode&& other) noexcept : m_pHandle(other.m_pHandle) {
    // The source gives up its reference and becomes an empty node.
    other.m_pHandle = nullptr;
}
CXmlNode& CXmlNode::operator=(const CXmlNode& other) noexcept {
    if (this != &other) {
        // The copy takes a reference to other's node. After the swap, the copy's destructor
        // releases the node this one held.
        CXmlNode copy(other);
        std::swap(m_pHandle, copy.m_pHandle);
    }
    return *this;
}
CXmlNode& CXmlNode::operator=(CXmlNode&& other) noexcept {
    // After the swap, other holds the previous node and releases it when destroyed.
    std::swap(m_pHandle, other.m_pHandle);
    return *this;
}
CXmlNode::~CXmlNode() {
    if (m_pHandle)
        ToDom(*this)->Release();
}

// Adopts the reference in pHandle without AddRef; callers pass a pointer whose reference they give
// up.
CXmlNode CXmlNode::FromHandle(void* pHandle) noexcept {
    CXmlNode node;
    node.m_pHandle = pHandle;
    return node;
}

// MSXML under Wine hands out a new COM object for every access to a node, so COM identity
// cannot tell whether two handles are the same node: their positions in the tree can.
bool CXmlNode::operator==(const CXmlNode& other) const {
    // Two empty nodes are equal, and an empty node never equals a non-empty one; only non-empty
    // nodes compare their tree positions.
    if (!m_pHandle || !other.m_pHandle)
        return m_pHandle == other.m_pHandle;
    return TreePosition(ToDom(*this)) == TreePosition(ToDom(other));
}

bool CXmlNode::IsElement() const {
    return TypeOf(ToDom(*this)) == NODE_ELEMENT;
}

std::string CXmlNode::Name() const {
    // Only elements have a name here; text, comment and attribute nodes give an empty string.
    if (!IsElement())
        return {};
    BSTR name = nullptr;
    Check(ToDom(*this)->get_nodeName(&name), "IXMLDOMNode::get_nodeName");
    return Utf16ToUtf8(TakeBstr(name));
}

std::string CXmlNode::Text() const {
    // A non-element gives its own node value, such as a text node's characters.
    if (!IsElement())
        return ValueOf(ToDom(*this));
    std::string text;
    AppendText(ToDom(*this), text);
    return text;
}

void CXmlNode::SetText(std::string_view utf8) {
    IXMLDOMNode* pNode = ToDom(*this);
    // Only elements take text; any other node type throws before anything is removed.
    if (TypeOf(pNode) != NODE_ELEMENT)
        throw CParamError(ParamErrc::kPlatform, "SetText on a node that is not an element");
    // Every child is removed, comments and elements included, by taking the first child until none
    // is left.
    for (;;) {
        ComRef<IXMLDOMNode> child;
        Check(pNode->get_firstChild(child.Out()), "IXMLDOMNode::get_firstChild");
        if (!child)
            break;
        ComRef<IXMLDOMNode> removed;
        Check(pNode->removeChild(child.Get(), removed.Out()), "IXMLDOMNode::removeChild");
    }
    // Empty text leaves the element with no children at all.
    if (utf8.empty())
        return;
    // The new text node is created by the document that owns the element.
    ComRef<IXMLDOMDocument> owner;
    Check(pNode->get_ownerDocument(owner.Out()), "IXMLDOMNode::get_ownerDocument");
    ComRef<IXMLDOMText> textNode;
    Bstr text(utf8);
    Check(owner->createTextNode(text.Get(), textNode.Out()), "IXMLDOMDocument::createTextNode");
    ComRef<IXMLDOMNode> appended;
    Check(pNode->appendChild(textNode.Get(), appended.Out()), "IXMLDOMNode::appendChild");
}

std::optional<std::string> CXmlNode::Attribute(std::string_view name) const {
    ComRef<IXMLDOMElement> element;
    // A node that is not an element does not provide IXMLDOMElement and so has no attributes.
    if (FAILED(ToDom(*this)->QueryInterface(kIidXmlDomElement,
                                            reinterpret_cast<void**>(element.Out()))))
        return std::nullopt;
    Bstr attributeName(name);
    VARIANT value;
    VariantInit(&value);
    Check(element->getAttribute(attributeName.Get(), &value), "IXMLDOMElement::getAttribute");
    if (value.vt != VT_BSTR) {
        VariantClear(&value);
        return std::nullopt; // VT_NULL: no such attribute
    }
    return Utf16ToUtf8(TakeBstr(value.bstrVal));
}

bool CXmlNode::HasChildren() const {
    bool found = false;
    // Every child is visited. found turns true at the first element, text or CDATA child, so an
    // element holding only a comment reports no children.
    ForEachChild(ToDom(*this),
                 [&](IXMLDOMNode*, DOMNodeType type) { found = found || IsContent(type); });
    return found;
}

CXmlNodeList CXmlNode::Children() const {
    CXmlNodeList children;
    ForEachChild(ToDom(*this), [&](IXMLDOMNode* pChild, DOMNodeType type) {
        if (IsContent(type)) {
            // ForEachChild releases its reference when it moves on, so each kept child gets its
            // own reference for the list.
            pChild->AddRef();
            children.push_back(CXmlNode::FromHandle(pChild));
        }
    });
    return children;
}

CXmlNode CXmlNode::Parent() const {
    ComRef<IXMLDOMNode> parent;
    Check(ToDom(*this)->get_parentNode(parent.Out()), "IXMLDOMNode::get_parentNode");
    // The root element's parent is the document node, which is not an element, so the root gives
    // an empty node.
    if (!parent || TypeOf(parent.Get()) != NODE_ELEMENT)
        return CXmlNode();
    return CXmlNode::FromHandle(parent.Detach());
}

CXmlNodeList CXmlNode::SelectNodes(std::string_view xpath) const {
    return Select(ToDom(*this), xpath);
}

// ---- CXmlDocument ----

struct CXmlDocument::Impl {
    // Null until TryCreate succeeds; every document operation goes through it.
    ComRef<IXMLDOMDocument2> doc;
    // Empty until an engine is created; EngineName() returns it.
    const char* pszEngine = "";
    // True only after the most recent Parse succeeded; SelectNodes returns nothing while it is
    // false.
    bool bLoaded = false;

    // A version that cannot be created is not used. One that refuses a safety setting is:
    // an older service pack may not know ProhibitDTD, and DTDs are refused before any engine
    // sees the text anyway; dropping the engine would leave a machine with only that MSXML
    // unable to load any document.
    bool TryCreate(const CLSID& clsid, const char* pszName) {
        // Releases any earlier engine so that Out() writes into an empty slot; a failed attempt
        // leaves doc null.
        doc.Reset(nullptr);
        if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, kIidXmlDomDocument2,
                                    reinterpret_cast<void**>(doc.Out()))))
            return false;
        pszEngine = pszName;
        // The settings are applied and refusals reported, but creation succeeds whatever their
        // outcome.
        MakeSafe();
        return true;
    }

    HRESULT SetProperty(const wchar_t* pszName, VARIANT value) {
        // setProperty takes its name as a BSTR, so one is made from the literal and freed after
        // the call.
        BSTR name = SysAllocString(pszName);
        if (!name)
            return E_OUTOFMEMORY;
        HRESULT hr = doc->setProperty(name, value);
        SysFreeString(name);
        return hr;
    }

    // Synchronous, non-validating, nothing external resolved, no DTD processed, XPath
    // queries: each as far as the engine allows, every refusal said once.
    void MakeSafe() {
        VARIANT on;
        VariantInit(&on);
        on.vt = VT_BOOL;
        on.boolVal = VARIANT_TRUE;
        VARIANT xpath;
        VariantInit(&xpath);
        xpath.vt = VT_BSTR;
        xpath.bstrVal = SysAllocString(L"XPath");
        // The array initialiser makes every call, in order, before any outcome is inspected, so a
        // refused setting does not stop the ones after it.
        const struct {
            const char* pszName;
            HRESULT hr;
        } settings[] = {
            {"async", doc->put_async(VARIANT_FALSE)},
            {"validateOnParse", doc->put_validateOnParse(VARIANT_FALSE)},
            {"resolveExternals", doc->put_resolveExternals(VARIANT_FALSE)},
            {"ProhibitDTD", SetProperty(L"ProhibitDTD", on)},
            {"SelectionLanguage",
             xpath.bstrVal ? SetProperty(L"SelectionLanguage", xpath) : E_OUTOFMEMORY},
        };
        // Frees the XPath BSTR once the SetProperty call that may use it is done.
        VariantClear(&xpath);
        for (const auto& setting : settings) {
            // Each outcome passes through the test filter, and each failure is reported under a
            // key naming both the engine and the setting.
            if (SUCCEEDED(SeenSettingOutcome(setting.pszName, setting.hr)))
                continue;
            diag::Report(std::string("MSXML setting ") + pszEngine + " " + setting.pszName,
                         std::string(pszEngine) + " refused the setting " + setting.pszName +
                             "; it is used without it (document type declarations are "
                             "refused before it sees a text)");
        }
    }

    void Parse(const std::u16string& text) {
        // Cleared first, so a failed load leaves IsLoaded() false even after an earlier successful
        // load.
        bLoaded = false;
        if (text.empty())
            throw CParamError(ParamErrc::kNotWellFormed, "empty document text");
        // A DOCTYPE is refused here, before loadXML, so the refusal does not depend on the engine
        // accepting ProhibitDTD.
        if (DeclaresDocumentType(std::u16string_view(text)))
            throw CParamError(ParamErrc::kDtdRefused,
                              "document type declarations are not accepted");
        Bstr source{std::u16string_view(text)};
        VARIANT_BOOL ok = VARIANT_FALSE;
        HRESULT hr = doc->loadXML(source.Get(), &ok);
        // loadXML can report a parse error through ok while returning a success HRESULT, so both
        // are checked.
        if (FAILED(hr) || ok != VARIANT_TRUE)
            throw CParamError(ParamErrc::kNotWellFormed, "XML not well-formed");
        bLoaded = true;
    }
};

CXmlDocument::CXmlDocument(XmlEngine engine) : m_pImpl(std::make_unique<Impl>()) {
    bool created = false;
    // kDefault tries MSXML 4.0 first and falls back to 6.0; each other MSXML value tries only its
    // own version.
    switch (engine) {
    case XmlEngine::kDefault:
        created = m_pImpl->TryCreate(kClsidDomDocument40, "MSXML 4.0") ||
                  m_pImpl->TryCreate(kClsidDomDocument60, "MSXML 6.0");
        break;
    case XmlEngine::kMsxml4:
        created = m_pImpl->TryCreate(kClsidDomDocument40, "MSXML 4.0");
        break;
    case XmlEngine::kMsxml6:
        created = m_pImpl->TryCreate(kClsidDomDocument60, "MSXML 6.0");
        break;
    // This implementation does not serve this engine, so asking for it ends in kEngineUnavailable.
    case XmlEngine::kPugixml:
        break;
    }
    if (!created)
        throw CParamError(ParamErrc::kEngineUnavailable, "no MSXML DOMDocument could be created");
}
// Defined here, where Impl is complete, as the unique_ptr member requires.
CXmlDocument::~CXmlDocument() = default;
CXmlDocument::CXmlDocument(CXmlDocument&&) noexcept = default;
CXmlDocument& CXmlDocument::operator=(CXmlDocument&&) noexcept = default;

void CXmlDocument::LoadUtf16(const std::u16string& text) {
    m_pImpl->Parse(text);
}

void CXmlDocument::LoadUtf8(std::string_view text) {
    m_pImpl->Parse(Utf8ToUtf16(text));
}

bool CXmlDocument::IsLoaded() const {
    return m_pImpl->bLoaded;
}

CXmlNode CXmlDocument::DocumentElement() const {
    ComRef<IXMLDOMElement> root;
    // Before any load the document element is null, and an empty node is returned.
    Check(m_pImpl->doc->get_documentElement(root.Out()), "get_documentElement");
    if (!root)
        return CXmlNode();
    // IXMLDOMElement derives from IXMLDOMNode: the reference is handed over as it is.
    return CXmlNode::FromHandle(static_cast<IXMLDOMNode*>(root.Detach()));
}

CXmlNodeList CXmlDocument::SelectNodes(std::string_view xpath) const {
    // Before a successful load, no query reaches the engine.
    if (!m_pImpl->bLoaded)
        return {};
    return Select(m_pImpl->doc.Get(), xpath);
}

std::u16string CXmlDocument::SerializeUtf16() const {
    BSTR xml = nullptr;
    // Serializes the current tree, including any changes made through SetText.
    Check(m_pImpl->doc->get_xml(&xml), "IXMLDOMDocument::get_xml");
    return TakeBstr(xml);
}

std::string CXmlDocument::SerializeUtf8() const {
    return Utf16ToUtf8(SerializeUtf16());
}

const char* CXmlDocument::EngineName() const {
    return m_pImpl->pszEngine;
}

std::vector<XmlEngine> CXmlDocument::InstalledEngines() {
    std::vector<XmlEngine> engines;
    // A version is listed when a document of it can be created. Constructing the probe also
    // applies the safety settings and may report refusals.
    for (XmlEngine engine : {XmlEngine::kMsxml4, XmlEngine::kMsxml6}) {
        try {
            CXmlDocument probe(engine);
            engines.push_back(engine);
        } catch (const CParamError&) {
        }
    }
    return engines;
}
