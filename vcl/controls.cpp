/*
 * Ties a tree of controls to a tree of system windows. Setters store state in the control and pass
 * it on only if a window exists, so a control can be set up fully before its window is made.
 * HandleNeeded creates windows from the parent down, and AttachHandle subclasses each one so that
 * StaticWndProc can find the control through a window property and call its WndProc. DestroyHandle
 * takes windows down children first and leaves the control able to make a new one.
 */
#include "controls.h"

#include <algorithm>

#include "application.h"
#include "forms.h"
#include "formstream.h"

namespace {
// Window property that ties a window to its control.
const char kControlProp[] = "VclWinControl";
}  // namespace

// ---- TControl ----

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// For a windowed control parent_ is already null here, because ~TWinControl has left the parent.
TControl::~TControl() {
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) parent_->RemoveControl(this);
    parent_ = nullptr;
    if (parent) parent->InsertControl(this);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// The field is set before the hook runs because the overrides read it back through Visible(). An
// equal value returns early and leaves the window alone.
void TControl::SetVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    VisibleChanged();
}

void TControl::SetEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    EnabledChanged();
}

void TControl::SetCaption(const AnsiString& c) {
    if (c == caption_) return;
    caption_ = c;
    CaptionChanged();
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

bool TControl::ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value) {
    const std::string& n = name.str();
    // Each stored edge replaces one value and keeps the other three, so the four may arrive in any
    // order: Left 8 on (0, 5, 75, 25) gives (8, 5, 75, 25).
    if (n == "Left") SetBounds(value.AsInteger(), top_, width_, height_);
    else if (n == "Top") SetBounds(left_, value.AsInteger(), width_, height_);
    else if (n == "Width") SetBounds(left_, top_, value.AsInteger(), height_);
    else if (n == "Height") SetBounds(left_, top_, width_, value.AsInteger());
    else if (n == "Visible") SetVisible(value.AsBoolean());
    else if (n == "Enabled") SetEnabled(value.AsBoolean());
    else if (n == "Caption") SetCaption(value.AsAnsiText());
    else if (n == "OnClick") OnClick = reader.FindMethod(value.AsIdent());
    else return TComponent::ReadProperty(reader, name, value);
    return true;
}

// ---- TWinControl ----

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
    // Leave the parent while this is still a TWinControl, so that it drops us from its lists.
    if (Parent()) Parent()->RemoveControl(this);
    // Derived parts are already gone, so this reaches TWinControl's own DestroyWnd. A class that
    // overrides it has to take its window down in its own destructor for the override to run.
    DestroyHandle();
    // Children that are owned elsewhere lose their parent, not their life.
    while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

void TWinControl::InsertControl(TControl* c) {
    controls_.push_back(c);
    c->parent_ = this;
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        tabList_.push_back(w);
        // If either window is still missing, nothing is done here; the child gets its parent when
        // its window is created.
        if (w->HandleAllocated() && HandleAllocated()) ::SetParent(w->handle_, handle_);
    }
}

void TWinControl::RemoveControl(TControl* c) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    // This cast fails once ~TWinControl has finished, which would leave a dangling pointer in
    // tabList_.
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), w), tabList_.end());
        if (TCustomForm* form = GetParentForm(this)) form->ControlRemoved(w);
    }
    c->parent_ = nullptr;
}

void TWinControl::SetParent(TWinControl* parent) {
    TControl::SetParent(parent);
    // A control without a parent keeps its window only if an outside parent window was given.
    if (!parent && HandleAllocated() && !parentWindow_) DestroyHandle();
}

HWND TWinControl::Handle() {
    HandleNeeded();
    return handle_;
}

HWND TWinControl::ParentHandle() {
    if (Parent()) return Parent()->Handle();
    return parentWindow_;
}

void TWinControl::HandleNeeded() {
    if (handle_) return;
    if (Parent()) Parent()->HandleNeeded();
    if (handle_) return;  // the parent made the children's windows
    CreateWnd();
    CreateHandleDone();
    // CreateWnd has set handle_ by now, so a child's call back to its parent's HandleNeeded
    // returns at once. The loop runs over a copy because creating a window can run code that
    // changes tabList_.
    for (TWinControl* child : std::vector<TWinControl*>(tabList_)) child->HandleNeeded();
    UpdateZOrder();
}

// Leaves WinClassName null; a derived class has to fill it in, or CreateWnd throws.
void TWinControl::CreateParams(TCreateParams& p) {
    p.Style = WS_CHILD | WS_CLIPSIBLINGS;
    if (Visible()) p.Style |= WS_VISIBLE;
    if (!Enabled()) p.Style |= WS_DISABLED;
    if (tabStop_) p.Style |= WS_TABSTOP;
    p.X = left_;
    p.Y = top_;
    p.Width = width_;
    p.Height = height_;
    p.WndParent = ParentHandle();
}

void TWinControl::CreateWnd() {
    TCreateParams p;
    CreateParams(p);
    if (!p.WinClassName) throw EInvalidOperation("Control '" + Name() + "' has no window class");
    if ((p.Style & WS_CHILD) && !p.WndParent)
        throw EInvalidOperation("Control '" + Name() + "' has no parent window");
    // Messages sent during this call, such as WM_CREATE, do not reach WndProc, because the window
    // is subclassed only afterwards.
    HWND w = CreateWindowExA(p.ExStyle, p.WinClassName, Caption().c_str(), p.Style, p.X, p.Y, p.Width,
                             p.Height, p.WndParent, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!w) throw EInvalidOperation("Error creating window");
    AttachHandle(w);
    if (HFONT f = FontHandle()) SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(f), 0);
}

// Detaching first keeps the messages of destruction away from WndProc. Otherwise the hide that
// comes with it would clear visible_, and a window made later would start hidden.
void TWinControl::DestroyWnd() {
    HWND w = handle_;
    DetachHandle();
    if (w) DestroyWindow(w);
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    // Children first: DestroyWindow would take their windows along behind their backs.
    for (TWinControl* child : std::vector<TWinControl*>(tabList_)) child->DestroyHandle();
    DestroyWnd();
}

void TWinControl::AttachHandle(HWND w) {
    handle_ = w;
    // The property goes in before the procedure is switched, since StaticWndProc treats a window
    // without it as having no control.
    SetPropA(w, kControlProp, this);
    oldProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StaticWndProc)));
}

void TWinControl::DetachHandle() {
    if (!handle_) return;
    if (IsWindow(handle_)) {
        // The old procedure is put back only while ours is the outermost; if something subclassed
        // the window after us, restoring would cut it out of the chain.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle_, GWLP_WNDPROC)) == &TWinControl::StaticWndProc)
            SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
        RemovePropA(handle_, kControlProp);
    }
    handle_ = nullptr;
    oldProc_ = nullptr;
}

TWinControl* TWinControl::FromHandle(HWND w) {
    return w ? static_cast<TWinControl*>(GetPropA(w, kControlProp)) : nullptr;
}

LRESULT CALLBACK TWinControl::StaticWndProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    TWinControl* c = FromHandle(w);
    if (!c) return DefWindowProcA(w, msg, wp, lp);
    // The last message a window gets, seen here when the window is destroyed from outside.
    // oldProc_ is saved first because DetachHandle clears it; afterwards handle_ is null and the
    // next Handle() makes a new window.
    if (msg == WM_NCDESTROY) {
        WNDPROC old = c->oldProc_;
        c->DetachHandle();
        return CallWindowProcA(old, w, msg, wp, lp);
    }
    // Nothing may unwind through the system's frames: hand it to the application here.
    try {
        return c->WndProc(msg, wp, lp);
    } catch (...) {
        Application->HandleException(c);
        return 0;
    }
}

LRESULT TWinControl::DefaultHandler(UINT msg, WPARAM wp, LPARAM lp) {
    if (!oldProc_) return DefWindowProcA(handle_, msg, wp, lp);
    return CallWindowProcA(oldProc_, handle_, msg, wp, lp);
}

LRESULT TWinControl::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_COMMAND:
        // lp holds the sending control's window and is zero for menus and accelerators. The
        // command goes back to the child that caused it, with the notification code from the high
        // word.
        if (lp) {
            TWinControl* child = FromHandle(reinterpret_cast<HWND>(lp));
            if (child && child != this && child->HandleCommand(HIWORD(wp))) return 0;
        }
        break;
    case WM_SETFOCUS: {
        TCustomForm* form = GetParentForm(this);
        if (form && form != this) form->SetActiveControl(this);
        break;
    }
    case WM_WINDOWPOSCHANGED: {
        // The window may be shown or hidden from outside; the control follows it.
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lp);
        // The flags are written directly because SetVisible would run VisibleChanged and call
        // ShowWindow from inside this message.
        if (pos->flags & SWP_HIDEWINDOW) TControl::visible_ = false;
        if (pos->flags & SWP_SHOWWINDOW) TControl::visible_ = true;
        break;
    }
    case WM_ENABLE:
        TControl::enabled_ = wp != 0;
        break;
    default:
        break;
    }
    return DefaultHandler(msg, wp, lp);
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    // Stacking is left alone here because UpdateZOrder keeps it equal to the tab order.
    if (handle_) SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->tabList_;
    // The control is taken out before the position is applied: in A, B, C, moving A to 1 leaves B,
    // C and then gives B, A, C. A negative or too large order puts it last.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (order < 0 || order > static_cast<int>(list.size())) order = static_cast<int>(list.size());
    list.insert(list.begin() + order, this);
    Parent()->UpdateZOrder();
}

std::vector<TWinControl*> TWinControl::TabOrderList() const { return tabList_; }

// Child windows are kept in tab order, so the window list reads in tab order too.
void TWinControl::UpdateZOrder() {
    if (!handle_) return;
    HWND after = HWND_TOP;
    for (TWinControl* c : tabList_) {
        if (!c->handle_) continue;
        // Each window is placed behind the previous one, so the first in tab order ends up on top.
        SetWindowPos(c->handle_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = c->handle_;
    }
}

bool TWinControl::CanFocus() const {
    // Up to the form, not the form itself: the form is checked when it has to take the focus.
    const TCustomForm* form = GetParentForm(const_cast<TWinControl*>(this));
    // Without a form the walk checks every control up to the topmost one.
    for (const TControl* c = this; c && c != form; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    // On a form, the form moves the focus; the check below serves the form itself and controls
    // that have no form.
    if (TCustomForm* form = GetParentForm(this); form && form != this) {
        form->FocusControl(this);
        return;
    }
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    ::SetFocus(Handle());
}

bool TWinControl::Focused() const { return handle_ && GetFocus() == handle_; }

bool TWinControl::PreTranslateMessage(MSG&) { return false; }

HFONT TWinControl::FontHandle() {
    TCustomForm* form = GetParentForm(this);
    // The test against this keeps a form that does not override the method from calling itself
    // forever. With null, CreateWnd sends no WM_SETFONT.
    return form && form != this ? form->FontHandle() : nullptr;
}

void TWinControl::VisibleChanged() {
    // Showing a control this way does not activate its window.
    if (handle_) ShowWindow(handle_, Visible() ? SW_SHOWNOACTIVATE : SW_HIDE);
}

void TWinControl::EnabledChanged() {
    if (handle_) EnableWindow(handle_, Enabled());
}

void TWinControl::CaptionChanged() {
    if (handle_) SetWindowTextA(handle_, Caption().c_str());
}

// Names not known here pass to TControl and then TComponent, which returns false for an unknown
// one.
bool TWinControl::ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value) {
    if (name == "TabOrder") SetTabOrder(value.AsInteger());
    else if (name == "TabStop") SetTabStop(value.AsBoolean());
    else return TControl::ReadProperty(reader, name, value);
    return true;
}

TCustomForm* GetParentForm(TControl* c) {
    while (c && c->Parent()) c = c->Parent();
    // The walk ends at the topmost control, so a form without a parent gives itself; callers
    // therefore compare the result with this. A null argument, or a top control that is not a
    // form, gives null.
    return dynamic_cast<TCustomForm*>(c);
}
