// Comparing text that came out of the control or the program with a document's known text: line by
// line, blanks at either end ignored, as the document's text does not fix them.
#pragma once
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace readertext {

inline std::wstring widen(const std::string& s, UINT cp) {
    if (s.empty()) return {};
    int n = MultiByteToWideChar(cp, 0, s.data(), int(s.size()), nullptr, 0);
    std::wstring w(std::size_t(n), L'\0');
    MultiByteToWideChar(cp, 0, s.data(), int(s.size()), &w[0], n);
    return w;
}

inline std::string narrow(const std::wstring& w, UINT cp) {
    if (w.empty()) return {};
    int n = WideCharToMultiByte(cp, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(std::size_t(n), '\0');
    WideCharToMultiByte(cp, 0, w.data(), int(w.size()), &s[0], n, nullptr, nullptr);
    return s;
}

inline std::vector<std::wstring> lines(const std::wstring& text) {
    std::vector<std::wstring> out;
    std::wstring line;
    auto flush = [&] {
        const auto b = line.find_first_not_of(L" \t");
        if (b != std::wstring::npos) out.push_back(line.substr(b, line.find_last_not_of(L" \t") - b + 1));
        line.clear();
    };
    for (wchar_t c : text) {
        if (c == L'\r' || c == L'\n') flush();
        else line.push_back(c);
    }
    flush();
    return out;
}

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The document's text as it should come back through the system code page: characters the code
// page lacks turn into its replacement character, nothing else changes.
inline std::vector<std::wstring> expectedThroughCodePage(const std::wstring& text) {
    return lines(widen(narrow(text, CP_ACP), CP_ACP));
}

}  // namespace readertext
