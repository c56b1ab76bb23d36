// The binary form stream: "TPF0", then one object record (class name, object name,
// properties, 0, children, 0). TFormStream parses it into a tree; TReader hands the
// values to components.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "classes.h"

class TCustomForm;

// Value tags of the stream.
enum class TValueType : std::uint8_t {
    vaNull = 0, vaList = 1, vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaExtended = 5,
    vaString = 6, vaIdent = 7, vaFalse = 8, vaTrue = 9, vaBinary = 10, vaSet = 11,
    vaLString = 12, vaNil = 13, vaCollection = 14, vaSingle = 15, vaCurrency = 16,
    vaDate = 17, vaWString = 18, vaInt64 = 19, vaUTF8String = 20,
};

struct TStreamValue {
    TValueType type = TValueType::vaNull;
    std::int32_t integer = 0;            // vaInt8/16/32
    std::string bytes;                   // vaString, vaIdent, vaBinary
    std::wstring wide;                   // vaWString
    std::vector<std::string> members;    // vaSet

    bool IsInteger() const;
    bool IsBoolean() const { return type == TValueType::vaFalse || type == TValueType::vaTrue; }
    bool IsText() const { return type == TValueType::vaString || type == TValueType::vaWString; }
    // Integer value; EReadError for any other type.
    int AsInteger() const;
    bool AsBoolean() const;
    // 8-bit text: a stored 8-bit string as is, a UTF-16 one converted with the system's
    // ANSI code page (its own replacement character for what the code page lacks).
    AnsiString AsAnsiText() const;
    AnsiString AsIdent() const;
};

struct TStreamProperty {
    std::string name;
    TStreamValue value;
};

struct TObjectRecord {
    std::string className;
    std::string objectName;
    std::vector<TStreamProperty> properties;
    std::vector<TObjectRecord> children;
};

// Parses a whole stream; EReadError on any malformed or truncated input.
TObjectRecord ParseFormStream(const std::uint8_t* data, std::size_t size);

// What a component's ReadProperty sees besides the value: the form being loaded, through
// which event properties find the form's published methods.
class TReader {
public:
    explicit TReader(TCustomForm* root) : root_(root) {}
    TCustomForm* Root() const { return root_; }
    // The form's published method of that name; EReadError if there is none.
    TNotifyEvent FindMethod(const AnsiString& name) const;

private:
    TCustomForm* root_;
};
