// TOleControl: hosts an ActiveX control as a windowed control. It creates the control by class
// id, hands it the stored ControlData (IPersistStreamInit::Load, else InitNew), activates it in
// place and uses the control's own window as Handle, UI-activates it when it takes the focus,
// offers key messages to its TranslateAccelerator, routes its events by dispatch id to handler
// positions, and reads and writes wide-string properties by dispatch id.
//
// A derived class describes its control in a static TControlData, points controlData_ at it in
// InitControlData, and calls InitializeControl() from its constructor (C++ cannot reach the
// derived hook from the base constructor).
#pragma once
#include <windows.h>
#include <ocidl.h>

#include <string>

#include "cominterface.h"
#include "controls.h"
#include "oleeventsink.h"
#include "oleexcept.h"
#include "olesite.h"
#include "widestring.h"

struct TControlData {
    CLSID ClassID;
    IID EventIID;
    int EventCount;
    const DISPID* EventDispIDs;
    DWORD Flags;           // which of font, colour, enabled state go to the control
    int Version;
    int FontCount;
    const DISPID* FontIDs;
    int PictureCount;
    const DISPID* PictureIDs;
    int Reserved;
    int InstanceCount;     // kept by TOleControl: adapters alive
    const void* PropDescs;
};

class TOleControl : public TWinControl, private OleSiteHost, private OleEventHost {
public:
    explicit TOleControl(TComponent* AOwner);
    ~TOleControl() override;

    // The control's IDispatch, the creation completed first if it is still pending.
    TComInterface<IDispatch> DefaultDispatch();
    // The control's IOleObject (null only before InitializeControl).
    IOleObject* OleObject() const { return oleObject_.Get(); }
    // UI-active: the control told the site it activated its user interface.
    bool UIActive() const { return uiActive_; }

    // The wide-string property with the given dispatch id, through the dispatch interface.
    WideString GetWideStringProp(int index);
    void SetWideStringProp(int index, const WideString& value);

    void SetFocus() override;
    bool PreTranslateMessage(MSG& msg) override;
    void SetBounds(int left, int top, int width, int height) override;
    bool ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value) override;
    void Loaded() override;

    // The stored state handed to the control: set by the layout ("ControlData") or in code
    // before the creation completes.
    void SetControlDataBytes(const std::string& bytes);

protected:
    // Points controlData_ at the class's static record.
    virtual void InitControlData() = 0;
    // The handler at a position (the index of its dispatch id in EventDispIDs); null when the
    // class has none there.
    virtual TNotifyEvent* EventHandler(int position);

    // Creates the control from controlData_->ClassID (EOleSysError when that fails).
    void InitializeControl();

    void CreateWnd() override;
    void DestroyWnd() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

    TControlData* controlData_ = nullptr;

private:
    // Loads the stored state (or InitNew), sets the client site, gets IOleControl and
    // IDispatch and connects the events; once.
    void CompleteCreation();
    void UIActivate();
    void ReleaseControl();

    // OleSiteHost
    HWND SiteContainerWindow() override;
    RECT SitePosRect() override;
    void SiteActiveObject(IOleInPlaceActiveObject* obj) override;
    void SiteUIActivated(bool active) override;
    void SitePosRectChanged(const RECT& r) override;
    // OleEventHost
    void OleEventFired(DISPID id) noexcept override;

    TComInterface<OleSite> site_;
    TComInterface<OleEventSink> sink_;
    TComInterface<IOleObject> oleObject_;
    TComInterface<IPersistStreamInit> persist_;
    TComInterface<IOleControl> oleControl_;
    TComInterface<IDispatch> dispatch_;
    TComInterface<IOleInPlaceObject> inPlaceObject_;
    TComInterface<IOleInPlaceActiveObject> activeObject_;
    DWORD miscStatus_ = 0;
    bool counted_ = false;
    bool created_ = false;
    bool clientSiteSet_ = false;
    bool uiActive_ = false;
    bool hasStoredData_ = false;
    std::string storedData_;
};
