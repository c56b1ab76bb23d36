// The reader control's binary interface, as the control implements it and the program's adapter
// calls it: class id, interface ids, the dual interface slot by slot, and the dispatch ids.
// Reordering, renaming a slot's signature or changing an id breaks every compiled host.
#pragma once
#include <windows.h>
#include <oaidl.h>

// {CA8A9780-280D-11CF-A24D-444553540000}: the control's class.
constexpr GUID CLSID_AcroPDF = {0xCA8A9780, 0x280D, 0x11CF,
                                {0xA2, 0x4D, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// {3B813CE7-7C10-4F84-AD06-9DF76D97A9AA}: its default interface, IAcroAXDocShim.
constexpr GUID IID_IAcroAXDocShim = {0x3B813CE7, 0x7C10, 0x4F84,
                                     {0xAD, 0x06, 0x9D, 0xF7, 0x6D, 0x97, 0xA9, 0xAA}};
// {E790E1D1-9DE8-4853-8AC6-933D4FD9C927}: its event interface (dispatch only).
constexpr GUID DIID__IAcroAXDocShimEvents = {0xE790E1D1, 0x9DE8, 0x4853,
                                             {0x8A, 0xC6, 0x93, 0x3D, 0x4F, 0xD9, 0xC9, 0x27}};

// Event dispatch ids; the events carry no arguments.
constexpr DISPID kDispidOnError = 1;
constexpr DISPID kDispidOnMessage = 2;

// Member dispatch ids: the property src is 1, and every operation's id is its vtable slot, so
// that late and early binding name the same operation by the same number. messageHandler is a
// property whose get and put are slots 37 and 38; 37 is its dispatch id.
enum AcroPDFDispid : DISPID {
    kDispidSrc = 1,
    kDispidLoadFile = 9,
    kDispidSetShowToolbar = 10,
    kDispidGotoFirstPage = 11,
    kDispidGotoLastPage = 12,
    kDispidGotoNextPage = 13,
    kDispidGotoPreviousPage = 14,
    kDispidSetCurrentPage = 15,
    kDispidGoForwardStack = 16,
    kDispidGoBackwardStack = 17,
    kDispidSetPageMode = 18,
    kDispidSetLayoutMode = 19,
    kDispidSetNamedDest = 20,
    kDispidPrint = 21,
    kDispidPrintWithDialog = 22,
    kDispidSetZoom = 23,
    kDispidSetZoomScroll = 24,
    kDispidSetView = 25,
    kDispidSetViewScroll = 26,
    kDispidSetViewRect = 27,
    kDispidPrintPages = 28,
    kDispidPrintPagesFit = 29,
    kDispidPrintAll = 30,
    kDispidPrintAllFit = 31,
    kDispidSetShowScrollbars = 32,
    kDispidGetVersions = 33,
    kDispidSetCurrentHightlight = 34,
    kDispidSetCurrentHighlight = 35,
    kDispidPostMessage = 36,
    kDispidMessageHandler = 37,
    kDispidSetMessageHandler = 38,
    kDispidExecCommand = 39,
};

// The dual interface. Slots 0-6 are IUnknown and IDispatch; 7 and 8 hold the src property,
// which the adapter never calls but which keeps LoadFile at slot 9; the operations follow in
// this exact order.
struct IAcroAXDocShim : public IDispatch {
    virtual HRESULT STDMETHODCALLTYPE get_src(BSTR* value) = 0;                          // 7
    virtual HRESULT STDMETHODCALLTYPE put_src(BSTR value) = 0;                           // 8
    virtual HRESULT STDMETHODCALLTYPE LoadFile(BSTR fileName, VARIANT_BOOL* ok) = 0;     // 9
    virtual HRESULT STDMETHODCALLTYPE setShowToolbar(VARIANT_BOOL on) = 0;               // 10
    virtual HRESULT STDMETHODCALLTYPE gotoFirstPage() = 0;                               // 11
    virtual HRESULT STDMETHODCALLTYPE gotoLastPage() = 0;                                // 12
    virtual HRESULT STDMETHODCALLTYPE gotoNextPage() = 0;                                // 13
    virtual HRESULT STDMETHODCALLTYPE gotoPreviousPage() = 0;                            // 14
    virtual HRESULT STDMETHODCALLTYPE setCurrentPage(long page) = 0;                     // 15
    virtual HRESULT STDMETHODCALLTYPE goForwardStack() = 0;                              // 16
    virtual HRESULT STDMETHODCALLTYPE goBackwardStack() = 0;                             // 17
    virtual HRESULT STDMETHODCALLTYPE setPageMode(BSTR mode) = 0;                        // 18
    virtual HRESULT STDMETHODCALLTYPE setLayoutMode(BSTR mode) = 0;                      // 19
    virtual HRESULT STDMETHODCALLTYPE setNamedDest(BSTR name) = 0;                       // 20
    virtual HRESULT STDMETHODCALLTYPE Print() = 0;                                       // 21
    virtual HRESULT STDMETHODCALLTYPE printWithDialog() = 0;                             // 22
    virtual HRESULT STDMETHODCALLTYPE setZoom(float percent) = 0;                        // 23
    virtual HRESULT STDMETHODCALLTYPE setZoomScroll(float percent, float left,
                                                    float top) = 0;                      // 24
    virtual HRESULT STDMETHODCALLTYPE setView(BSTR view) = 0;                            // 25
    virtual HRESULT STDMETHODCALLTYPE setViewScroll(BSTR view, float offset) = 0;        // 26
    virtual HRESULT STDMETHODCALLTYPE setViewRect(float left, float top, float width,
                                                  float height) = 0;                     // 27
    virtual HRESULT STDMETHODCALLTYPE printPages(long from, long to) = 0;                // 28
    virtual HRESULT STDMETHODCALLTYPE printPagesFit(long from, long to,
                                                    VARIANT_BOOL shrinkToFit) = 0;       // 29
    virtual HRESULT STDMETHODCALLTYPE printAll() = 0;                                    // 30
    virtual HRESULT STDMETHODCALLTYPE printAllFit(VARIANT_BOOL shrinkToFit) = 0;         // 31
    virtual HRESULT STDMETHODCALLTYPE setShowScrollbars(VARIANT_BOOL on) = 0;            // 32
    virtual HRESULT STDMETHODCALLTYPE GetVersions(VARIANT* result) = 0;                  // 33
    virtual HRESULT STDMETHODCALLTYPE setCurrentHightlight(long a, long b, long c,
                                                           long d) = 0;                  // 34
    virtual HRESULT STDMETHODCALLTYPE setCurrentHighlight(long a, long b, long c,
                                                          long d) = 0;                   // 35
    virtual HRESULT STDMETHODCALLTYPE postMessage(VARIANT message) = 0;                  // 36
    virtual HRESULT STDMETHODCALLTYPE get_messageHandler(VARIANT* handler) = 0;          // 37
    virtual HRESULT STDMETHODCALLTYPE set_messageHandler(VARIANT handler) = 0;           // 38
    virtual HRESULT STDMETHODCALLTYPE execCommand(VARIANT command) = 0;                  // 39
};
