// The parts of the XML facade that are the same for every engine.

#include "params/XmlDocument.h"

namespace {

CXmlNode FirstOf(const CXmlNodeList& nodes) {
    return nodes.empty() ? CXmlNode() : nodes.front();
}

} // namespace

CXmlNode CXmlNode::SelectSingleNode(std::string_view xpath) const {
    return FirstOf(SelectNodes(xpath));
}

CXmlNode CXmlDocument::SelectSingleNode(std::string_view xpath) const {
    return FirstOf(SelectNodes(xpath));
}
