// Forms: a top-level window whose layout is read from an RCDATA form stream named after
// its class, with its child controls bound to published fields and their events to
// published methods by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "controls.h"
#include "gdihandle.h"

struct TObjectRecord;

// One published field: its name, the class name the stream uses for it, how to make one
// and where to store it.
struct TPublishedField {
    const char* name;
    const char* className;
    std::function<TComponent*(TComponent* owner)> create;
    std::function<void(TCustomForm* form, TComponent* c)> store;
};

// One published method taking only the sender.
struct TPublishedMethod {
    const char* name;
    std::function<void(TCustomForm* form, TObject* Sender)> call;
};

template <class F, class C>
TPublishedField PublishField(const char* name, const char* className, C* F::*field) {
    return TPublishedField{
        name, className, [](TComponent* owner) -> TComponent* { return new C(owner); },
        [field](TCustomForm* form, TComponent* c) {
            static_cast<F*>(form)->*field = static_cast<C*>(c);
        }};
}

template <class F>
TPublishedMethod PublishMethod(const char* name, void (F::*method)(TObject*)) {
    return TPublishedMethod{name, [method](TCustomForm* form, TObject* sender) {
                                (static_cast<F*>(form)->*method)(sender);
                            }};
}

class TCustomForm : public TWinControl {
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // The stored layout: resource named resourceName (e.g. the class name) of type RCDATA
    // in the executable. Called by the derived form's constructor.
    void ReadLayout(const char* resourceName);
    // The same from bytes in memory (tests).
    void ReadLayout(const std::uint8_t* data, std::size_t size);

    virtual const std::vector<TPublishedField>& PublishedFields() const;
    virtual const std::vector<TPublishedMethod>& PublishedMethods() const;

    // Shows the window with the given show command (SW_SHOWNORMAL, SW_SHOWMAXIMIZED, ...).
    void Show(int showCommand = SW_SHOWNORMAL);
    void Hide() { SetVisible(false); }
    void Close();

    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* c);
    // Makes c the active control and gives it the window focus (the form's own window is
    // activated first when it is not the active one).
    void FocusControl(TWinControl* c);
    // Forgets c when it goes away.
    void ControlRemoved(TWinControl* c);

    HFONT FontHandle() override { return font_.get(); }
    int PixelsPerInch() const { return pixelsPerInch_; }
    int TextHeight() const { return textHeight_; }

    bool ReadProperty(TReader& reader, const AnsiString& name, const TStreamValue& value) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandleDone() override;
    LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
    void VisibleChanged() override;

private:
    void LoadRecord(const TObjectRecord& rec);
    // Scales the font to the screen's resolution; true when that differs from the stored one.
    bool ScaleForScreen();
    void MakeFont();
    void SelectFirst();

    TWinControl* activeControl_ = nullptr;
    GdiFont font_;
    // The stored font: height in pixels at the stored resolution (negative: character height).
    int fontHeight_ = -11;
    AnsiString fontName_ = "MS Sans Serif";
    int fontCharset_ = DEFAULT_CHARSET;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    bool textHeightStored_ = false;
};

using TForm = TCustomForm;
