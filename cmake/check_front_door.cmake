# Front ends reach the engine through its api/ headers only. The front door folder also holds
# the few headers api/ re-exports (core/limits.h, core/status.h, model/), at the paths api/ names
# them by, so a direct include of those would compile: this check refuses it.
# cmake -DROOT=<source tree> [-DFRONTS="cli;reader;..."] -P check_front_door.cmake
if(NOT DEFINED FRONTS)
  set(FRONTS cli reader imports vcl ui app)
endif()
set(found "")
foreach(front ${FRONTS})
  file(GLOB_RECURSE sources ${ROOT}/${front}/*.cpp ${ROOT}/${front}/*.h)
  foreach(f ${sources})
    file(STRINGS ${f} inner REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](core|model|content|text|font|filters|crypt)/")
    if(inner)
      string(APPEND found "\n  ${f}: ${inner}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "front ends include engine headers other than api/:${found}")
endif()
