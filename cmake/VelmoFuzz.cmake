# A libFuzzer target with AddressSanitizer and UBSan, run over its seed inputs for a short
# fixed time as a test. It needs clang, so it is built beside the main build from the
# sources it tests; without clang (or its fuzzing runtime) the test is reported as skipped.
# QT links Qt Core and Gui (built with the system's compiler, the same C++ library).
#   velmo_fuzz_test(TEST name TARGET name SEEDS folder SOURCES ... [QT])
find_program(VELMO_CLANGXX NAMES clang++ clang++-16 clang++-15 clang++-14)
if(VELMO_CLANGXX AND NOT DEFINED VELMO_CLANG_FUZZER)
  set(_prueba ${CMAKE_BINARY_DIR}/prueba_fuzzer.cpp)
  file(WRITE ${_prueba}
    "#include <cstdint>\n#include <cstddef>\nextern \"C\" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }\n")
  execute_process(
    COMMAND ${VELMO_CLANGXX} -fsanitize=fuzzer,address ${_prueba} -o ${CMAKE_BINARY_DIR}/prueba_fuzzer
    RESULT_VARIABLE _r OUTPUT_QUIET ERROR_QUIET)
  if(_r EQUAL 0)
    set(VELMO_CLANG_FUZZER ON CACHE BOOL "clang can build libFuzzer targets")
  else()
    set(VELMO_CLANG_FUZZER OFF CACHE BOOL "clang can build libFuzzer targets")
  endif()
endif()

function(velmo_fuzz_test)
  cmake_parse_arguments(ARG "QT" "TEST;TARGET;SEEDS" "SOURCES" ${ARGN})
  if(NOT (VELMO_CLANGXX AND VELMO_CLANG_FUZZER))
    add_test(NAME ${ARG_TEST}
      COMMAND sh -c "echo 'clang with libFuzzer not available: ${ARG_TEST} skipped'; exit 77")
    set_tests_properties(${ARG_TEST} PROPERTIES SKIP_RETURN_CODE 77)
    return()
  endif()
  set(_bin ${CMAKE_CURRENT_BINARY_DIR}/fuzz/${ARG_TARGET})
  set(_qt "")
  if(ARG_QT)
    set(_qt -fPIC
        "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Gui,INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>"
        "-I$<JOIN:$<TARGET_PROPERTY:Qt6::Core,INTERFACE_INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>"
        $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Core>)
  endif()
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/fuzz)
  add_custom_command(OUTPUT ${_bin}
    COMMAND ${VELMO_CLANGXX} -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined
            -fno-sanitize-recover=undefined -I${PROJECT_SOURCE_DIR}/src -I${PROJECT_SOURCE_DIR}/tests/support
            ${ARG_SOURCES} ${_qt} -o ${_bin}
    DEPENDS ${ARG_SOURCES}
    COMMAND_EXPAND_LISTS
    COMMENT "Building the fuzz target ${ARG_TARGET} with clang")
  add_custom_target(fuzz_${ARG_TARGET} ALL DEPENDS ${_bin})
  add_test(NAME ${ARG_TEST}
    COMMAND ${PROJECT_SOURCE_DIR}/tests/support/fuzz/ejecuta.sh ${_bin}
            ${CMAKE_CURRENT_BINARY_DIR}/fuzz_corpus_${ARG_TARGET} ${ARG_SEEDS})
  set(_entorno "QT_QPA_PLATFORM=offscreen")
  if(ARG_QT)
    list(APPEND _entorno "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/fuzz/fugas_qt.supp")
  endif()
  set_tests_properties(${ARG_TEST} PROPERTIES TIMEOUT 120 ENVIRONMENT "${_entorno}")
endfunction()
