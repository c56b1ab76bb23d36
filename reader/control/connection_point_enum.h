// IEnumConnectionPoints over the connection points a container has (the control has one, for
// its events). Each enumerator holds its points, which keep their container alive.
#pragma once
#include <ocidl.h>

#include <vector>

#include "util/com_ptr.h"

namespace reader {

class ConnectionPointEnum final : public IEnumConnectionPoints {
public:
    // Returns a new enumerator with one reference, positioned at `position`.
    static ConnectionPointEnum* create(std::vector<ComPtr<IConnectionPoint>> points, std::size_t position = 0);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** out, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override;
    HRESULT STDMETHODCALLTYPE Reset() override;
    HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** out) override;

private:
    ConnectionPointEnum(std::vector<ComPtr<IConnectionPoint>> points, std::size_t position);
    ~ConnectionPointEnum();

    LONG refs_ = 1;
    std::vector<ComPtr<IConnectionPoint>> points_;
    std::size_t position_;
};

}  // namespace reader
