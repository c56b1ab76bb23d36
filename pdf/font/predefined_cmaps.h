// The predefined CMaps a document may name (Identity-H/V and the CJK ones compiled in), and the
// CID -> Unicode tables of the four CJK collections. Each is parsed on first use and shared.
#pragma once
#include <memory>
#include <string>

#include "font/cmap.h"

namespace pdf {

// Null when the name is unknown. Thread-safe.
std::shared_ptr<const CMap> predefinedCMap(const std::string& name);

// CID -> Unicode of the collection with ordering CNS1, GB1, Japan1 or Korea1; null otherwise.
std::shared_ptr<const CMap> collectionToUnicode(const std::string& ordering);

// True for the CMaps whose codes already are Unicode (Uni*-UCS2-*, Uni*-UTF16-*).
bool isUnicodeCMapName(const std::string& name);

}  // namespace pdf
