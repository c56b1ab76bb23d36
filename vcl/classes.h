// Components: ownership (an owner frees what it owns), names, and the hooks through which
// the form-stream loader applies stored properties to an object.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "sysutils.h"

class TReader;
struct TStreamValue;

class TObject {
public:
    virtual ~TObject() = default;
};

// An event that receives only its sender (code and object bound together).
using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;  // frees every owned component, last created first
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    const AnsiString& Name() const { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }

    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const { return components_[static_cast<std::size_t>(i)]; }
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    // Applies one stored property. Returns false when the class has no property of that
    // name (the loader then reports it); derived classes handle their own names and pass
    // the rest to their base.
    virtual bool ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value);
    // Runs once the whole stored layout has been read and every reference is in place.
    virtual void Loaded() {}

protected:
    // Frees every owned component, last created first.
    void DestroyComponents();

private:
    TComponent* owner_ = nullptr;
    AnsiString name_;
    std::vector<TComponent*> components_;
};
