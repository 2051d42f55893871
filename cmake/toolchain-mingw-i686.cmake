# Cross build for Windows (i686) with Debian's mingw-w64 compilers:
#   cmake --preset win-i686             (CMakePresets.json: into build/win-i686)
#   cmake --build --preset win-i686     (lunacal.exe and what its checks run)
#   ctest --preset win-i686             (its checks, on the host)
# or all three: cmake --workflow --preset win-i686. By hand:
#   cmake -S . -B build/win-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake \
#         -DCMAKE_BUILD_TYPE=Release -DLUNACAL_QT=OFF -DBUILD_TESTING=OFF -DLUNACAL_BENCH=OFF
set(LUNACAL_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
