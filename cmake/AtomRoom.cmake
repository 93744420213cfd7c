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
  # Test outputs (pictures, user folders) go under the build folder, wherever the program is run from.
  target_compile_definitions(${name} PRIVATE ATOMROOM_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             ATOMROOM_BUILD_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "EGL_PLATFORM=surfaceless;SDL_VIDEODRIVER=offscreen")
endfunction()
