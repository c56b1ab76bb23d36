/*
 * Holds the expert glyph tables: two encodings from code to glyph name, the names of the CFF
 * string ids (SIDs) 229 to 378, and two charsets that list SIDs in glyph order. The encodings are
 * written as short lists and expanded on first use into 256-entry tables indexed by code. A
 * charset entry leads to a name through cffExpertString when its SID lies in that range; lower
 * SIDs, such as 1 for space, belong to the CFF standard strings and get null here. Results point
 * into static storage, so callers neither free them nor need to call anything first.
 */
#include "font/expert_sets.h"

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace pdf {

namespace {

// MacExpertEncoding as the code table lists it: octal code, glyph name.
struct CodeName {
    uint8_t code;
    const char* name;
};
// The leading zero makes these octal: 0141 is 97, the code of a lower-case a, and stands for
// Asmall. Writing 141 instead would move the glyph to another code without an error. The CFF list
// below is a different encoding, although both put Asmall to Zsmall at 0141 to 0172: code 0137 is
// hypheninferior here and hyphensuperior there, and centoldstyle sits at 0043 here and at 0242
// there. An edit to one list therefore does not carry over to the other.
const CodeName kMacExpert[] = {
    {0040, "space"}, {0041, "exclamsmall"}, {0042, "Hungarumlautsmall"}, {0043, "centoldstyle"},
    {0044, "dollaroldstyle"}, {0045, "dollarsuperior"}, {0046, "ampersandsmall"}, {0047, "Acutesmall"},
    {0050, "parenleftsuperior"}, {0051, "parenrightsuperior"}, {0052, "twodotenleader"}, {0053, "onedotenleader"},
    {0054, "comma"}, {0055, "hyphen"}, {0056, "period"}, {0057, "fraction"},
    {0060, "zerooldstyle"}, {0061, "oneoldstyle"}, {0062, "twooldstyle"}, {0063, "threeoldstyle"},
    {0064, "fouroldstyle"}, {0065, "fiveoldstyle"}, {0066, "sixoldstyle"}, {0067, "sevenoldstyle"},
    {0070, "eightoldstyle"}, {0071, "nineoldstyle"}, {0072, "colon"}, {0073, "semicolon"},
    {0075, "threequartersemdash"}, {0077, "questionsmall"},
    {0104, "Ethsmall"}, {0107, "onequarter"},
    {0110, "onehalf"}, {0111, "threequarters"}, {0112, "oneeighth"}, {0113, "threeeighths"},
    {0114, "fiveeighths"}, {0115, "seveneighths"}, {0116, "onethird"}, {0117, "twothirds"},
    {0126, "ff"}, {0127, "fi"},
    {0130, "fl"}, {0131, "ffi"}, {0132, "ffl"}, {0133, "parenleftinferior"},
    {0135, "parenrightinferior"}, {0136, "Circumflexsmall"}, {0137, "hypheninferior"},
    {0140, "Gravesmall"}, {0141, "Asmall"}, {0142, "Bsmall"}, {0143, "Csmall"},
    {0144, "Dsmall"}, {0145, "Esmall"}, {0146, "Fsmall"}, {0147, "Gsmall"},
    {0150, "Hsmall"}, {0151, "Ismall"}, {0152, "Jsmall"}, {0153, "Ksmall"},
    {0154, "Lsmall"}, {0155, "Msmall"}, {0156, "Nsmall"}, {0157, "Osmall"},
    {0160, "Psmall"}, {0161, "Qsmall"}, {0162, "Rsmall"}, {0163, "Ssmall"},
    {0164, "Tsmall"}, {0165, "Usmall"}, {0166, "Vsmall"}, {0167, "Wsmall"},
    {0170, "Xsmall"}, {0171, "Ysmall"}, {0172, "Zsmall"}, {0173, "colonmonetary"},
    {0174, "onefitted"}, {0175, "rupiah"}, {0176, "Tildesmall"},
    {0201, "asuperior"}, {0202, "centsuperior"},
    {0207, "Aacutesmall"},
    {0210, "Agravesmall"}, {0211, "Acircumflexsmall"}, {0212, "Adieresissmall"}, {0213, "Atildesmall"},
    {0214, "Aringsmall"}, {0215, "Ccedillasmall"}, {0216, "Eacutesmall"}, {0217, "Egravesmall"},
    {0220, "Ecircumflexsmall"}, {0221, "Edieresissmall"}, {0222, "Iacutesmall"}, {0223, "Igravesmall"},
    {0224, "Icircumflexsmall"}, {0225, "Idieresissmall"}, {0226, "Ntildesmall"}, {0227, "Oacutesmall"},
    {0230, "Ogravesmall"}, {0231, "Ocircumflexsmall"}, {0232, "Odieresissmall"}, {0233, "Otildesmall"},
    {0234, "Uacutesmall"}, {0235, "Ugravesmall"}, {0236, "Ucircumflexsmall"}, {0237, "Udieresissmall"},
    {0241, "eightsuperior"}, {0242, "fourinferior"}, {0243, "threeinferior"},
    {0244, "sixinferior"}, {0245, "eightinferior"}, {0246, "seveninferior"}, {0247, "Scaronsmall"},
    {0251, "centinferior"}, {0252, "twoinferior"},
    {0254, "Dieresissmall"}, {0256, "Caronsmall"}, {0257, "osuperior"},
    {0260, "fiveinferior"}, {0262, "commainferior"}, {0263, "periodinferior"},
    {0264, "Yacutesmall"}, {0266, "dollarinferior"},
    {0271, "Thornsmall"}, {0273, "nineinferior"},
    {0274, "zeroinferior"}, {0275, "Zcaronsmall"}, {0276, "AEsmall"}, {0277, "Oslashsmall"},
    {0300, "questiondownsmall"}, {0301, "oneinferior"}, {0302, "Lslashsmall"},
    {0311, "Cedillasmall"},
    {0317, "OEsmall"},
    {0320, "figuredash"}, {0321, "hyphensuperior"},
    {0326, "exclamdownsmall"},
    {0330, "Ydieresissmall"}, {0332, "onesuperior"}, {0333, "twosuperior"},
    {0334, "threesuperior"}, {0335, "foursuperior"}, {0336, "fivesuperior"}, {0337, "sixsuperior"},
    {0340, "sevensuperior"}, {0341, "ninesuperior"}, {0342, "zerosuperior"},
    {0344, "esuperior"}, {0345, "rsuperior"}, {0346, "tsuperior"},
    {0351, "isuperior"}, {0352, "ssuperior"}, {0353, "dsuperior"},
    {0361, "lsuperior"}, {0362, "Ogoneksmall"}, {0363, "Brevesmall"},
    {0364, "Macronsmall"}, {0365, "bsuperior"}, {0366, "nsuperior"}, {0367, "msuperior"},
    {0370, "commasuperior"}, {0371, "periodsuperior"}, {0372, "Dotaccentsmall"}, {0373, "Ringsmall"},
};

// CFF predefined encoding 1 (Expert): octal code, glyph name.
const CodeName kCffExpertEncoding[] = {
    {040, "space"}, {041, "exclamsmall"}, {042, "Hungarumlautsmall"}, {044, "dollaroldstyle"},
    {045, "dollarsuperior"}, {046, "ampersandsmall"}, {047, "Acutesmall"}, {050, "parenleftsuperior"},
    {051, "parenrightsuperior"}, {052, "twodotenleader"}, {053, "onedotenleader"}, {054, "comma"}, {055, "hyphen"},
    {056, "period"}, {057, "fraction"}, {060, "zerooldstyle"}, {061, "oneoldstyle"}, {062, "twooldstyle"},
    {063, "threeoldstyle"}, {064, "fouroldstyle"}, {065, "fiveoldstyle"}, {066, "sixoldstyle"},
    {067, "sevenoldstyle"}, {070, "eightoldstyle"}, {071, "nineoldstyle"}, {072, "colon"}, {073, "semicolon"},
    {074, "commasuperior"}, {075, "threequartersemdash"}, {076, "periodsuperior"}, {077, "questionsmall"},
    {0101, "asuperior"}, {0102, "bsuperior"}, {0103, "centsuperior"}, {0104, "dsuperior"}, {0105, "esuperior"},
    {0111, "isuperior"}, {0114, "lsuperior"}, {0115, "msuperior"}, {0116, "nsuperior"}, {0117, "osuperior"},
    {0122, "rsuperior"}, {0123, "ssuperior"}, {0124, "tsuperior"}, {0126, "ff"}, {0127, "fi"}, {0130, "fl"},
    {0131, "ffi"}, {0132, "ffl"}, {0133, "parenleftinferior"}, {0135, "parenrightinferior"},
    {0136, "Circumflexsmall"}, {0137, "hyphensuperior"}, {0140, "Gravesmall"}, {0141, "Asmall"}, {0142, "Bsmall"},
    {0143, "Csmall"}, {0144, "Dsmall"}, {0145, "Esmall"}, {0146, "Fsmall"}, {0147, "Gsmall"}, {0150, "Hsmall"},
    {0151, "Ismall"}, {0152, "Jsmall"}, {0153, "Ksmall"}, {0154, "Lsmall"}, {0155, "Msmall"}, {0156, "Nsmall"},
    {0157, "Osmall"}, {0160, "Psmall"}, {0161, "Qsmall"}, {0162, "Rsmall"}, {0163, "Ssmall"}, {0164, "Tsmall"},
    {0165, "Usmall"}, {0166, "Vsmall"}, {0167, "Wsmall"}, {0170, "Xsmall"}, {0171, "Ysmall"}, {0172, "Zsmall"},
    {0173, "colonmonetary"}, {0174, "onefitted"}, {0175, "rupiah"}, {0176, "Tildesmall"},
    {0241, "exclamdownsmall"}, {0242, "centoldstyle"}, {0243, "Lslashsmall"}, {0246, "Scaronsmall"},
    {0247, "Zcaronsmall"}, {0250, "Dieresissmall"}, {0251, "Brevesmall"}, {0252, "Caronsmall"},
    {0254, "Dotaccentsmall"}, {0257, "Macronsmall"}, {0262, "figuredash"}, {0263, "hypheninferior"},
    {0266, "Ogoneksmall"}, {0267, "Ringsmall"}, {0270, "Cedillasmall"}, {0274, "onequarter"}, {0275, "onehalf"},
    {0276, "threequarters"}, {0277, "questiondownsmall"}, {0300, "oneeighth"}, {0301, "threeeighths"},
    {0302, "fiveeighths"}, {0303, "seveneighths"}, {0304, "onethird"}, {0305, "twothirds"}, {0310, "zerosuperior"},
    {0311, "onesuperior"}, {0312, "twosuperior"}, {0313, "threesuperior"}, {0314, "foursuperior"},
    {0315, "fivesuperior"}, {0316, "sixsuperior"}, {0317, "sevensuperior"}, {0320, "eightsuperior"},
    {0321, "ninesuperior"}, {0322, "zeroinferior"}, {0323, "oneinferior"}, {0324, "twoinferior"},
    {0325, "threeinferior"}, {0326, "fourinferior"}, {0327, "fiveinferior"}, {0330, "sixinferior"},
    {0331, "seveninferior"}, {0332, "eightinferior"}, {0333, "nineinferior"}, {0334, "centinferior"},
    {0335, "dollarinferior"}, {0336, "periodinferior"}, {0337, "commainferior"}, {0340, "Agravesmall"},
    {0341, "Aacutesmall"}, {0342, "Acircumflexsmall"}, {0343, "Atildesmall"}, {0344, "Adieresissmall"},
    {0345, "Aringsmall"}, {0346, "AEsmall"}, {0347, "Ccedillasmall"}, {0350, "Egravesmall"}, {0351, "Eacutesmall"},
    {0352, "Ecircumflexsmall"}, {0353, "Edieresissmall"}, {0354, "Igravesmall"}, {0355, "Iacutesmall"},
    {0356, "Icircumflexsmall"}, {0357, "Idieresissmall"}, {0360, "Ethsmall"}, {0361, "Ntildesmall"},
    {0362, "Ogravesmall"}, {0363, "Oacutesmall"}, {0364, "Ocircumflexsmall"}, {0365, "Otildesmall"},
    {0366, "Odieresissmall"}, {0367, "OEsmall"}, {0370, "Oslashsmall"}, {0371, "Ugravesmall"},
    {0372, "Uacutesmall"}, {0373, "Ucircumflexsmall"}, {0374, "Udieresissmall"}, {0375, "Yacutesmall"},
    {0376, "Thornsmall"}, {0377, "Ydieresissmall"},
};

// CFF standard strings 229..378, in SID order.
const char kExpertStrings[] =
    "exclamsmall Hungarumlautsmall dollaroldstyle dollarsuperior ampersandsmall Acutesmall "
    "parenleftsuperior parenrightsuperior twodotenleader onedotenleader zerooldstyle oneoldstyle "
    "twooldstyle threeoldstyle fouroldstyle fiveoldstyle sixoldstyle sevenoldstyle eightoldstyle "
    "nineoldstyle commasuperior threequartersemdash periodsuperior questionsmall asuperior bsuperior "
    "centsuperior dsuperior esuperior isuperior lsuperior msuperior nsuperior osuperior rsuperior "
    "ssuperior tsuperior ff ffi ffl parenleftinferior parenrightinferior Circumflexsmall hyphensuperior "
    "Gravesmall Asmall Bsmall Csmall Dsmall Esmall Fsmall Gsmall Hsmall Ismall Jsmall Ksmall Lsmall "
    "Msmall Nsmall Osmall Psmall Qsmall Rsmall Ssmall Tsmall Usmall Vsmall Wsmall Xsmall Ysmall Zsmall "
    "colonmonetary onefitted rupiah Tildesmall exclamdownsmall centoldstyle Lslashsmall Scaronsmall "
    "Zcaronsmall Dieresissmall Brevesmall Caronsmall Dotaccentsmall Macronsmall figuredash "
    "hypheninferior Ogoneksmall Ringsmall Cedillasmall questiondownsmall oneeighth threeeighths "
    "fiveeighths seveneighths onethird twothirds zerosuperior foursuperior fivesuperior sixsuperior "
    "sevensuperior eightsuperior ninesuperior zeroinferior oneinferior twoinferior threeinferior "
    "fourinferior fiveinferior sixinferior seveninferior eightinferior nineinferior centinferior "
    "dollarinferior periodinferior commainferior Agravesmall Aacutesmall Acircumflexsmall Atildesmall "
    "Adieresissmall Aringsmall AEsmall Ccedillasmall Egravesmall Eacutesmall Ecircumflexsmall "
    "Edieresissmall Igravesmall Iacutesmall Icircumflexsmall Idieresissmall Ethsmall Ntildesmall "
    "Ogravesmall Oacutesmall Ocircumflexsmall Otildesmall Odieresissmall OEsmall Oslashsmall "
    "Ugravesmall Uacutesmall Ucircumflexsmall Udieresissmall Yacutesmall Thornsmall Ydieresissmall";
// SID of the first word in kExpertStrings; the word at position n has SID 229 + n. So exclamsmall
// is at position 0, dollaroldstyle at position 2 with SID 231, and Ydieresissmall at position 149
// with SID 378, which makes 150 words. Adding, removing or reordering a word shifts the names of
// the SIDs after it, and the charsets would then lead to wrong glyph names.
constexpr uint32_t kFirstExpertSid = 229;
constexpr uint32_t kLastExpertSid = 378;

// Charset 1: .notdef, then the expert glyphs, with the standard SIDs they share
// (space, comma, hyphen, period, fraction, colon, semicolon, fi, fl, fractions, superiors).
const uint16_t kExpertCharset[] = {
    0,   1,   229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 13,  14,  15,  99,  239, 240, 241, 242,
    243, 244, 245, 246, 247, 248, 27,  28,  249, 250, 251, 252, 253, 254, 255, 256, 257, 258, 259, 260,
    261, 262, 263, 264, 265, 266, 109, 110, 267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278,
    279, 280, 281, 282, 283, 284, 285, 286, 287, 288, 289, 290, 291, 292, 293, 294, 295, 296, 297, 298,
    299, 300, 301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311, 312, 313, 314, 315, 316, 317, 318,
    319, 158, 155, 163, 320, 321, 322, 323, 324, 325, 326, 150, 164, 169, 327, 328, 329, 330, 331, 332,
    333, 334, 335, 336, 337, 338, 339, 340, 341, 342, 343, 344, 345, 346, 347, 348, 349, 350, 351, 352,
    353, 354, 355, 356, 357, 358, 359, 360, 361, 362, 363, 364, 365, 366, 367, 368, 369, 370, 371, 372,
    373, 374, 375, 376, 377, 378,
};

// Charset 2: the figures, fractions, ligatures and punctuation of charset 1, without the small capitals.
const uint16_t kExpertSubsetCharset[] = {
    0,   1,   231, 232, 235, 236, 237, 238, 13,  14,  15,  99,  239, 240, 241, 242, 243, 244, 245, 246,
    247, 248, 27,  28,  249, 250, 251, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263, 264, 265,
    266, 109, 110, 267, 268, 269, 270, 272, 300, 301, 302, 305, 314, 315, 158, 155, 163, 320, 321, 322,
    323, 324, 325, 326, 150, 164, 169, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336, 337, 338, 339,
    340, 341, 342, 343, 344, 345, 346,
};

// Expands a code list into a table indexed directly by code. Taking the list as a reference to an
// array keeps its length N, so an entry can be added without a count to update. If a code were
// listed twice, the later entry would win. The table holds pointers to the list's string literals,
// not copies of the names.
template <std::size_t N>
std::array<const char*, 256> codeTable(const CodeName (&list)[N]) {
    // The empty braces set all 256 pointers to null; without them unlisted codes would hold
    // garbage, and null is what marks an unused code.
    std::array<const char*, 256> t{};
    for (const CodeName& e : list) t[e.code] = e.name;
    return t;
}

}  // namespace

// encodingNames hands this table out for BaseEncoding::MacExpert. It has 256 entries, so any byte
// can index it, but an entry may be null: code 0101 has none, while 0207 gives Aacutesmall.
const char* const* macExpertEncoding() {
    // Built on the first call, and the language guarantees a single initialisation even when first
    // calls run at the same time. Being static, the table outlives the call, which the returned
    // pointer needs.
    static const std::array<const char*, 256> table = codeTable(kMacExpert);
    return table.data();
}

// Works like macExpertEncoding but over the CFF list, so the same code can name another glyph:
// 0276 gives threequarters here and AEsmall there. It suits a CFF font that selects predefined
// encoding 1, not a PDF encoding name.
const char* const* cffExpertEncoding() {
    static const std::array<const char*, 256> table = codeTable(kCffExpertEncoding);
    return table.data();
}

// Maps an SID to its name, or to null outside 229 to 378. SID 300 gives index 71, colonmonetary;
// SID 13, the comma in both charsets, gives null and has to be looked up among the other standard
// strings. The pointer belongs to the static list, which is not changed after it is built, so it
// stays valid between calls.
const char* cffExpertString(uint32_t sid) {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        // Extraction splits at white space, so each source line of kExpertStrings but the last
        // must end in a space. Otherwise two names would fuse into one and those after it would
        // move down by one SID.
        std::istringstream in(kExpertStrings);
        std::string w;
        while (in >> w) v.push_back(w);
        return v;
    }();
    // The subtraction is unsigned, so SID 228 would wrap to a huge number; the first test turns it
    // away before that. The size test keeps the index inside the list even if the words and the
    // two constants stop matching.
    if (sid < kFirstExpertSid || sid > kLastExpertSid || sid - kFirstExpertSid >= names.size()) return nullptr;
    return names[sid - kFirstExpertSid].c_str();
}

// Gives the charset as a pointer and an entry count, without a copy. The position is the glyph
// index and the value is the SID: glyph 0 is .notdef, glyph 2 has SID 229, exclamsmall, and glyph
// 12 has SID 13, comma. An index at or beyond the count has no entry.
CffCharsetTable cffExpertCharset() {
    // The division turns bytes into entries: 332 / 2 = 166. It works because the array itself is
    // named; on a pointer, sizeof would measure the pointer.
    return {kExpertCharset, sizeof kExpertCharset / sizeof kExpertCharset[0]};
}

// Same layout as cffExpertCharset, but glyph indexes differ because the left-out glyphs close up:
// glyph 2 is SID 231, dollaroldstyle, here and SID 229, exclamsmall, there. The subset has 87
// entries, so its last glyph is 86, with SID 346, commainferior.
CffCharsetTable cffExpertSubsetCharset() {
    return {kExpertSubsetCharset, sizeof kExpertSubsetCharset / sizeof kExpertSubsetCharset[0]};
}

}  // namespace pdf
