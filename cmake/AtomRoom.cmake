# Most of a test file's compile time is parsing the standard library, glm, the JSON library and
# GoogleTest: each test program (and the content tool) precompiles them once; only headers from outside
# the project, so a change to the project's own headers rebuilds no precompiled header. The layers
# gain too little from one to pay for it.
option(ATOMROOM_PCH "Precompile the standard and third-party headers" ON)
set(ATOMROOM_PCH_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <filesystem> <fstream>
    <functional> <map> <memory> <mutex> <optional> <set> <span> <sstream> <string> <string_view>
    <thread> <typeindex> <unordered_map> <unordered_set> <variant> <vector>
    <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
# ccache caches a compile that uses a precompiled header only with this sloppiness.
if(ATOMROOM_PCH AND CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(ccache_sloppiness "$ENV{CCACHE_SLOPPINESS}")
  list(APPEND ccache_sloppiness pch_defines time_macros)
  list(JOIN ccache_sloppiness "," ccache_sloppiness)
  set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=${ccache_sloppiness} ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# atomroom_pch(<target> [headers...]): the shared list, and `headers`, precompiled for `target`.
function(atomroom_pch target)
  if(ATOMROOM_PCH)
    list(TRANSFORM ARGN PREPEND "$<$<COMPILE_LANGUAGE:CXX>:" OUTPUT_VARIABLE extra)
    list(TRANSFORM extra APPEND ">")
    set(headers ${ATOMROOM_PCH_HEADERS})
    list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
    list(TRANSFORM headers APPEND ">")
    target_precompile_headers(${target} PRIVATE ${headers} ${extra})
    # GCC 12 optimising with a precompiled header reports out-of-bounds copies inside the standard
    # library's string moves that are not there (the same files without one are clean); real
    # out-of-bounds accesses are the sanitizer build's to catch.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE
                             $<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds -Wno-stringop-overflow>)
    endif()
  endif()
endfunction()

# atomroom_layer(<name> [EXCLUDE <folder>] DEPS <targets...>)
# One shared library per architecture layer, from every .cpp under the layer's folder (but `folder`,
# when a layer builds a library of its own from it). Shared, so the classes' self-registration
# (reflection, module lists) runs whatever a program references.
function(atomroom_layer name)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ARG_EXCLUDE}/")
  endif()
  add_library(${name} SHARED ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_compile_definitions(${name} PUBLIC ATOMROOM_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endfunction()

# atomroom_tests(<name> <folder> LIBS <targets...>)
# One GoogleTest program per tested layer folder, from every .cpp under tests/<folder>.
function(atomroom_tests name folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_link_options(${name} PRIVATE -Wl,--no-as-needed)
  atomroom_pch(${name} <gtest/gtest.h> <gmock/gmock.h>)
  if(ATOMROOM_LIGHT_TESTS)
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  endif()
  if(ATOMROOM_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ATOMROOM_UNITY_BATCH})
    # A fixture in a test file's anonymous namespace is, in a batch, in an included file's: GCC then
    # warns of its linkage, which is the file's own as it was meant to be.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
  endif()
  # Test outputs (pictures, user folders) go under the build folder, wherever the program is run from.
  target_compile_definitions(${name} PRIVATE ATOMROOM_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             ATOMROOM_BUILD_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "EGL_PLATFORM=surfaceless;SDL_VIDEODRIVER=offscreen")
endfunction()
