// Password preparation for revision 6: the SASLprep profile of stringprep (map, normalise to
// form KC, refuse prohibited characters, check bidirectional text), over Unicode 3.2 as
// stringprep defines it. The tables are generated (gen_saslprep_tables.py).
#pragma once
#include <optional>
#include <string_view>

#include "crypt/secret.h"

namespace pdf {

// The prepared password, or nothing when it holds a prohibited character or breaks the
// bidirectional rule. Unassigned code points are allowed: a password typed to open a file is
// a query, not a stored string. Every step works in wiping buffers.
std::optional<SecretText32> saslprep(std::u32string_view password);

// Normalisation form KC (compatibility decomposition, canonical order, canonical composition).
SecretText32 normalizeKc(std::u32string_view text);

}  // namespace pdf
