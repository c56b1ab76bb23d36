// The reader control's identifiers and its default interface, declared slot by slot.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include "cominterface.h"

namespace Acropdflib_tlb {

// {CA8A9780-280D-11CF-A24D-444553540000}: the reader control's class.
constexpr GUID CLSID_AcroPDF = {0xCA8A9780, 0x280D, 0x11CF,
                                {0xA2, 0x4D, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {3B813CE7-7C10-4F84-AD06-9DF76D97A9AA}: its default interface, IAcroAXDocShim.
constexpr GUID IID_IAcroAXDocShim = {0x3B813CE7, 0x7C10, 0x4F84,
                                     {0xAD, 0x06, 0x9D, 0xF7, 0x6D, 0x97, 0xA9, 0xAA}};
// {E790E1D1-9DE8-4853-8AC6-933D4FD9C927}: its event interface.
constexpr GUID DIID__IAcroAXDocShimEvents = {0xE790E1D1, 0x9DE8, 0x4853,
                                             {0x8A, 0xC6, 0x93, 0x3D, 0x4F, 0xD9, 0xC9, 0x27}};

// Event dispatch ids.
constexpr DISPID kDispidOnError = 1;
constexpr DISPID kDispidOnMessage = 2;
// Dispatch id of the wide-string property src.
constexpr DISPID kDispidSrc = 1;

// Source text the status checks of LoadFile, GetVersions and get_messageHandler report.
constexpr const char* kTlbSource = __FILE__;
constexpr int kLoadFileCheckLine = 222;
constexpr int kGetVersionsCheckLine = 229;
constexpr int kGetMessageHandlerCheckLine = 236;

// Dual interface: slots 0-6 are IUnknown and IDispatch, 7 and 8 the src property, and the
// operations follow from slot 9 in this exact order.
struct IAcroAXDocShim : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_src(BSTR* pVal) = 0;                      // 7
    virtual HRESULT STDMETHODCALLTYPE put_src(BSTR pVal) = 0;                       // 8
    virtual HRESULT STDMETHODCALLTYPE LoadFile(BSTR fileName, VARIANT_BOOL* ret) = 0;  // 9
    virtual HRESULT STDMETHODCALLTYPE setShowToolbar(VARIANT_BOOL On) = 0;          // 10
    virtual HRESULT STDMETHODCALLTYPE gotoFirstPage() = 0;                          // 11
    virtual HRESULT STDMETHODCALLTYPE gotoLastPage() = 0;                           // 12
    virtual HRESULT STDMETHODCALLTYPE gotoNextPage() = 0;                           // 13
    virtual HRESULT STDMETHODCALLTYPE gotoPreviousPage() = 0;                       // 14
    virtual HRESULT STDMETHODCALLTYPE setCurrentPage(long n) = 0;                   // 15
    virtual HRESULT STDMETHODCALLTYPE goForwardStack() = 0;                         // 16
    virtual HRESULT STDMETHODCALLTYPE goBackwardStack() = 0;                        // 17
    virtual HRESULT STDMETHODCALLTYPE setPageMode(BSTR pageMode) = 0;               // 18
    virtual HRESULT STDMETHODCALLTYPE setLayoutMode(BSTR layoutMode) = 0;           // 19
    virtual HRESULT STDMETHODCALLTYPE setNamedDest(BSTR namedDest) = 0;             // 20
    virtual HRESULT STDMETHODCALLTYPE Print() = 0;                                  // 21
    virtual HRESULT STDMETHODCALLTYPE printWithDialog() = 0;                        // 22
    virtual HRESULT STDMETHODCALLTYPE setZoom(float percent) = 0;                   // 23
    virtual HRESULT STDMETHODCALLTYPE setZoomScroll(float percent, float left,
                                                    float top) = 0;                 // 24
    virtual HRESULT STDMETHODCALLTYPE setView(BSTR viewMode) = 0;                   // 25
    virtual HRESULT STDMETHODCALLTYPE setViewScroll(BSTR viewMode, float offset) = 0;  // 26
    virtual HRESULT STDMETHODCALLTYPE setViewRect(float left, float top, float width,
                                                  float height) = 0;                // 27
    virtual HRESULT STDMETHODCALLTYPE printPages(long from, long to) = 0;           // 28
    virtual HRESULT STDMETHODCALLTYPE printPagesFit(long from, long to,
                                                    VARIANT_BOOL shrinkToFit) = 0;  // 29
    virtual HRESULT STDMETHODCALLTYPE printAll() = 0;                               // 30
    virtual HRESULT STDMETHODCALLTYPE printAllFit(VARIANT_BOOL shrinkToFit) = 0;    // 31
    virtual HRESULT STDMETHODCALLTYPE setShowScrollbars(VARIANT_BOOL On) = 0;       // 32
    virtual HRESULT STDMETHODCALLTYPE GetVersions(VARIANT* ret) = 0;                // 33
    virtual HRESULT STDMETHODCALLTYPE setCurrentHightlight(long a, long b, long c,
                                                           long d) = 0;             // 34
    virtual HRESULT STDMETHODCALLTYPE setCurrentHighlight(long a, long b, long c,
                                                          long d) = 0;              // 35
    virtual HRESULT STDMETHODCALLTYPE postMessage(VARIANT strArray) = 0;            // 36
    virtual HRESULT STDMETHODCALLTYPE get_messageHandler(VARIANT* pVarOut) = 0;     // 37
    virtual HRESULT STDMETHODCALLTYPE set_messageHandler(VARIANT pVarIn) = 0;       // 38
    virtual HRESULT STDMETHODCALLTYPE execCommand(VARIANT strArray) = 0;            // 39
};

typedef TComInterface<IAcroAXDocShim> TCOMIAcroAXDocShim;

}  // namespace Acropdflib_tlb
