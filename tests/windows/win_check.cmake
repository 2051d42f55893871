# win_check (win_check.cpp): the host's reader of the Windows program's PE header and
# resources, and of the screenshots of its window under Wine. A native program, built by
# the native builds with their tests; the cross builds' checks (CMakeLists.txt here, ctest
# --preset win-x86_64) and scripts/test-windows run it from the release build.
add_executable(win_check ${CMAKE_CURRENT_LIST_DIR}/win_check.cpp)
set_target_properties(win_check PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests/windows
  AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
# GCC 12 at -O3 warns of an overlap in "literal" + std::string&& (libstdc++'s insert at the
# front) that cannot happen: GCC bug 105651. Only this warning, only for this program.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(win_check PRIVATE -Wno-restrict)
endif()
