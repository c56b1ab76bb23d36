/*
 * Keeps both sides of ownership in step: the owner's list of raw pointers and each component's
 * pointer back to its owner.
 */
#include "classes.h"

#include <algorithm>

#include "formstream.h"

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    // Last created first, so that a later component never outlives one it may refer to.
    while (!components_.empty()) {
        TComponent* c = components_.back();
        components_.pop_back();
        // With the back pointer cleared, the component's destructor does not call RemoveComponent
        // on this list again.
        c->owner_ = nullptr;
        delete c;
    }
}

void TComponent::InsertComponent(TComponent* c) {
    // A component has one owner at a time, so inserting it elsewhere moves it.
    if (c->owner_) c->owner_->RemoveComponent(c);
    components_.push_back(c);
    c->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end()) {
        components_.erase(it);
        c->owner_ = nullptr;
    }
}

bool TComponent::ReadProperty(TReader&, const AnsiString& name, const TStreamValue& value) {
    if (name == "Name") {
        SetName(value.AsIdent());
        return true;
    }
    return false;
}
