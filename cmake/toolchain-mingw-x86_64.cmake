# Cross build for Windows (x86_64) with Debian's mingw-w64 compilers:
#   cmake --preset win-x86_64             (CMakePresets.json: into build/win-x86_64)
#   cmake --build --preset win-x86_64     (lunacal.exe and what its checks run)
#   ctest --preset win-x86_64             (its checks, on the host and under Wine)
# or all three: cmake --workflow --preset win-x86_64. By hand:
#   cmake -S . -B build/win-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-x86_64.cmake \
#         -DCMAKE_BUILD_TYPE=Release -DLUNACAL_QT=OFF -DBUILD_TESTING=OFF -DLUNACAL_BENCH=OFF
set(LUNACAL_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
