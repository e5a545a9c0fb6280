# Hardening of every program the project builds, as far as the toolchain gives it: a stack
# protector, checked string and memory functions (_FORTIFY_SOURCE), position-independent
# executables (so that the loader can place them at random), and full RELRO: the loader binds
# every symbol at start (-z now) and then makes the relocated tables read-only (-z relro).
# Each flag is tried on the compiler or linker in use first; emscripten's WebAssembly has no
# ELF loader, so it gets neither PIE nor RELRO. A packager's own flags (dpkg-buildflags) come
# through CXXFLAGS and LDFLAGS and are kept.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

# WebAssembly keeps return addresses off the linear memory, so a canary guards nothing there (and
# emscripten's library lacks the guard symbol the protector links against).
check_cxx_compiler_flag(-fstack-protector-strong TRIVEKTA_HAVE_STACK_PROTECTOR)
if(TRIVEKTA_HAVE_STACK_PROTECTOR AND NOT EMSCRIPTEN)
  add_compile_options(-fstack-protector-strong)
endif()

# glibc checks only optimised code (it warns at -O0), and the sanitizers check the same calls
# more closely without it. A level that the packager chose stays; a predefined one is replaced,
# not redefined.
if(NOT TRIVEKTA_SANITIZE AND NOT EMSCRIPTEN AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
endif()

if(NOT EMSCRIPTEN)
  check_pie_supported(OUTPUT_VARIABLE trivekta_pie_message LANGUAGES CXX)
  if(CMAKE_CXX_LINK_PIE_SUPPORTED)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  else()
    message(STATUS "No position-independent executables: ${trivekta_pie_message}")
  endif()
  check_linker_flag(CXX "LINKER:-z,relro,-z,now" TRIVEKTA_HAVE_FULL_RELRO)
  if(TRIVEKTA_HAVE_FULL_RELRO)
    add_link_options("LINKER:-z,relro,-z,now")
  endif()
endif()
