# One library per folder of src/: every .cpp and .h of the folder (not of its sub-folders).
function(pelmora_library target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.def)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# One test program per folder of tests/: every *_test.cpp of the folder, run by ctest.
function(pelmora_test_program target)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE pelmora_test_support ${ARG_DEPS})
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# One benchmark program per file of bench/.
function(pelmora_benchmark target source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_DEPS})
endfunction()
