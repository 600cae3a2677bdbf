# Helpers shared by the build files.

# korvane_device_library(TARGET): what every library in the program's Device
# folder shares, plug-ins and the stand-in card layers alike.
#  - It lands in the Device folder and finds the libraries it needs beside
#    itself through $ORIGIN only, in the build tree as in any copy of the
#    program folder: no absolute build-tree path is written into it, so a copy
#    missing one of them fails to load instead of reaching back into the
#    build tree.
#  - It is built without STB_GNU_UNIQUE symbols (the static locals of inline
#    library code, such as std::to_string's digit table), which would keep it
#    mapped after its last dlclose: an unloaded plug-in is really gone.
function(korvane_device_library name)
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${KORVANE_DEVICE_DIR}
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "$ORIGIN"
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_options(${name} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
endfunction()

# korvane_plugin(NAME SOURCES...): a device plug-in, a MODULE library named
# exactly after the plug-in (no "lib" prefix) in the program's Device folder.
function(korvane_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "")
  korvane_device_library(${name})
  target_link_libraries(${name} PRIVATE korvane_plugin_api)
endfunction()

# korvane_core_area(NAME DIR): one area of the core (Qt Core at most: no
# widgets, no Gui, no I/O), a static library
# of every .cpp below DIR. Areas are separate libraries so that each builds and
# tests on its own.
function(korvane_core_area name)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
  endif()
endfunction()

# korvane_gtest(NAME LABEL SOURCES... LIBS ...): a GoogleTest binary registered
# with ctest, run from the build folder.
function(korvane_gtest name label)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KORVANE_BIN_DIR="${KORVANE_BIN_DIR}"
    KORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    KORVANE_FIXTURE_DIR="${CMAKE_BINARY_DIR}/fixtures")
  # Discovered tests take a single label: the test script loses list
  # separators. A binary whose tests exercise threads is labelled "thread"
  # (the thread-sanitizer run selects those), otherwise its first label.
  # Each test has a limit far above its run, under the sanitizers too, so
  # that a hang ends within minutes; thread tests run longest under the
  # thread sanitizer.
  if("thread" IN_LIST label)
    set(label thread)
    set(limit 300)
  else()
    list(GET label 0 label)
    set(limit 120)
  endif()
  # The sanitizer options (tests/CMakeLists.txt) reach the discovered tests
  # through `env` before the binary, for the same list-separator reason.
  if(KORVANE_TEST_ENV)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${KORVANE_TEST_ENV})
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS ${label} TIMEOUT ${limit} DISCOVERY_TIMEOUT 60)
endfunction()

# korvane_test_home(NAME VAR): a home of its own for one test (no test sees
# another's settings or files, and tests may run side by side), with the
# runtime folder private to its user as the desktop makes it (0700, else Qt
# warns and ignores it). VAR gets the environment that points there.
function(korvane_test_home name var)
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/config ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(${var} "HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_RUNTIME_DIR=${home}/run" PARENT_SCOPE)
endfunction()
