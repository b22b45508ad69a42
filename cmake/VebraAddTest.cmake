# vebra_add_test(): declares one test program and every ctest entry that runs it, in one place.
#
#   vebra_add_test(<target> SOURCES <file>... [LIBRARIES <lib>...] [DEFINITIONS <def>...]
#                  [USES_PROGRAM]
#                  RUN <name> [<run options>] [RUN <name> [<run options>]]...)
#   vebra_add_test(COMMAND <program> <arg>...
#                  RUN <name> [<run options>] [RUN ...]...)
#
# The first form builds the executable <target> from SOURCES, linked with LIBRARIES and the
# project's warnings, with tests/ on its include path (for support/). USES_PROGRAM makes it run
# the real program: it gets VEBRA_BINARY, the path of the vebra executable, and is built after it.
# The second form runs a command that is not a test executable of ours.
#
# Each RUN adds one ctest entry <name> that runs the executable (or the COMMAND). Run options:
#   ARGS <arg>...           arguments after the executable (a --gtest_filter, say)
#   X11                     on a private Xvfb of its own (tests/with-xvfb); without it the Qt
#                           tests choose the offscreen platform themselves
#   SCREEN <WxH>, DPI <n>   that Xvfb's screen size and density (Xft.dpi)
#   PLATFORM <name>         QT_QPA_PLATFORM on that server (xcb)
#   WRAP <command>...       a wrapper between the server and the executable, with its own "--"
#                           (tests/with-wm openbox --, dbus-run-session -- tests/with-atspi)
#   ENVIRONMENT <VAR=value>...  the entry's environment
#   LABELS <label>...       ctest labels; "palette" marks the tests that the test preset
#                           release-dark runs once more on a dark palette
#   PROPERTIES <prop> <value>...  any further test properties (RESOURCE_LOCK, TIMEOUT, ...)
include_guard(GLOBAL)

set(VEBRA_TESTS_DIR ${CMAKE_CURRENT_LIST_DIR}/../tests)
cmake_path(NORMAL_PATH VEBRA_TESTS_DIR)

function(vebra_add_test)
  # Cut the arguments into the head (what is built) and one segment per RUN.
  set(head)
  set(runs 0)
  foreach(argument IN LISTS ARGN)
    if(argument STREQUAL "RUN")
      math(EXPR runs "${runs} + 1")
      set(run_${runs})
    elseif(runs EQUAL 0)
      list(APPEND head "${argument}")
    else()
      list(APPEND run_${runs} "${argument}")
    endif()
  endforeach()
  if(runs EQUAL 0)
    message(FATAL_ERROR "vebra_add_test(${head}): no RUN, so no ctest entry")
  endif()

  # The head alone, so that a RUN's options never count as the head's.
  cmake_parse_arguments(TEST "USES_PROGRAM" "" "SOURCES;LIBRARIES;DEFINITIONS;COMMAND" ${head})
  if(TEST_SOURCES AND TEST_COMMAND)
    message(FATAL_ERROR "vebra_add_test(${head}): SOURCES and COMMAND exclude each other")
  endif()
  if(TEST_SOURCES)
    list(LENGTH TEST_UNPARSED_ARGUMENTS named)
    if(NOT named EQUAL 1)
      message(FATAL_ERROR "vebra_add_test(${head}): name exactly one target before SOURCES")
    endif()
    set(target ${TEST_UNPARSED_ARGUMENTS})
    add_executable(${target} ${TEST_SOURCES})
    target_link_libraries(${target} PRIVATE ${TEST_LIBRARIES} vebra_warnings)
    target_include_directories(${target} PRIVATE ${VEBRA_TESTS_DIR})
    if(TEST_DEFINITIONS)
      target_compile_definitions(${target} PRIVATE ${TEST_DEFINITIONS})
    endif()
    if(TEST_USES_PROGRAM)
      target_compile_definitions(${target} PRIVATE VEBRA_BINARY="$<TARGET_FILE:vebra>")
      add_dependencies(${target} vebra)
    endif()
    set(program $<TARGET_FILE:${target}>)
  elseif(TEST_COMMAND)
    if(TEST_UNPARSED_ARGUMENTS OR TEST_LIBRARIES OR TEST_DEFINITIONS OR TEST_USES_PROGRAM)
      message(FATAL_ERROR "vebra_add_test(${head}): a COMMAND test builds nothing")
    endif()
    set(program ${TEST_COMMAND})
  else()
    message(FATAL_ERROR "vebra_add_test(${head}): give SOURCES or COMMAND")
  endif()

  foreach(index RANGE 1 ${runs})
    cmake_parse_arguments(RUN "X11" "SCREEN;DPI;PLATFORM"
                          "ARGS;WRAP;ENVIRONMENT;LABELS;PROPERTIES" ${run_${index}})
    list(LENGTH RUN_UNPARSED_ARGUMENTS named)
    if(NOT named EQUAL 1)
      message(FATAL_ERROR "vebra_add_test(${head}): RUN ${run_${index}}: one name, then options")
    endif()
    set(name ${RUN_UNPARSED_ARGUMENTS})

    set(command)
    if(RUN_X11)
      list(APPEND command ${VEBRA_TESTS_DIR}/with-xvfb)
      if(DEFINED RUN_SCREEN)
        list(APPEND command --screen ${RUN_SCREEN})
      endif()
      if(DEFINED RUN_DPI)
        list(APPEND command --dpi ${RUN_DPI})
      endif()
      if(DEFINED RUN_PLATFORM)
        list(APPEND command --platform ${RUN_PLATFORM})
      endif()
      list(APPEND command --)
    elseif(DEFINED RUN_SCREEN OR DEFINED RUN_DPI OR DEFINED RUN_PLATFORM)
      message(FATAL_ERROR "vebra_add_test: ${name}: SCREEN, DPI and PLATFORM need X11")
    endif()
    list(APPEND command ${RUN_WRAP} ${program} ${RUN_ARGS})
    add_test(NAME ${name} COMMAND ${command})

    if(RUN_ENVIRONMENT)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${RUN_ENVIRONMENT}")
    endif()
    if(RUN_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${RUN_LABELS}")
    endif()
    if(RUN_PROPERTIES)
      set_tests_properties(${name} PROPERTIES ${RUN_PROPERTIES})
    endif()
  endforeach()
endfunction()
