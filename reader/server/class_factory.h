// Makes reader controls for CoCreateInstance.
#pragma once
#include <unknwn.h>

namespace reader {

// Reference counted and deleted by its own Release, so it has to be created with new.
class ClassFactory final : public IClassFactory {
public:
    ClassFactory();
    virtual ~ClassFactory();
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    // The creator's reference, given up in DllGetClassObject after its query. Changed only through
    // the Interlocked functions.
    LONG refs_ = 1;
};

}  // namespace reader
