# Toolchain for the 32-bit Intel build with clang, as cmake/i386.cmake does it with gcc: the same
# target and SSE floating point, the i386 C++ libraries of g++-multilib. With -DKZR_FUZZ=ON every
# target is built with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage
# hooks, so the fuzz targets in fuzz/ see into the stand-ins, the snapshot library and the plug-in.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(KZR_ARCH_FLAGS "-m32 -msse2 -mfpmath=sse")
if(KZR_FUZZ)
  string(APPEND KZR_ARCH_FLAGS
         " -fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-sanitize-recover=undefined"
         " -fno-sanitize=function"
         " -fno-omit-frame-pointer")
endif()
set(CMAKE_C_FLAGS_INIT "${KZR_ARCH_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${KZR_ARCH_FLAGS}")
set(KZR_LINK_FLAGS "-m32")
if(KZR_FUZZ)
  string(APPEND KZR_LINK_FLAGS " -fsanitize=address,undefined")
endif()
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "${KZR_LINK_FLAGS}")
endforeach()
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
