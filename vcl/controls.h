// Controls: TControl (parent, bounds, visibility, caption, click) and TWinControl (a control
// with a window of its own).
//
// For whoever builds on these (the ActiveX host among them):
// - Construct with the owner only; the stream loader then calls SetParent(form) and
//   ReadProperty for Left/Top/Width/Height/TabOrder/Visible/Enabled/Caption/OnClick.
//   A derived class handles its own names (e.g. "ControlData", vaBinary) in ReadProperty
//   and passes the rest to its base. Loaded() runs after the whole layout is read.
// - The window is made on first use of Handle() (HandleNeeded -> CreateWnd). A class whose
//   window comes from elsewhere overrides CreateWnd, makes or obtains the window as a child
//   of ParentHandle() at BoundsRect(), and calls AttachHandle(hwnd): that subclasses it so
//   WndProc sees every message; DefaultHandler passes a message to the window's own
//   procedure. DestroyWnd is the counterpart (DetachHandle before the window goes).
// - Everything thrown inside WndProc is caught at the window procedure and handed to
//   Application->HandleException; nothing may unwind through DispatchMessage.
// - Key messages: the message loop offers WM_KEYFIRST..WM_KEYLAST to PreTranslateMessage of
//   the control owning msg.hwnd, then of its parents; true means consumed (not dispatched).
// - SetFocus raises EInvalidOperation when CanFocus is false.
#pragma once
#include <windows.h>

#include <vector>

#include "classes.h"

class TWinControl;
class TCustomForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
    virtual void SetBounds(int left, int top, int width, int height);

    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& c);

    TNotifyEvent OnClick;
    virtual void Click();

    bool ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value) override;

protected:
    virtual void VisibleChanged() {}
    virtual void EnabledChanged() {}
    virtual void CaptionChanged() {}
    // Records the state without acting on the window (the caller shows or hides it itself).
    void SetVisibleFlag(bool v) { visible_ = v; }

    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;

private:
    friend class TWinControl;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    AnsiString caption_;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;  // destroys the window; children are freed by their owner

    // The window, created on first use (the parent's window first).
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded();
    // The window this control's window is a child of: the parent's, or the outside window
    // given by SetParentWindow when there is no parent.
    HWND ParentHandle();
    void SetParentWindow(HWND w) { parentWindow_ = w; }

    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v) { tabStop_ = v; }
    // Child windowed controls in tab order.
    std::vector<TWinControl*> TabOrderList() const;

    // Visible and enabled, itself and every parent up to the form.
    virtual bool CanFocus() const;
    virtual void SetFocus();
    bool Focused() const;

    // Offered each key message before it is dispatched; true consumes it.
    virtual bool PreTranslateMessage(MSG& msg);

    static TWinControl* FromHandle(HWND w);

    bool ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value) override;

    // The font the control's window is given (the form's font when null).
    virtual HFONT FontHandle();

protected:
    struct TCreateParams {
        const char* WinClassName = nullptr;
        DWORD Style = 0;
        DWORD ExStyle = 0;
        int X = 0, Y = 0, Width = 0, Height = 0;
        HWND WndParent = nullptr;
    };
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void DestroyWnd();
    // Runs after the window exists (and is subclassed): settings sent as messages.
    virtual void CreateHandleDone() {}
    void AttachHandle(HWND w);
    void DetachHandle();
    void DestroyHandle();

    virtual LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp);
    LRESULT DefaultHandler(UINT msg, WPARAM wp, LPARAM lp);
    // WM_COMMAND / WM_NOTIFY that the parent received for this control's window.
    virtual bool HandleCommand(WORD /*code*/) { return false; }

    void VisibleChanged() override;
    void EnabledChanged() override;
    void CaptionChanged() override;

private:
    friend class TControl;
    static LRESULT CALLBACK StaticWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp);
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    void UpdateZOrder();

    HWND handle_ = nullptr;
    HWND parentWindow_ = nullptr;
    WNDPROC oldProc_ = nullptr;
    bool tabStop_ = false;
    std::vector<TControl*> controls_;      // children
    std::vector<TWinControl*> tabList_;    // windowed children in tab order
};

// The form a control sits on (walking up the parents), or null.
TCustomForm* GetParentForm(TControl* c);
