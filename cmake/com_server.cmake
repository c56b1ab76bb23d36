# Exports the four entry points of an in-process COM server without decoration. On i686 they
# are __stdcall and carry @N suffixes that the .def aliases away; on x86_64 there are none.
# Further arguments name extern "C" __cdecl functions to export as well (undecorated on both).
function(com_server_exports target dllname)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(body "LIBRARY ${dllname}\nEXPORTS\n    DllGetClassObject = DllGetClassObject@12 PRIVATE\n    DllCanUnloadNow = DllCanUnloadNow@0 PRIVATE\n    DllRegisterServer = DllRegisterServer@0 PRIVATE\n    DllUnregisterServer = DllUnregisterServer@0 PRIVATE\n")
  else()
    set(body "LIBRARY ${dllname}\nEXPORTS\n    DllGetClassObject PRIVATE\n    DllCanUnloadNow PRIVATE\n    DllRegisterServer PRIVATE\n    DllUnregisterServer PRIVATE\n")
  endif()
  foreach(extra IN LISTS ARGN)
    string(APPEND body "    ${extra} PRIVATE\n")
  endforeach()
  file(WRITE ${def} "${body}")
  target_sources(${target} PRIVATE ${def})
  set_target_properties(${target} PROPERTIES PREFIX "")
endfunction()
