#include "Unit1.h"

#include <memory>

#include "application.h"
#include "clipboardwait.h"
#include "widestring.h"

using Acropdflib_tlb::TAcroPDF;

TForm1* Form1 = nullptr;

TForm1::TForm1(TComponent* Owner) : TForm(Owner) { ReadLayout("TFORM1"); }

TForm1::TForm1(TComponent* Owner, int /*Dummy*/) : TForm(Owner) {}

const std::vector<TPublishedField>& TForm1::PublishedFields() const {
    static const std::vector<TPublishedField> fields = {
        PublishField("AcroPDF1", "TAcroPDF", &TForm1::AcroPDF1),
        PublishField("Button1", "TButton", &TForm1::Button1),
        PublishField("Button3", "TButton", &TForm1::Button3),
        PublishField("Button4", "TButton", &TForm1::Button4),
        PublishField("Button2", "TButton", &TForm1::Button2),
    };
    return fields;
}

const std::vector<TPublishedMethod>& TForm1::PublishedMethods() const {
    static const std::vector<TPublishedMethod> methods = {
        PublishMethod("Button1Click", &TForm1::Button1Click),
        PublishMethod("Button3Click", &TForm1::Button3Click),
        PublishMethod("Button4Click", &TForm1::Button4Click),
        PublishMethod("Button2Click", &TForm1::Button2Click),
    };
    return methods;
}

void TForm1::Button1Click(TObject* /*Sender*/) { PDFOpen("1.pdf"); }

void TForm1::Button3Click(TObject* /*Sender*/) { PDFAllCopy(0); }

void TForm1::Button4Click(TObject* /*Sender*/) { PDFSaveAs("temp.txt"); }

void TForm1::Button2Click(TObject* /*Sender*/) {
    PDFOpen("1.pdf");
    DWORD before = GetClipboardSequenceNumber();
    PDFAllCopy(0);
    // The keystrokes are only queued: let them be handled (the copy changes the clipboard)
    // before saving, so that one click writes the whole text.
    WaitForClipboardChange(before);
    PDFSaveAs("temp.txt");
}

int TForm1::PDFOpen(AnsiString FileName) {
    // The control takes a BSTR: the name in UTF-16, NUL-ended; an empty name is an empty text.
    WideString name(FileName);
    if (!name.c_bstr()) name = WideString(L"");
    AcroPDF1->LoadFile(name.c_bstr());
    AcroPDF1->gotoFirstPage();
    return 0;
}

void TForm1::PDFAllCopy(int /*Unused*/) {
    AcroPDF1->SetFocus();
    // Two separate chords: Ctrl+A, then Ctrl+C; Ctrl is up when the sequence ends.
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event('A', 0, 0, 0);
    keybd_event('A', 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event('C', 0, 0, 0);
    keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
}

void TForm1::PDFSaveAs(AnsiString FileName) {
    SendMessageA(AcroPDF1->Handle(), WM_COPY, 0, 0);
    std::unique_ptr<TMemo> memo(new TMemo(AcroPDF1));
    memo->SetParent(this);
    SendMessageA(memo->Handle(), WM_PASTE, 0, 0);
    memo->Lines()->SaveToFile(FileName);
}
