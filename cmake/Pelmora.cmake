# Precompiled headers: the standard library and Qt headers that nearly every file reads are compiled
# once per build instead of once per file. The first library compiles them and every library, test
# program, benchmark and program reuses them, so all of them must be compiled with the same flags
# (GCC warns "not used because ..." otherwise). GoogleTest stays out: each test program defines its
# own folder macros (QT_TESTCASE_BUILDDIR), which a header compiled with GoogleTest and QtTest would
# have to match. Off by default: on an 8-core machine with batched files a clean build took longer
# with them than without (every file maps the large compiled header), so they pay only where a
# compile of one file at a time is the common case.
option(PELMORA_PRECOMPILE_HEADERS "Precompile the standard library and Qt headers" OFF)
set(PELMORA_PRECOMPILED_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional> <random> <span>
    <string> <string_view> <utility> <variant> <vector>
    <QByteArray> <QCoreApplication> <QDir> <QFile> <QFileInfo> <QHash> <QObject> <QPointer> <QString>
    <QStringList> <QTimer>
    <QColor> <QFont> <QFontMetrics> <QImage> <QPainter> <QPen>
    <QApplication> <QCheckBox> <QComboBox> <QGridLayout> <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit>
    <QListWidget> <QPlainTextEdit> <QProgressBar> <QPushButton> <QTabWidget> <QVBoxLayout> <QWidget>)

# Libraries and test programs compile their files in batches of this many (one file a batch with
# OFF): the headers their files share (the analysis object, Qt, GoogleTest) are read once a batch
# instead of once a file. A batch can hide a file's missing include behind an earlier file of the
# same batch; building with both options OFF checks every include of every file.
option(PELMORA_UNITY_BUILD "Compile the libraries' and test programs' files in batches" ON)
set(PELMORA_UNITY_BATCH_SIZE 8 CACHE STRING "Files in one batch of a library or test program")

# `target` compiles its files in batches; `apart` names files of `folder` that keep their own
# compilation because their file-local names clash with another file's of the same target.
function(pelmora_unity_build target folder apart)
    if(NOT PELMORA_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PELMORA_UNITY_BATCH_SIZE})
    list(TRANSFORM apart PREPEND ${folder}/)
    if(apart)
        set_source_files_properties(${apart} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
endfunction()

# `target` compiles with the precompiled headers: the first target compiles them, the others
# reuse that one's.
function(pelmora_precompiled_headers target)
    if(NOT PELMORA_PRECOMPILE_HEADERS)
        return()
    endif()
    get_property(owner GLOBAL PROPERTY PELMORA_PCH_OWNER)
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    else()
        set_property(GLOBAL PROPERTY PELMORA_PCH_OWNER ${target})
        target_precompile_headers(${target} PRIVATE ${PELMORA_PRECOMPILED_HEADERS})
    endif()
endfunction()

# One library per folder of src/: every .cpp and .h of the folder (not of its sub-folders).
# APART names files kept out of the batches (see pelmora_unity_build).
function(pelmora_library target)
    cmake_parse_arguments(ARG "" "" "DEPS;APART" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
         ${CMAKE_CURRENT_SOURCE_DIR}/*.def)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
    set_property(GLOBAL APPEND PROPERTY PELMORA_LIBRARIES ${target})
    pelmora_precompiled_headers(${target})
    pelmora_unity_build(${target} ${CMAKE_CURRENT_SOURCE_DIR} "${ARG_APART}")
endfunction()

# One test program per folder of tests/: every *_test.cpp of the folder, run by ctest.
# APART names files that keep their own compilation in a batched build: files whose file-local
# helpers share a name with another file's of the same folder.
# SHARDS splits a long program into that many ctest runs of its own; COST orders its shards among
# the others where ctest has measured nothing yet (the costliest start first), by default its shard
# count.
# PROCESSORS: each of its runs takes that many of ctest's parallel slots, and its tests that start
# child processes side by side start no more than that many at once (PELMORA_TEST_PROCESSORS).
# MOUNTS: its tests mount; it runs in a mount namespace of its own, so that no other program sees
# what they mount (tests/support/own_mount_namespace.h).
function(pelmora_test_program target)
    cmake_parse_arguments(ARG "MOUNTS" "SHARDS;COST;PROCESSORS" "DEPS;APART" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE pelmora_test_support ${ARG_DEPS})
    # A program over the analysis windows is wired as the program is.
    foreach(over_windows pelmora_analysis_window pelmora_launcher pelmora_suite)
        if(over_windows IN_LIST ARG_DEPS)
            target_link_libraries(${target} PRIVATE pelmora_test_program_analysis_wiring)
            break()
        endif()
    endforeach()
    if(ARG_MOUNTS)
        target_link_libraries(${target} PRIVATE pelmora_test_mounting_program)
    endif()
    # No test declares a Qt object class of its own.
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    # The test files themselves compile unoptimised in every build: the code under test keeps the
    # build's optimisation, and the tests' own arithmetic rounds the same (they set no instruction
    # set of their own, so nothing is contracted or widened at any level).
    target_compile_options(${target} PRIVATE -O0)
    # In the sanitizer build the code under test keeps every check. The test files keep the address
    # checks and the checks of arithmetic, shifts, bounds and loaded values, but not the per-access
    # checks of null, alignment, dynamic type and pointer overflow, which doubled their compile time
    # (a null or stray access of theirs still stops them through the address checks).
    if(PELMORA_SANITIZE)
        target_compile_options(${target} PRIVATE -fno-sanitize=null,alignment,vptr,pointer-overflow)
    endif()
    pelmora_precompiled_headers(${target})
    pelmora_unity_build(${target} ${CMAKE_CURRENT_SOURCE_DIR} "${ARG_APART}")
    set(environment "QT_QPA_PLATFORM=offscreen")
    set(processors 1)
    if(ARG_PROCESSORS)
        set(processors ${ARG_PROCESSORS})
        list(APPEND environment "PELMORA_TEST_PROCESSORS=${ARG_PROCESSORS}")
    endif()
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600 PROCESSORS
            ${processors})
        return()
    endif()
    # A long program runs as SHARDS processes, each with every SHARDS-th test, so that ctest can run
    # them side by side. Its shards start before the short programs (the longest programs first), so
    # that no long shard is left running alone at the end; a folder that has run its tests before
    # orders them by the times it measured.
    if(NOT ARG_COST)
        set(ARG_COST ${ARG_SHARDS})
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${target}.${shard} COMMAND ${target})
        set_tests_properties(${target}.${shard} PROPERTIES TIMEOUT 600 COST ${ARG_COST} PROCESSORS
            ${processors} ENVIRONMENT
            "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()

# One benchmark program per file of bench/.
function(pelmora_benchmark target source)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    add_executable(${target} ${source})
    target_link_libraries(${target} PRIVATE benchmark::benchmark ${ARG_DEPS})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    pelmora_precompiled_headers(${target})
endfunction()

# The files of src/ that set an instruction set or compiler options of their own (a target
# attribute, a GCC pragma, an unfused-arithmetic region, or the vector-form helper whose AVX2
# template is compiled in the file that uses it), compiled once more each on its own by the
# target pelmora_compile_alone: in a batched build, a file that compiles only with the settings an
# earlier file of its batch left behind fails here. Not part of the default build; scripts/test
# builds it. The list is taken, and each such file checked for a setting it leaves on at its end,
# when the build folder is configured.
function(pelmora_compile_alone_check)
    file(GLOB_RECURSE candidates ${PROJECT_SOURCE_DIR}/src/*.cpp)
    set(alone)
    foreach(file ${candidates})
        file(STRINGS ${file} settings LIMIT_COUNT 1
             REGEX "gnu::target|__attribute__ *\\(\\(target|#pragma GCC|PELMORA_UNFUSED_ARITHMETIC_BEGIN|analysis/run/vector_forms.h")
        if(NOT settings)
            continue()
        endif()
        list(APPEND alone ${file})
        # A setting that the file does not take back at its end would reach the next file of its
        # batch: each push needs its pop, and optimize and target pragmas a push before them.
        file(READ ${file} text)
        foreach(pair "#pragma GCC push_options;#pragma GCC pop_options"
                     "#pragma GCC diagnostic push;#pragma GCC diagnostic pop"
                     "PELMORA_UNFUSED_ARITHMETIC_BEGIN;PELMORA_UNFUSED_ARITHMETIC_END")
            list(GET pair 0 open)
            list(GET pair 1 close)
            string(REGEX MATCHALL "${open}" opened "${text}")
            string(REGEX MATCHALL "${close}" closed "${text}")
            list(LENGTH opened opened)
            list(LENGTH closed closed)
            if(NOT opened EQUAL closed)
                message(SEND_ERROR "${file}: ${opened} of \"${open}\" but ${closed} of \"${close}\"")
            endif()
        endforeach()
        string(FIND "${text}" "#pragma GCC push_options" push)
        string(REGEX MATCH "#pragma GCC (optimize|target)" setting "${text}")
        if(setting)
            string(FIND "${text}" "${setting}" at)
            if(push EQUAL -1 OR at LESS push)
                message(SEND_ERROR "${file}: \"${setting}\" outside #pragma GCC push_options")
            endif()
        endif()
    endforeach()
    if(NOT alone)
        add_custom_target(pelmora_compile_alone)
        return()
    endif()
    get_property(libraries GLOBAL PROPERTY PELMORA_LIBRARIES)
    add_library(pelmora_compile_alone OBJECT EXCLUDE_FROM_ALL ${alone})
    target_link_libraries(pelmora_compile_alone PRIVATE ${libraries})
    set_target_properties(pelmora_compile_alone PROPERTIES AUTOMOC OFF UNITY_BUILD OFF)
endfunction()
