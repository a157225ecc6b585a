# Toolchain for the plug-in's Mach-O build on this machine: clang compiles for the 32-bit Intel
# Mac of 10.7 and later with libc++'s headers, against the stand-ins' framework headers (the
# plug-in alone, into a static archive that a Mac links into the dylib). No Mach-O linker runs
# here, so CMake's own test builds stop at a static library.
set(CMAKE_SYSTEM_NAME Darwin)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET i386-apple-macos10.7)
set(CMAKE_CXX_COMPILER_TARGET i386-apple-macos10.7)
set(CMAKE_OSX_ARCHITECTURES i386)
set(CMAKE_OSX_DEPLOYMENT_TARGET 10.7)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# The C headers here are glibc's: its __nonnull macro takes the name of clang's Darwin keyword,
# and POSIX 2008 is the interface the plug-in may use (it is what 10.7 offers).
set(CMAKE_C_FLAGS_INIT "-U__nonnull -D_POSIX_C_SOURCE=200809L")
set(CMAKE_CXX_FLAGS_INIT "-U__nonnull -D_POSIX_C_SOURCE=200809L")
# CMake's test builds archive with the LLVM archiver (which writes Mach-O archives); the
# plug-in's archive is made with llvm-libtool-darwin (darwin/CMakeLists.txt).
find_program(CMAKE_AR NAMES llvm-ar-14 llvm-ar)
find_program(CMAKE_RANLIB NAMES llvm-ranlib-14 llvm-ranlib)
set(KZR_DARWIN_STANDINS ON)
