# isles_module(NAME DEPS ...): a static library from every .cpp in the calling folder.
# Include paths are rooted at the source tree, so headers are included as "engine/core/Debug.h".
function(isles_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A header-only module (or one still being written).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# isles_test(NAME DEPS ...): one GoogleTest executable from the .cpp files of the calling folder,
# its cases registered with CTest one by one so ctest -j spreads them.
function(isles_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  # Only this folder: a subfolder with its own CMakeLists.txt is another executable.
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  # GoogleTest's assertion macros expand to if/else, so an unbraced `if (x) EXPECT_...` is fine.
  target_compile_options(${name} PRIVATE -Wno-dangling-else)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endfunction()
