# mf_library(NAME "dir1;dir2" DEPS libs...): a static library of every .cpp below the folders.
# A folder with no sources yet gives an interface library, so the tree always configures.
# MF_SOURCE_ASSETS: where the content is found when nothing else is said (the source tree's
# assets/; the browser build sets MF_ASSETS_AT to the folder its file system holds them in).
if(NOT DEFINED MF_ASSETS_AT)
  set(MF_ASSETS_AT ${CMAKE_SOURCE_DIR}/assets)
endif()
function(mf_library name dirs)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${name} PUBLIC MF_SOURCE_ASSETS="${MF_ASSETS_AT}")
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    target_compile_definitions(${name} INTERFACE MF_SOURCE_ASSETS="${MF_ASSETS_AT}")
  endif()
endfunction()

# mf_test_folder(FOLDER LIBS...): one GoogleTest binary per folder under tests/, run by ctest
# from the repository root so tests can read assets/ and tests/data/.
function(mf_test_folder folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(name test_${folder})
  string(REPLACE "/" "_" name ${name})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE MF_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
                                             MF_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Test sources are compiled without optimisation in every tree: they are half of a tree's
  # compile (gtest's macros are slow to optimise, twice as slow at -O2 as at -O0) and little of
  # its run, whose work is done by the game's own libraries, optimised as the tree says.
  target_compile_options(${name} PRIVATE -O0)
  add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
endfunction()
