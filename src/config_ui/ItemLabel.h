#pragma once
// The display text of a document element in the configuration tree and the choice list.

#include "params/XmlDocument.h"

#include <string>

// Group text of the kind, then the member's name (a camera's with a leading space), then,
// when withButton is set and the element is not a group, " - кнопка N" or " - нет". UTF-8.
std::string BuildItemLabel(const CXmlNode& element, int kind, bool withButton);
