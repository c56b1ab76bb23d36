/*
 * Keeps one process-wide list of component classes in registration order, duplicates included.
 */
#include "olepalette.h"

namespace {

std::vector<TRegisteredComponent>& Registry() {
    // Built on first use, so a static initialiser in another file can register safely whatever the
    // initialisation order.
    static std::vector<TRegisteredComponent> list;
    return list;
}

}  // namespace

void RegisterComponents(const std::string& page, const std::vector<TComponentClassEntry>& classes) {
    for (const TComponentClassEntry& c : classes) Registry().push_back(TRegisteredComponent{page, c});
}

const std::vector<TRegisteredComponent>& RegisteredComponents() { return Registry(); }
