# Gives a Windows program or DLL a version resource made from the project's one version number.
# The .rc is generated whole (no #include of generated files), so windres' missing dependency
# tracking cannot leave a stale version behind: a new version rewrites the source itself.
function(add_version_resource target file_name description)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    set(VERSION_FILE_TYPE VFT_APP)
  else()
    set(VERSION_FILE_TYPE VFT_DLL)
  endif()
  set(VERSION_FILE_NAME ${file_name})
  set(VERSION_DESCRIPTION "${description}")
  set(_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${_rc} @ONLY)
  target_sources(${target} PRIVATE ${_rc})
endfunction()
