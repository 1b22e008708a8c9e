# busdrive_module(name [folders...]): a static library of every .cpp under the
# folders (default: the folder called `name`). A library whose folders hold no
# source yet builds from an empty file, so targets can link it already.
function(busdrive_module name)
  set(folders ${ARGN})
  if(NOT folders)
    set(folders ${name})
  endif()
  set(sources)
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# busdrive_test_suite(folder libs...): one test program per tests/<folder>.
function(busdrive_test_suite folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} test_support GTest::gtest_main GTest::gmock)
  # Test names only: the values of parameters print as bytes, pointers included.
  # Windows under test play on SDL's silent audio device, the same on every machine.
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "BUSDRIVE_SOURCE_DIR=${CMAKE_SOURCE_DIR};SDL_AUDIODRIVER=dummy")
endfunction()
