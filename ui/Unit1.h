// The main form: the reader control and the four command buttons, laid out by the stored
// layout "TFORM1", and the three operations the buttons are made of.
#pragma once
#include "AcroPDFLib_OCX.h"
#include "forms.h"
#include "stdctrls.h"

class TForm1 : public TForm {
public:  // published: bound by name from the stored layout
    Acropdflib_tlb::TAcroPDF* AcroPDF1 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button3 = nullptr;
    TButton* Button4 = nullptr;
    TButton* Button2 = nullptr;
    void Button1Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    // Opens the file in the reader control and shows its first page; always returns 0.
    int PDFOpen(AnsiString FileName);
    // Focuses the reader control and injects Ctrl+A, Ctrl+C.
    void PDFAllCopy(int Unused);
    // Copies the control's selection, pastes the clipboard into a temporary memo and saves
    // the memo's text to the file.
    void PDFSaveAs(AnsiString FileName);
    void Button2Click(TObject* Sender);

public:
    explicit TForm1(TComponent* Owner);
    // A form without its stored layout.
    TForm1(TComponent* Owner, int Dummy);

    const std::vector<TPublishedField>& PublishedFields() const override;
    const std::vector<TPublishedMethod>& PublishedMethods() const override;
};

extern TForm1* Form1;
