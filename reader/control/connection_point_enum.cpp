/*
 * Walks a fixed list of connection points for a COM host, with one cursor that Next, Skip and
 * Reset move and Clone copies. The cursor stays between zero and the size of the list. The object
 * starts with one reference, owned by whoever called create, and deletes itself on the last
 * Release.
 */
#include "control/connection_point_enum.h"

#include <algorithm>
#include <utility>

#include "server/module.h"

namespace reader {

ConnectionPointEnum* ConnectionPointEnum::create(std::vector<ComPtr<IConnectionPoint>> points, std::size_t position) {
    return new ConnectionPointEnum(std::move(points), position);
}

// An enumerator handed to a host keeps the server loaded, as any other object of ours does.
ConnectionPointEnum::ConnectionPointEnum(std::vector<ComPtr<IConnectionPoint>> points, std::size_t position)
    : points_(std::move(points)), position_(std::min(position, points_.size())) {
    objectCreated();
}

ConnectionPointEnum::~ConnectionPointEnum() { objectDestroyed(); }

HRESULT ConnectionPointEnum::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumConnectionPoints)) {
        *out = static_cast<IEnumConnectionPoints*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG ConnectionPointEnum::AddRef() { return InterlockedIncrement(&refs_); }

ULONG ConnectionPointEnum::Release() {
    const ULONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return n;
}

HRESULT ConnectionPointEnum::Next(ULONG count, IConnectionPoint** out, ULONG* fetched) {
    if (fetched) *fetched = 0;
    if (!out) return E_POINTER;
    // Without a place to say how many were fetched, only one at a time may be asked for.
    if (!fetched && count != 1) return E_INVALIDARG;
    ULONG done = 0;
    while (done < count && position_ < points_.size()) {
        out[done] = points_[position_++].get();
        // The caller owns a reference to each pointer it receives; without this its Release would
        // take one of ours.
        out[done]->AddRef();
        ++done;
    }
    if (fetched) *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

HRESULT ConnectionPointEnum::Skip(ULONG count) {
    // Cannot wrap, since position_ is never past the end. With one point left, Skip(3) moves to
    // the end and returns S_FALSE.
    const std::size_t left = points_.size() - position_;
    position_ += std::min<std::size_t>(count, left);
    return count <= left ? S_OK : S_FALSE;
}

HRESULT ConnectionPointEnum::Reset() {
    position_ = 0;
    return S_OK;
}

HRESULT ConnectionPointEnum::Clone(IEnumConnectionPoints** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Copying the list or allocating can throw, and an exception must not cross a COM boundary.
    try {
        *out = create(points_, position_);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

}  // namespace reader
