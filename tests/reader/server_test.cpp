// Registration and the class factory, as regsvr32 and CoCreateInstance use them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "control/ids.h"
#include "util/com_ptr.h"

namespace {

// Reads a string value below HKCR; a null name means the key's default value. A missing key, a
// value of another type and a text too long for the buffer all give "<missing>", so a comparison
// fails with something readable.
std::wstring regValue(const std::wstring& key, const wchar_t* name) {
    wchar_t buf[1024] = {};
    // The size is in bytes, not characters.
    DWORD size = sizeof(buf);
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buf, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buf;
}

const std::wstring kClsidKey = std::wstring(L"CLSID\\") + reader::kClsidText;

// Each call adds a reference to the module, which the caller gives back with FreeLibrary.
HMODULE loadServer() { return LoadLibraryW(READER_DLL); }

}  // namespace

// Reads what is already in the registry and registers nothing itself, so the server must have been
// registered before this runs.
TEST(Server, RegistrationIsMachineWideInProcApartment) {
    const std::wstring path = regValue(kClsidKey + L"\\InprocServer32", nullptr);
    EXPECT_NE(path.find(L"pdfreader.dll"), std::wstring::npos) << path;
    EXPECT_EQ(regValue(kClsidKey + L"\\InprocServer32", L"ThreadingModel"), L"Apartment");
    EXPECT_EQ(regValue(std::wstring(reader::kProgId) + L"\\CLSID", nullptr), reader::kClsidText);
    // Written under the machine's classes, which is what HKCR shows under Wine.
    HKEY k = nullptr;
    // HKCR merges the user's classes with the machine's, so the checks above would also pass for a
    // registration made for one user. Opening the machine's key directly tells the two apart.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, (L"Software\\Classes\\" + kClsidKey).c_str(), 0, KEY_READ, &k),
              ERROR_SUCCESS);
    if (k) RegCloseKey(k);
}

TEST(Server, FactoryMakesControlsAndRefusesWhatItCannot) {
    reader::ComPtr<IClassFactory> factory;
    ASSERT_EQ(CoGetClassObject(CLSID_AcroPDF, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                               factory.putVoid()), S_OK);
    reader::ComPtr<IUnknown> obj;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, obj.putVoid()), S_OK);
    reader::ComPtr<IUnknown> aggregated;
    // IID_IUnknown is the one interface that may be asked for when aggregating, so the refusal can
    // only be about the outer object.
    EXPECT_EQ(factory->CreateInstance(obj.get(), IID_IUnknown, aggregated.putVoid()), CLASS_E_NOAGGREGATION);
    reader::ComPtr<IUnknown> none;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, none.putVoid()), E_NOINTERFACE);
    // The lock is taken and given back in pairs; one left over would keep the server from
    // reporting that it can unload.
    EXPECT_EQ(factory->LockServer(TRUE), S_OK);
    EXPECT_EQ(factory->LockServer(FALSE), S_OK);
}

TEST(Server, UnloadOnlyWhenNothingIsAlive) {
    HMODULE dll = loadServer();
    ASSERT_NE(dll, nullptr);
    using CanUnload = HRESULT(STDAPICALLTYPE*)();
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    // The entry points are called directly, so that no reference held by COM itself disturbs the
    // count.
    auto canUnload = reinterpret_cast<CanUnload>(GetProcAddress(dll, "DllCanUnloadNow"));
    auto getClass = reinterpret_cast<GetClassObject>(GetProcAddress(dll, "DllGetClassObject"));
    ASSERT_TRUE(canUnload && getClass);
    // Expects that nothing from the server is alive in this process yet, so an object leaked by an
    // earlier test shows up here.
    EXPECT_EQ(canUnload(), S_OK);
    reader::ComPtr<IClassFactory> factory;
    ASSERT_EQ(getClass(CLSID_AcroPDF, IID_IClassFactory, factory.putVoid()), S_OK);
    EXPECT_EQ(canUnload(), S_FALSE);
    reader::ComPtr<IUnknown> obj;
    factory->CreateInstance(nullptr, IID_IUnknown, obj.putVoid());
    // With the factory gone, the next S_FALSE can only come from the control. This also shows that
    // the unchecked CreateInstance worked.
    factory.reset();
    EXPECT_EQ(canUnload(), S_FALSE);  // the control still lives
    obj.reset();
    EXPECT_EQ(canUnload(), S_OK);
    reader::ComPtr<IUnknown> other;
    EXPECT_EQ(getClass(CLSID_NULL, IID_IClassFactory, other.putVoid()), CLASS_E_CLASSNOTAVAILABLE);
    // The pointers must be empty by now, as their destructors run after this line and a Release
    // would call into unloaded code.
    FreeLibrary(dll);
}

// Changes the registration of the whole machine and so needs the right to write it. It has to end
// registered again, because other tests create the control through COM.
TEST(Server, UnregisterThenRegisterAgain) {
    HMODULE dll = loadServer();
    ASSERT_NE(dll, nullptr);
    using Entry = HRESULT(STDAPICALLTYPE*)();
    auto unreg = reinterpret_cast<Entry>(GetProcAddress(dll, "DllUnregisterServer"));
    auto reg = reinterpret_cast<Entry>(GetProcAddress(dll, "DllRegisterServer"));
    ASSERT_TRUE(unreg && reg);
    ASSERT_EQ(unreg(), S_OK);
    reader::ComPtr<IUnknown> obj;
    EXPECT_EQ(CoCreateInstance(CLSID_AcroPDF, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.putVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(unreg(), S_OK);  // a second time finds nothing to remove and still succeeds
    ASSERT_EQ(reg(), S_OK);
    EXPECT_EQ(CoCreateInstance(CLSID_AcroPDF, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.putVoid()), S_OK);
    // Released before FreeLibrary for the same reason as above: the destructor would come too
    // late.
    obj.reset();
    FreeLibrary(dll);
}
