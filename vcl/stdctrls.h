// Standard controls: the push button and the multi-line edit (memo).
#pragma once
#include "controls.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* AOwner);

protected:
    void CreateParams(TCreateParams& params) override;
    bool HandleCommand(WORD code) override;
};

class TMemo;

// The memo's text seen as lines; saving takes the whole window text in one piece.
class TMemoLines {
public:
    explicit TMemoLines(TMemo* memo) : memo_(memo) {}
    AnsiString Text() const;
    // Creates or truncates the file (no sharing) and writes the text in one write:
    // EFCreateError "Cannot create file %s", EWriteError "Stream write error".
    void SaveToFile(const AnsiString& fileName) const;

private:
    TMemo* memo_;
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* AOwner);
    TMemoLines* Lines() { return &lines_; }
    int MaxLength() const { return maxLength_; }

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateHandleDone() override;

private:
    TMemoLines lines_;
    int maxLength_ = 0;  // 0: the system's largest limit
};
