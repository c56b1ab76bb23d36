// Receives the control's events and counts them by dispatch id; also serves as a message
// handler object whose onMessage records what it was given.
#pragma once
#include <oaidl.h>

#include <map>
#include <string>

namespace readertest {

class EventSink final : public IDispatch {
public:
    virtual ~EventSink() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override { ULONG n = --refs_; if (!n) delete this; return n; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { *n = 0; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override;

    int count(DISPID id) const { auto it = calls_.find(id); return it == calls_.end() ? 0 : it->second; }
    std::wstring lastMessage;  // text of the last onMessage argument

    static constexpr DISPID kOnMessageMethod = 100;

private:
    ULONG refs_ = 1;
    std::map<DISPID, int> calls_;
};

}  // namespace readertest
