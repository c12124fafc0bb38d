# bd_warnings(target): our own code builds clean with these on.
function(bd_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

set(BD_ENGINE_MODULES "" CACHE INTERNAL "")
set(BD_REGISTERING_MODULES "" CACHE INTERNAL "")

# bd_tool(name [LIBS ...]): a build-time tool program of every .cpp in tools/<name>/.
function(bd_tool name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/${name}/*.cpp)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  bd_warnings(${name})
endfunction()

# bd_link_game(target): links the whole game. Components register themselves from static objects,
# so every module archive is linked whole; the plain link after it resolves their dependencies.
function(bd_link_game target)
  set(archives "")
  foreach(m ${BD_REGISTERING_MODULES})
    list(APPEND archives "$<TARGET_FILE:${m}>")
  endforeach()
  target_link_options(${target} PRIVATE "LINKER:--whole-archive" ${archives} "LINKER:--no-whole-archive")
  target_link_libraries(${target} PRIVATE bd_app)
endfunction()

# bd_module(name folder [DEPS ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]): a static library of every
# .cpp below folder; an empty folder gives an interface library so that later folders can link it.
function(bd_module name folder)
  cmake_parse_arguments(M "" "" "DEPS;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${M_DEPS} ${M_PUBLIC_LIBS} PRIVATE ${M_PRIVATE_LIBS})
    bd_warnings(${name})
    set(BD_REGISTERING_MODULES ${BD_REGISTERING_MODULES} ${name} CACHE INTERNAL "")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS} ${M_PUBLIC_LIBS})
  endif()
  if(folder MATCHES "^engine/")
    set(BD_ENGINE_MODULES ${BD_ENGINE_MODULES} ${name} CACHE INTERNAL "")
  endif()
endfunction()
