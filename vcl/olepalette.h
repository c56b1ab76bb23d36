// Registration of component classes for a design environment: each class on a named palette
// page, with the way to make one. The running program never registers anything; the list is
// there for a designer (and for tests) to read.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "classes.h"

struct TComponentClassEntry {
    std::string className;
    std::function<TComponent*(TComponent* owner)> create;
};

struct TRegisteredComponent {
    std::string page;
    TComponentClassEntry entry;
};

void RegisterComponents(const std::string& page, const std::vector<TComponentClassEntry>& classes);
const std::vector<TRegisteredComponent>& RegisteredComponents();
