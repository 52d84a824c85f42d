# One static library per source folder; its sources are the .cpp files of that
# folder (not of sub-folders, which are libraries of their own). A folder with no
# sources yet makes no library, so later folders can be declared up front.

set(PELORUM_PCH_CORE <QString> <QStringList> <QList> <QByteArray> <QVariant> <memory> <vector> <functional>)

# Every library shares one precompiled header and every test binary another: a
# header of its own per target cost each build about 140 MB of disk and a compile.
# A host links only Qt Core: GCC refuses a header made with a module definition
# its user lacks, and takes one whose user adds definitions the header never reads.
function(pelorum_pch_host name)
  cmake_parse_arguments(ARG "" "" "HEADERS;LINKS" ${ARGN})
  if(TARGET ${name})
    return()
  endif()
  set(_source "${CMAKE_BINARY_DIR}/${name}.cpp")
  if(NOT EXISTS "${_source}")
    file(WRITE "${_source}" "// Only hosts the shared precompiled header.\n")
  endif()
  add_library(${name} STATIC "${_source}")
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()

# A declared library that has no sources yet stands for its own dependencies,
# so links reach past it to what exists.
function(pelorum_resolve_deps out)
  set(_result "")
  foreach(d IN LISTS ARGN)
    if(d MATCHES "^pelorum_" AND NOT TARGET ${d})
      get_property(_sub GLOBAL PROPERTY PELORUM_DEPS_${d})
      pelorum_resolve_deps(_expanded ${_sub})
      list(APPEND _result ${_expanded})
    else()
      list(APPEND _result ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _result)
  set(${out} "${_result}" PARENT_SCOPE)
endfunction()

function(pelorum_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  set_property(GLOBAL PROPERTY PELORUM_DEPS_${name} "${ARG_DEPS}")
  file(GLOB _sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp"
       "${PROJECT_SOURCE_DIR}/src/${dir}/*.h")
  set(_has_cpp FALSE)
  foreach(s IN LISTS _sources)
    if(s MATCHES "\\.cpp$")
      set(_has_cpp TRUE)
    endif()
  endforeach()
  if(NOT _has_cpp)
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
  pelorum_resolve_deps(_deps ${ARG_DEPS})
  target_link_libraries(${name} PUBLIC ${_deps})
  pelorum_pch_host(pelorum_pch_library HEADERS ${PELORUM_PCH_CORE} LINKS Qt6::Core)
  target_precompile_headers(${name} REUSE_FROM pelorum_pch_library)
endfunction()

# One GoogleTest binary per test folder, registered with CTest. The shared test
# main sets up the Qt application object, a scripted message service and a
# private home folder.
function(pelorum_test name dir)
  cmake_parse_arguments(ARG "WIDGETS" "" "DEPS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       "${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp"
       "${PROJECT_SOURCE_DIR}/tests/${dir}/*.h")
  if(NOT _sources)
    return()
  endif()
  set(_deps "")
  foreach(d IN LISTS ARG_DEPS)
    if(d MATCHES "^pelorum_" AND NOT TARGET ${d})
      return()
    endif()
    list(APPEND _deps ${d})
  endforeach()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE pelorum_testmain ${_deps} GTest::gtest GTest::gmock)
  pelorum_pch_host(pelorum_pch_test HEADERS <gtest/gtest.h> ${PELORUM_PCH_CORE}
                   LINKS Qt6::Core GTest::gtest GTest::gmock)
  target_precompile_headers(${name} REUSE_FROM pelorum_pch_test)
  set(_home "${CMAKE_BINARY_DIR}/testhome/${name}")
  file(MAKE_DIRECTORY "${_home}")
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;HOME=${_home};XDG_CONFIG_HOME=${_home}/.config;XDG_DATA_HOME=${_home}/.local/share;XDG_CACHE_HOME=${_home}/.cache;PELORUM_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
