# One library per folder: every .cpp of the folder (not its subfolders) is part of it,
# so adding a file needs no edit of a shared list.
#   velmo_library(NAME folder-relative-to-src DEPS ...)
function(velmo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdr CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(_src)
    add_library(${name} STATIC ${_src} ${_hdr})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test program per test folder: every .cpp of the folder, linked with the
# libraries it tests. GUI tests link test_support_gui (offscreen QApplication).
# SERIAL runs its tests alone (a heavy external program that would slow the others).
# LAPTOP gives the offscreen windows a laptop's 1280 x 720 screen instead of 800 x 800.
#   velmo_test(NAME DEPS ... [GUI] [SERIAL] [LAPTOP])
function(velmo_test name)
  cmake_parse_arguments(ARG "GUI;SERIAL;LAPTOP" "" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE test_support_gui ${ARG_DEPS})
  else()
    target_link_libraries(${name} PRIVATE test_support ${ARG_DEPS})
  endif()
  # Tests read the language files and the template database beside the programs.
  add_dependencies(${name} velmo_data plantilla_proyecto)
  target_compile_definitions(${name} PRIVATE
    VELMO_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VELMO_BIN_DIR="${VELMO_BIN_DIR}")
  set(_serie "")
  if(ARG_SERIAL)
    set(_serie RUN_SERIAL TRUE)
  endif()
  set(_plataforma "offscreen")
  if(ARG_LAPTOP)
    set(_plataforma "offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/support/gui/pantalla_portatil.json")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${_plataforma}" TIMEOUT 300 LABELS ${name} ${_serie})
endfunction()
