// The installer as a user meets it, under Wine in a fresh prefix: installed silently over an older
// version, its files, version resources, control registration, Add/Remove entry and shortcut
// checked, the installed program used from the shortcut's working folder, installed again over
// itself, uninstalled silently. CTest runs each suite as one step, in that order.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/ids.h"
#include "installer_test_config.h"
#include "e2e/program_driver.h"
#include "text_lines.h"

using namespace readere2e;
using namespace readertext;

namespace {

// Ten minutes, 600000 ms. runToTheEnd applies it twice, first to the started process and then to
// whatever is left in its job, so one call may wait up to twenty.
constexpr DWORD kSetupMs = 10 * 60 * 1000;  // only stops a hung run: Wine on a loaded machine
constexpr DWORD kProgramMs = 120000;
// PRODUCT is a string literal macro joined on at compile time; beside an L"" literal it becomes
// wide too. The same trick gives L"" VERSION and the others below.
constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" PRODUCT;

// For the paths and names that the build passes in as narrow literals, read here as UTF-8. Text
// that the program itself writes goes through CP_ACP instead.
std::wstring wide(const std::string& s) { return widen(s, CP_UTF8); }

// The path comes back without a trailing backslash, so callers add their own.
std::wstring folder(int csidl) {
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

// The 32-bit installer uses the 32-bit Program Files, the 64-bit one the 64-bit folder: in both
// cases the one this test's own bitness sees.
std::wstring installDir() { return folder(CSIDL_PROGRAM_FILES) + L"\\" PRODUCT; }
// The all-users Start menu, matching a machine-wide installation; the link lies directly in
// Programs, not in a subfolder.
std::wstring shortcutPath() { return folder(CSIDL_COMMON_PROGRAMS) + L"\\" PRODUCT L".lnk"; }
std::wstring documents() { return folder(CSIDL_PERSONAL); }

// True for files and folders alike, since it only asks whether the path has attributes.
bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Windows paths ignore case, so the comparison does too (TRUE); -1 means the strings end at their
// NUL. Nothing is normalised: a short name or a forward slash counts as a difference.
bool samePath(std::wstring a, std::wstring b) {
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Names only, of files and folders, one level deep. A set, so tests can compare a folder's whole
// contents whatever order the file system lists them in. A missing folder gives the same empty set
// as an empty one.
std::set<std::wstring> entries(const std::wstring& dir) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L"..")) names.insert(fd.cFileName);
    } while (FindNextFileW(h, &fd));
    FindClose(h);
    return names;
}

// Bytes of the files in dir and all its subfolders, for checking EstimatedSize. An entry whose
// attributes cannot be read is left out of the sum.
ULONGLONG totalSize(const std::wstring& dir) {
    ULONGLONG total = 0;
    for (const std::wstring& name : entries(dir)) {
        const std::wstring path = dir + L"\\" + name;
        WIN32_FILE_ATTRIBUTE_DATA a;
        if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &a)) continue;
        // A file's size comes as two 32-bit halves, widened before the shift so the high one is
        // not lost: high 1 and low 5 make 4294967301 bytes.
        if (a.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) total += totalSize(path);
        else total += (ULONGLONG(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
    }
    return total;
}

// Binary mode keeps CR LF as it is on disk, which the README check and the byte-for-byte
// comparisons need. A file that cannot be opened reads as an empty string.
std::string readFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A null name reads the key's default value. A value that is missing or does not fit in 1024
// characters gives nullopt, which compares unequal to every string, so the EXPECT_EQ checks fail
// on it without testing for presence first.
std::optional<std::wstring> regString(HKEY root, const std::wstring& key, const wchar_t* name) {
    wchar_t value[1024] = {};
    DWORD bytes = sizeof value;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(value);
}

// As regString, for numbers: nullopt keeps a missing value apart from a stored 0.
std::optional<DWORD> regDword(HKEY root, const std::wstring& key, const wchar_t* name) {
    DWORD value = 0, bytes = sizeof value;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &bytes) != ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

// For keys that should be gone after uninstalling; the handle is closed at once so that the check
// does not hold the key open.
bool keyExists(HKEY root, const std::wstring& key) {
    HKEY h;
    if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

// Runs a command line and waits for it and every process it starts: an uninstaller runs on from
// a copy of itself in the temporary folder after the process started here has ended. Returns the
// first process's exit code, -1 if it could not start or did not end in time.
long runToTheEnd(std::wstring commandLine) {
    // Wine starts its desktop process from the first process that needs a window; started from
    // inside the job, it would never end, and neither would the wait.
    GetDesktopWindow();
    // Processes started by a member of a job join the job by default, so its count of active
    // processes also covers the ones whose handles are never seen here.
    HANDLE job = CreateJobObjectW(nullptr, nullptr);
    STARTUPINFOW si = {sizeof si};
    PROCESS_INFORMATION pi = {};
    // Started suspended so that it is in the job before it can run and start a child outside it.
    // CreateProcessW may write to the command line, hence the parameter taken by value and the
    // pointer to its own buffer.
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &si,
                        &pi)) {
        CloseHandle(job);
        return -1;
    }
    AssignProcessToJobObject(job, pi.hProcess);
    ResumeThread(pi.hThread);
    // Stays -1 unless the first process ends within the limit.
    long code = -1;
    if (WaitForSingleObject(pi.hProcess, kSetupMs) == WAIT_OBJECT_0) {
        DWORD c = 0;
        GetExitCodeProcess(pi.hProcess, &c);
        code = long(c);
    }
    // A fresh limit for the remaining processes. The unsigned subtraction in the loop gives the
    // right elapsed time even when the tick count wraps to zero.
    const DWORD t0 = GetTickCount();
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info = {};
    while (QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &info, sizeof info, nullptr) &&
           info.ActiveProcesses > 0 && GetTickCount() - t0 < kSetupMs)
        Sleep(50);
    // Something still running makes the run a failure, even if the first process returned 0.
    if (info.ActiveProcesses > 0) code = -1;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    // No kill-on-close limit was set on the job, so closing it does not end a process that
    // outlasted the wait.
    CloseHandle(job);
    return code;
}

// The quotes keep a path with spaces in one piece; /S is the silent switch, without which the
// installer would wait for a user. The tests expect 0.
long runSetup(const char* setupExe) { return runToTheEnd(L"\"" + wide(setupExe) + L"\" /S"); }

// Maps the file as data, so none of its code runs. An unreadable file or one without a manifest
// gives an empty string, in which the caller's search then finds nothing.
std::string manifestOf(const std::wstring& exe) {
    HMODULE m = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!m) return {};
    std::string text;
    if (HRSRC r = FindResourceW(m, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */))
        text.assign(static_cast<const char*>(LockResource(LoadResource(m, r))), SizeofResource(m, r));
    // The resource's bytes belong to the mapped module, so they are copied into text before this
    // unmaps it.
    FreeLibrary(m);
    return text;
}

// workingDir is the text stored in the link, which may hold environment variables;
// expandedWorkingDir is the real folder, for comparing and for starting the program.
struct Shortcut {
    std::wstring target, workingDir, expandedWorkingDir;
};

// Needs COM initialised on this thread, which the Installed fixture does. Gives nullopt if the
// link cannot be loaded.
std::optional<Shortcut> readShortcut(const std::wstring& lnk) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return std::nullopt;
    std::optional<Shortcut> out;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
        if (SUCCEEDED(file->Load(lnk.c_str(), STGM_READ))) {
            wchar_t target[MAX_PATH] = {}, dir[MAX_PATH] = {}, expanded[MAX_PATH] = {};
            // SLGP_RAWPATH returns the target as stored, so a variable in it would not be expanded
            // and the tests' path comparison would fail.
            link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
            link->GetWorkingDirectory(dir, MAX_PATH);
            ExpandEnvironmentStringsW(dir, expanded, MAX_PATH);
            out = Shortcut{target, dir, expanded};
        }
        file->Release();
    }
    link->Release();
    return out;
}

// The checks of an installation: they read shortcuts and create the control, through COM.
class Installed : public testing::Test {
protected:
    // Makes the test's thread a single-threaded apartment, the kind that a control registered as
    // "Apartment" is created in directly.
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};
// The same fixture under another suite name, so that CTest can run the conversion as a step of its
// own, between the checks and the reinstallation.
class Convert : public Installed {};

}  // namespace

// Installing over an older installation and over the same version are what a user does to update
// or to repair; both must leave one complete installation of this version.
TEST(Install, SilentlyOverAnOlderVersion) {
    // An earlier installation would make the steps below prove nothing, so the test stops here.
    ASSERT_FALSE(exists(installDir())) << "the prefix is not fresh";
    ASSERT_EQ(runSetup(OLDER_SETUP_EXE), 0);
    // Proves that the older version really was there, so that the change of DisplayVersion below
    // comes from the second setup.
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion"), std::wstring(L"" OLDER_VERSION));
    EXPECT_TRUE(exists(installDir() + L"\\PdfText.exe"));
    ASSERT_EQ(runSetup(SETUP_EXE), 0);
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion"), std::wstring(L"" VERSION));
}

TEST(Reinstall, SilentlyOverTheSameVersionKeepsTheUsersFiles) {
    // The files that the Convert step left in the documents folder, read before setup runs so that
    // any change to them shows.
    const std::string pdf = readFile(documents() + L"\\1.pdf"), text = readFile(documents() + L"\\temp.txt");
    ASSERT_EQ(runSetup(SETUP_EXE), 0);
    EXPECT_EQ(regString(HKEY_LOCAL_MACHINE, kUninstallKey, L"DisplayVersion"), std::wstring(L"" VERSION));
    EXPECT_EQ(readFile(documents() + L"\\1.pdf"), pdf);
    EXPECT_EQ(readFile(documents() + L"\\temp.txt"), text);
}

TEST_F(Installed, FilesAreTheBuildsAndNothingElse) {
    const std::wstring dir = installDir();
    EXPECT_EQ(entries(dir), (std::set<std::wstring>{L"PdfText.exe", L"pdfreader.dll", L"README.txt", L"notices",
                                                      L"uninstall.exe"}));
    // Compared as a whole, not printed: a failing comparison of megabytes would print them.
    for (const auto& [installed, built] : {std::pair<std::wstring, std::wstring>{dir + L"\\PdfText.exe", wide(BUILD_PROGRAM)},
                                           {dir + L"\\pdfreader.dll", wide(BUILD_CONTROL)}}) {
        const std::string a = readFile(installed), b = readFile(built);
        EXPECT_TRUE(!a.empty() && a == b) << narrow(installed, CP_UTF8) << ": " << a.size() << " bytes, the build's "
                                          << b.size();
    }
    const std::string readme = readFile(dir + L"\\README.txt");
    EXPECT_NE(readme.find(PRODUCT " " VERSION), std::string::npos);
    EXPECT_NE(readme.find("1.pdf"), std::string::npos);
    EXPECT_NE(readme.find("\r\n"), std::string::npos) << "a Windows text file";
}

TEST_F(Installed, NoticesForTheEngineDataAndEveryStaticLibrary) {
    std::set<std::wstring> expected;
    for (const char* name : {NOTICE_NAMES}) expected.insert(wide(name));
    // Again exact both ways: a notice without an entry in NOTICE_NAMES fails, and so does an entry
    // without a notice.
    EXPECT_EQ(entries(installDir() + L"\\notices"), expected);
    for (const std::wstring& name : expected)
        EXPECT_GT(readFile(installDir() + L"\\notices\\" + name).size(), 100u) << narrow(name, CP_UTF8);
    // The statically linked libraries' texts are Debian's, whole.
    struct Source { const char* notice; const char* debianCopyright; };
    for (const Source& s : std::initializer_list<Source>{STATIC_NOTICES}) {
        const std::string notice = readFile(installDir() + L"\\notices\\" + wide(s.notice));
        // Wine maps drive Z: to the root of the Unix file system, so the prefix turns the build
        // machine's absolute path into one that Windows calls can open.
        const std::string original = readFile(wide(std::string("Z:") + s.debianCopyright));
        // Searching for an empty string succeeds at position 0, so an unreadable original would
        // otherwise pass the check below.
        ASSERT_FALSE(original.empty()) << s.debianCopyright;
        EXPECT_NE(notice.find(original), std::string::npos) << s.notice;
    }
}

// The program, the control and the installer itself say the project's version and name.
TEST_F(Installed, VersionResourcesCarryTheProjectsVersion) {
    // description is the exact FileDescription expected; null asks only that it contain the
    // product's name.
    struct File { std::wstring path; const wchar_t* description; };
    const File files[] = {{installDir() + L"\\PdfText.exe", nullptr},
                          {installDir() + L"\\pdfreader.dll", nullptr},
                          {wide(SETUP_EXE), L"" PRODUCT L" " VERSION L" setup"}};
    for (const File& f : files) {
        SCOPED_TRACE(narrow(f.path, CP_UTF8));
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeW(f.path.c_str(), &ignored);
        ASSERT_GT(size, 0u);
        std::vector<char> block(size);
        ASSERT_TRUE(GetFileVersionInfoW(f.path.c_str(), 0, size, block.data()));
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT len = 0;
        // The root block "\\" holds the numeric versions. The pointer returned points into block,
        // so block must outlive it and nothing is freed.
        ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &len));
        // Each DWORD packs two 16-bit numbers: version 1.2.3 gives 0x00010002 here and 0x00030000
        // in the next, whose low half, the fourth number, must be 0.
        EXPECT_EQ(fixed->dwFileVersionMS, DWORD(VERSION_MAJOR << 16 | VERSION_MINOR));
        EXPECT_EQ(fixed->dwFileVersionLS, DWORD(VERSION_PATCH << 16));
        EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
        EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
        auto value = [&](const wchar_t* name) -> std::wstring {
            wchar_t* text = nullptr;
            UINT n = 0;
            const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
            if (!VerQueryValueW(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &n) || !text) return L"<none>";
            return text;
        };
        EXPECT_EQ(value(L"FileVersion"), L"" VERSION);
        EXPECT_EQ(value(L"ProductVersion"), L"" VERSION);
        EXPECT_EQ(value(L"ProductName"), L"" PRODUCT);
        EXPECT_EQ(value(L"CompanyName"), L"" PUBLISHER);
        EXPECT_EQ(value(L"LegalCopyright"), L"" COPYRIGHT);
        if (f.description) EXPECT_EQ(value(L"FileDescription"), f.description);
        else EXPECT_NE(value(L"FileDescription").find(L"" PRODUCT), std::wstring::npos);
    }
}

TEST_F(Installed, SetupAndUninstallerAskForAdministratorRights) {
    for (const std::wstring& exe : {wide(SETUP_EXE), installDir() + L"\\uninstall.exe"})
        EXPECT_NE(manifestOf(exe).find("level=\"requireAdministrator\""), std::string::npos) << narrow(exe, CP_UTF8);
}

// Registered for the whole machine, and what a host creates is the installed DLL.
TEST_F(Installed, ControlIsRegisteredFromProgramFiles) {
    const std::wstring clsidKey = std::wstring(L"CLSID\\") + reader::kClsidText;
    // Read from HKEY_LOCAL_MACHINE because HKEY_CLASSES_ROOT merges in the current user's classes
    // and could not prove a machine-wide registration. The null name is the default value, the
    // DLL's path.
    const auto server = regString(HKEY_LOCAL_MACHINE, L"Software\\Classes\\" + clsidKey + L"\\InprocServer32", nullptr);
    ASSERT_TRUE(server);
    EXPECT_TRUE(samePath(*server, installDir() + L"\\pdfreader.dll")) << narrow(*server, CP_UTF8);
    EXPECT_EQ(regString(HKEY_CLASSES_ROOT, clsidKey + L"\\InprocServer32", L"ThreadingModel"),
              std::wstring(L"Apartment"));
    IUnknown* control = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_AcroPDF, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&control)),
              S_OK);
    wchar_t loaded[MAX_PATH] = {};
    // GetModuleHandleW finds only a module that is already loaded, so this has to follow the
    // creation above and come before the control is released. The path shows which copy of the DLL
    // COM picked.
    GetModuleFileNameW(GetModuleHandleW(L"pdfreader.dll"), loaded, MAX_PATH);
    EXPECT_TRUE(samePath(loaded, installDir() + L"\\pdfreader.dll")) << narrow(loaded, CP_UTF8);
    control->Release();
}

TEST_F(Installed, AddRemoveProgramsEntry) {
    const HKEY m = HKEY_LOCAL_MACHINE;
    const std::wstring dir = installDir();
    EXPECT_EQ(regString(m, kUninstallKey, L"DisplayName"), std::wstring(L"" PRODUCT));
    EXPECT_EQ(regString(m, kUninstallKey, L"DisplayVersion"), std::wstring(L"" VERSION));
    EXPECT_EQ(regString(m, kUninstallKey, L"Publisher"), std::wstring(L"" PUBLISHER));
    // The quotes are part of the stored value: the Program Files path has a space. The Uninstall
    // test runs this string as it stands, with /S added.
    EXPECT_EQ(regString(m, kUninstallKey, L"UninstallString"), L"\"" + dir + L"\\uninstall.exe\"");
    EXPECT_EQ(regString(m, kUninstallKey, L"QuietUninstallString"), L"\"" + dir + L"\\uninstall.exe\" /S");
    EXPECT_EQ(regString(m, kUninstallKey, L"DisplayIcon"), L"\"" + dir + L"\\PdfText.exe\",0");
    EXPECT_EQ(regString(m, kUninstallKey, L"InstallLocation"), dir);
    EXPECT_EQ(regDword(m, kUninstallKey, L"NoModify"), DWORD(1));
    EXPECT_EQ(regDword(m, kUninstallKey, L"NoRepair"), DWORD(1));
    // In KiB, from the installed files (each file's size rounds on its own).
    const auto size = regDword(m, kUninstallKey, L"EstimatedSize");
    ASSERT_TRUE(size);
    // The tolerance of 16 KiB leaves room for rounding per file: with 10000 KiB on disk, an entry
    // of 10012 passes and one of 10017 fails.
    const double kib = double(totalSize(dir)) / 1024;
    EXPECT_NEAR(double(*size), kib, 16.0);
}

TEST_F(Installed, StartMenuShortcutStartsTheProgramInTheUsersDocuments) {
    const auto link = readShortcut(shortcutPath());
    ASSERT_TRUE(link) << narrow(shortcutPath(), CP_UTF8);
    EXPECT_TRUE(samePath(link->target, installDir() + L"\\PdfText.exe")) << narrow(link->target, CP_UTF8);
    // The expanded folder is compared, while a failure prints the text stored in the link, where a
    // wrong variable can be seen.
    EXPECT_TRUE(samePath(link->expandedWorkingDir, documents())) << narrow(link->workingDir, CP_UTF8);
}

// The installed program, started where its shortcut starts it, converts a document in one click.
TEST_F(Convert, ADocumentInOneClickInTheShortcutsWorkingFolder) {
    const auto link = readShortcut(shortcutPath());
    ASSERT_TRUE(link);
    // Runs in the real documents folder, not in a temporary one: the Reinstall and Uninstall
    // suites look there for the 1.pdf and temp.txt of this test.
    ProgramDriver run(narrow(link->target, CP_ACP), narrow(link->expandedWorkingDir, CP_ACP));
    run.copyIn(wide(E2E_FIXTURES "/chinese.pdf"), "1.pdf");
    ASSERT_TRUE(run.start(kProgramMs));
    run.click(Command::Convert);
    // A file can exist before all of it is written, so the test also waits for the program to be
    // idle before it reads the text.
    ASSERT_TRUE(waitForFile(run.path("temp.txt"), kProgramMs));
    ASSERT_TRUE(run.waitIdle(kProgramMs));
    // temp.txt is in the ANSI code page and the expected text in UTF-8, so each is widened from
    // its own encoding before the lines are compared.
    EXPECT_EQ(lines(widen(run.read("temp.txt"), CP_ACP)),
              expectedThroughCodePage(wide(slurp(E2E_FIXTURES "/chinese.txt"))));
    EXPECT_EQ(run.close(kProgramMs), 0);
}

// Everything the installer made goes, as the Add/Remove entry runs it; the user's files stay.
TEST(Uninstall, SilentlyRemovesEverythingItMadeAndNothingElse) {
    const std::wstring docs = documents();
    // Taken before uninstalling, so that both a deleted and an added file show up in the
    // comparison at the end.
    const std::set<std::wstring> userFiles = entries(docs);
    ASSERT_TRUE(userFiles.count(L"1.pdf") && userFiles.count(L"temp.txt")) << "the conversion step left no files";
    const std::string text = readFile(docs + L"\\temp.txt");
    // Read first, because the uninstaller deletes the key that holds it.
    const auto uninstall = regString(HKEY_LOCAL_MACHINE, kUninstallKey, L"UninstallString");
    ASSERT_TRUE(uninstall);
    ASSERT_EQ(runToTheEnd(*uninstall + L" /S"), 0);

    // Holds only because runToTheEnd waited for the uninstaller's copy in the temporary folder as
    // well. The shared parent folders, checked next to what was in them, must survive.
    EXPECT_FALSE(exists(installDir()));
    EXPECT_TRUE(exists(folder(CSIDL_PROGRAM_FILES)));
    EXPECT_FALSE(exists(shortcutPath()));
    EXPECT_TRUE(exists(folder(CSIDL_COMMON_PROGRAMS)));
    EXPECT_FALSE(keyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    // The merged view is right here, unlike in the registration test: a key left in either the
    // machine's or the user's classes fails.
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, std::wstring(L"CLSID\\") + reader::kClsidText));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, reader::kProgId));
    EXPECT_FALSE(keyExists(HKEY_CLASSES_ROOT, reader::kVersionIndependentProgId));
    EXPECT_EQ(entries(docs), userFiles);
    EXPECT_EQ(readFile(docs + L"\\temp.txt"), text);
}
