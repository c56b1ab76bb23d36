// The control's dual interface. Slots 0-6 are IUnknown and IDispatch; 7 and 8 are the property
// src; 9-39 are the operations in the order the hosts compile against. Reordering breaks them.
#pragma once
#include <oaidl.h>

namespace reader {

// Callers compiled against this interface reach a method by its position in the table, not by its
// name. IUnknown takes three slots and IDispatch four, so get_src is at index 7, which is byte
// offset 28 in a 32-bit process and 56 in a 64-bit one. A new method can only go at the end, and a
// changed parameter list breaks callers just as a moved slot does.
struct IDocShim : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_src(BSTR* value) = 0;                        // 7
    virtual HRESULT STDMETHODCALLTYPE put_src(BSTR value) = 0;                         // 8
    // The HRESULT tells whether the call worked, and ok whether a document was loaded; the two can
    // differ.
    virtual HRESULT STDMETHODCALLTYPE LoadFile(BSTR fileName, VARIANT_BOOL* ok) = 0;   // 9
    // VARIANT_BOOL is 16 bits wide with true as -1, so it must not be replaced by bool or BOOL.
    virtual HRESULT STDMETHODCALLTYPE setShowToolbar(VARIANT_BOOL on) = 0;             // 10
    virtual HRESULT STDMETHODCALLTYPE gotoFirstPage() = 0;                             // 11
    virtual HRESULT STDMETHODCALLTYPE gotoLastPage() = 0;                              // 12
    virtual HRESULT STDMETHODCALLTYPE gotoNextPage() = 0;                              // 13
    virtual HRESULT STDMETHODCALLTYPE gotoPreviousPage() = 0;                          // 14
    virtual HRESULT STDMETHODCALLTYPE setCurrentPage(long page) = 0;                   // 15
    virtual HRESULT STDMETHODCALLTYPE goForwardStack() = 0;                            // 16
    virtual HRESULT STDMETHODCALLTYPE goBackwardStack() = 0;                           // 17
    virtual HRESULT STDMETHODCALLTYPE setPageMode(BSTR mode) = 0;                      // 18
    virtual HRESULT STDMETHODCALLTYPE setLayoutMode(BSTR mode) = 0;                    // 19
    virtual HRESULT STDMETHODCALLTYPE setNamedDest(BSTR name) = 0;                     // 20
    // Print and printWithDialog keep separate slots although both lead to the same dialog.
    virtual HRESULT STDMETHODCALLTYPE Print() = 0;                                     // 21
    virtual HRESULT STDMETHODCALLTYPE printWithDialog() = 0;                           // 22
    virtual HRESULT STDMETHODCALLTYPE setZoom(float percent) = 0;                      // 23
    virtual HRESULT STDMETHODCALLTYPE setZoomScroll(float percent, float left, float top) = 0;  // 24
    virtual HRESULT STDMETHODCALLTYPE setView(BSTR view) = 0;                          // 25
    virtual HRESULT STDMETHODCALLTYPE setViewScroll(BSTR view, float offset) = 0;      // 26
    virtual HRESULT STDMETHODCALLTYPE setViewRect(float left, float top, float width, float height) = 0;  // 27
    virtual HRESULT STDMETHODCALLTYPE printPages(long from, long to) = 0;              // 28
    virtual HRESULT STDMETHODCALLTYPE printPagesFit(long from, long to, VARIANT_BOOL shrink) = 0;  // 29
    virtual HRESULT STDMETHODCALLTYPE printAll() = 0;                                  // 30
    virtual HRESULT STDMETHODCALLTYPE printAllFit(VARIANT_BOOL shrink) = 0;            // 31
    virtual HRESULT STDMETHODCALLTYPE setShowScrollbars(VARIANT_BOOL on) = 0;          // 32
    virtual HRESULT STDMETHODCALLTYPE GetVersions(VARIANT* result) = 0;                // 33
    // Both spellings are part of the table. Removing this one would shift the slots from 35 to 39
    // down by one.
    virtual HRESULT STDMETHODCALLTYPE setCurrentHightlight(long a, long b, long c, long d) = 0;  // 34
    virtual HRESULT STDMETHODCALLTYPE setCurrentHighlight(long a, long b, long c, long d) = 0;   // 35
    // The VARIANT is passed by value, so its whole structure travels with the call, while the
    // caller keeps ownership of what it refers to.
    virtual HRESULT STDMETHODCALLTYPE postMessage(VARIANT message) = 0;                // 36
    virtual HRESULT STDMETHODCALLTYPE get_messageHandler(VARIANT* handler) = 0;        // 37
    virtual HRESULT STDMETHODCALLTYPE put_messageHandler(VARIANT handler) = 0;         // 38
    virtual HRESULT STDMETHODCALLTYPE execCommand(VARIANT command) = 0;                // 39
};

}  // namespace reader
