/*
 * Builds a top-level window from a stored layout, then handles its showing, focus and closing.
 * ReadLayout parses the bytes into a record tree; LoadRecord applies the form's own properties,
 * fits the font to the screen, creates and binds the children, scales them and lastly calls
 * Loaded. The order matters, as each stage uses what the one before has set. At run time WndProc,
 * FocusControl and SelectFirst share activeControl_, a plain pointer that ControlRemoved clears
 * when its control goes.
 */
#include "forms.h"

#include <map>

#include "application.h"
#include "formstream.h"
#include "resource.h"
#include "screendc.h"

namespace {

const char kFormClass[] = "TFormWindow";

// The resolution stored layouts are designed at and the one a missing value means.
constexpr int kDesignPixelsPerInch = 96;

void RegisterFormClass() {
    // Registering the same class name twice fails, so later windows reuse the first registration.
    static bool done = false;
    if (done) return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kFormClass;
    RegisterClassA(&wc);
    done = true;
}

// The screen's vertical resolution, which the stored layouts' PixelsPerInch is compared with.
int FormPixelsPerInch() {
    const int ppi = ScreenPixelsPerInch().y;
    return ppi > 0 ? ppi : kDesignPixelsPerInch;
}

// Height in pixels of "0" drawn in the font, as the layout's TextHeight measures it.
int MeasureTextHeight(HFONT font) {
    ScreenDC dc;
    HGDIOBJ old = SelectObject(dc.Get(), font);
    SIZE sz{};
    GetTextExtentPoint32A(dc.Get(), "0", 1, &sz);
    // The old font goes back because a font that is still selected into a DC cannot be deleted. A
    // failed measurement leaves sz at zero, and LoadRecord ignores a height of 0.
    SelectObject(dc.Get(), old);
    return sz.cy;
}

int CharsetFromIdent(const AnsiString& id) {
    static const std::map<std::string, int> names = {
        {"ANSI_CHARSET", ANSI_CHARSET},         {"DEFAULT_CHARSET", DEFAULT_CHARSET},
        {"SYMBOL_CHARSET", SYMBOL_CHARSET},     {"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
        {"GB2312_CHARSET", GB2312_CHARSET},     {"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
        {"HANGEUL_CHARSET", HANGEUL_CHARSET},   {"OEM_CHARSET", OEM_CHARSET},
    };
    auto it = names.find(id.str());
    if (it == names.end()) throw EReadError("Invalid property value: " + id);
    return it->second;
}

}  // namespace

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetVisible(false);  // a form shows when asked to
    SetTabStop(false);
    MakeFont();
}

TCustomForm::~TCustomForm() {
    // The children go while the form is still whole: they may need its window.
    DestroyComponents();
}

const std::vector<TPublishedField>& TCustomForm::PublishedFields() const {
    static const std::vector<TPublishedField> none;
    return none;
}

const std::vector<TPublishedMethod>& TCustomForm::PublishedMethods() const {
    static const std::vector<TPublishedMethod> none;
    return none;
}

void TCustomForm::ReadLayout(const char* resourceName) {
    ResourceBytes res = FindResourceBytes(resourceName, RT_RCDATA);
    if (!res.data) throw EResNotFound(AnsiString("Resource ") + resourceName + " not found");
    ReadLayout(res.data, res.size);
}

void TCustomForm::ReadLayout(const std::uint8_t* data, std::size_t size) {
    TObjectRecord root = ParseFormStream(data, size);
    LoadRecord(root);
}

void TCustomForm::LoadRecord(const TObjectRecord& root) {
    TReader reader(this);
    std::vector<TComponent*> loaded;

    // A property that no class in the chain recognises ends the load, so a layout cannot silently
    // lose a setting.
    auto apply = [&reader](TComponent* c, const TObjectRecord& rec) {
        for (const TStreamProperty& p : rec.properties) {
            if (!c->ReadProperty(reader, p.name, p.value))
                throw EReadError("Error reading " + AnsiString(rec.objectName) + "." + p.name + ": Property " +
                                 p.name + " does not exist");
        }
    };

    SetName(root.objectName);
    apply(this, root);
    // This has to follow the form's own properties, which supply the stored resolution and font,
    // and it comes before the children so that they are created under a form whose font is final.
    bool rescaled = ScaleForScreen();

    std::function<void(TWinControl*, const TObjectRecord&)> readChildren =
        [&](TWinControl* parent, const TObjectRecord& rec) {
            for (const TObjectRecord& child : rec.children) {
                // A field of the right class is enough here, since only its create function is
                // used. A child whose name matches no field is still created, but its class must
                // occur among the published fields.
                const TPublishedField* cls = nullptr;
                for (const TPublishedField& f : PublishedFields())
                    if (child.className == f.className) cls = &f;
                if (!cls) throw EReadError("Class " + AnsiString(child.className) + " not found");
                TComponent* c = cls->create(this);
                c->SetName(child.objectName);
                auto* control = dynamic_cast<TControl*>(c);
                if (control) control->SetParent(parent);
                apply(c, child);
                for (const TPublishedField& f : PublishedFields())
                    if (child.objectName == f.name) f.store(this, c);
                loaded.push_back(c);
                if (auto* w = dynamic_cast<TWinControl*>(c)) readChildren(w, child);
                else if (!child.children.empty()) throw EReadError("Invalid stream format");
            }
        };
    readChildren(this, root);

    if (rescaled && textHeightStored_) {
        // The stored positions are for the stored text height; a different one scales them.
        int now = MeasureTextHeight(font_.get());
        if (now > 0 && now != textHeight_) {
            for (TComponent* c : loaded) {
                auto* control = dynamic_cast<TControl*>(c);
                if (!control) continue;
                control->SetBounds(MulDiv(control->Left(), now, textHeight_), MulDiv(control->Top(), now, textHeight_),
                                   MulDiv(control->Width(), now, textHeight_),
                                   MulDiv(control->Height(), now, textHeight_));
            }
            textHeight_ = now;
        }
    }
    // Loaded waits until every property is set, every field bound and all bounds scaled. Parents
    // come before their children, in stream order, and the form itself is last.
    for (TComponent* c : loaded) c->Loaded();
    Loaded();
}

// Converts the font height from the stored resolution to the screen's: -11 at 96 on a 120 screen
// becomes MulDiv(-11, 120, 96) = -14. pixelsPerInch_ then holds the screen's value, so a second
// call changes nothing. The font is rebuilt even without scaling, because the properties may have
// changed its name or charset.
bool TCustomForm::ScaleForScreen() {
    int screen = FormPixelsPerInch();
    bool rescaled = screen != pixelsPerInch_;
    if (rescaled) {
        fontHeight_ = MulDiv(fontHeight_, screen, pixelsPerInch_);
        pixelsPerInch_ = screen;
    }
    MakeFont();
    return rescaled;
}

// Replacing the font deletes the old one, so a handle obtained earlier from FontHandle must not be
// used after this.
void TCustomForm::MakeFont() {
    font_.reset(CreateFontA(fontHeight_, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, static_cast<DWORD>(fontCharset_),
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                            fontName_.c_str()));
}

// Takes the form's own properties and leaves the rest to the base class; a false result makes
// LoadRecord throw. Values the form does not use are still checked for their type.
bool TCustomForm::ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value) {
    const std::string& n = name.str();
    if (n == "Color" || n == "Font.Color") {
        value.AsIdent();  // system colours only; the window class paints the button face
    } else if (n == "Font.Charset") {
        fontCharset_ = value.IsInteger() ? value.AsInteger() : CharsetFromIdent(value.AsIdent());
    } else if (n == "Font.Height") {
        fontHeight_ = value.AsInteger();
    } else if (n == "Font.Name") {
        fontName_ = value.AsAnsiText();
    } else if (n == "Font.Style") {
        if (value.type != TValueType::vaSet) throw EReadError("Invalid property value");
    } else if (n == "OldCreateOrder") {
        value.AsBoolean();
    } else if (n == "PixelsPerInch") {
        pixelsPerInch_ = value.AsInteger();
    } else if (n == "TextHeight") {
        textHeight_ = value.AsInteger();
        textHeightStored_ = true;
    } else {
        return TWinControl::ReadProperty(reader, name, value);
    }
    return true;
}

void TCustomForm::CreateParams(TCreateParams& p) {
    RegisterFormClass();
    p.WinClassName = kFormClass;
    p.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    p.ExStyle = 0;
    p.X = left_;
    p.Y = top_;
    p.Width = width_;
    p.Height = height_;
    p.WndParent = Application ? Application->Handle() : nullptr;
}

void TCustomForm::CreateHandleDone() {
    if (Application && Application->Icon())
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(Application->Icon()));
}

void TCustomForm::Show(int showCommand) {
    HandleNeeded();
    // The window is shown here with the caller's command, whereas VisibleChanged knows only
    // SW_SHOWNORMAL and SW_HIDE.
    SetVisibleFlag(true);
    ShowWindow(Handle(), showCommand);
    if (showCommand != SW_SHOWMINNOACTIVE) SetForegroundWindow(Handle());
}

void TCustomForm::VisibleChanged() {
    if (!HandleAllocated()) return;
    ShowWindow(Handle(), Visible() ? SW_SHOWNORMAL : SW_HIDE);
}

// Closing the main form ends the application; another form is only hidden and can be shown again.
void TCustomForm::Close() {
    if (Application && Application->MainForm() == this) Application->Terminate();
    else Hide();
}

void TCustomForm::SetActiveControl(TWinControl* c) { activeControl_ = c; }

void TCustomForm::ControlRemoved(TWinControl* c) {
    if (activeControl_ == c) activeControl_ = nullptr;
}

void TCustomForm::FocusControl(TWinControl* c) {
    if (!c->CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    bool wasActive = HandleAllocated() && GetActiveWindow() == Handle();
    if (!wasActive && (!Visible() || !Enabled()))
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // Set before the form is activated, because activation sends WM_ACTIVATE and its handler
    // focuses whatever activeControl_ names. In the other order the focus would first go to the
    // previous control.
    activeControl_ = c;
    if (!wasActive) SetForegroundWindow(Handle());
    ::SetFocus(c->Handle());
}

void TCustomForm::SelectFirst() {
    for (TWinControl* c : TabOrderList()) {
        if (c->TabStop() && c->CanFocus()) {
            activeControl_ = c;
            ::SetFocus(c->Handle());
            return;
        }
    }
}

LRESULT TCustomForm::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_ACTIVATE:
        // The low word tells whether the window is being activated, and the high word is nonzero
        // while it is minimized. Returning 0 skips the default handling, which would put the focus
        // on the form itself.
        if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
            // The focus goes back to the active control, or to the first tab stop.
            if (activeControl_ && activeControl_->HandleAllocated() && activeControl_->CanFocus())
                ::SetFocus(activeControl_->Handle());
            else
                SelectFirst();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (activeControl_ && activeControl_->HandleAllocated()) {
            ::SetFocus(activeControl_->Handle());
            return 0;
        }
        break;
    case WM_CLOSE:
        Close();
        // The message stops here because DefWindowProc answers WM_CLOSE by destroying the window,
        // and a hidden form must keep its own.
        return 0;
    default:
        break;
    }
    return TWinControl::WndProc(msg, wp, lp);
}
