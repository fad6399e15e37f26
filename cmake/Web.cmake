# The browser build (emscripten). Emscripten's sysroot holds its own libc and C++ library, so the
# Debian headers of the third-party libraries are reached through a folder of symlinks made at
# configure time, one per library, never /usr/include as a whole (whose glibc headers would
# shadow emscripten's). fmt is used header-only; spdlog is header-only already and uses that fmt.
set(MF_WEB_DEPS ${CMAKE_BINARY_DIR}/web-deps/include)
file(MAKE_DIRECTORY ${MF_WEB_DEPS})
foreach(link nlohmann fmt spdlog)
  if(NOT EXISTS /usr/include/${link})
    message(FATAL_ERROR "/usr/include/${link} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${link} ${MF_WEB_DEPS}/${link} SYMBOLIC)
endforeach()
if(NOT EXISTS /usr/include/stb/stb_truetype.h)
  message(FATAL_ERROR "/usr/include/stb/stb_truetype.h is missing: run scripts/setup")
endif()
file(CREATE_LINK /usr/include/stb ${MF_WEB_DEPS}/stb SYMBOLIC)

add_library(mf_web_nlohmann INTERFACE)
target_include_directories(mf_web_nlohmann SYSTEM INTERFACE ${MF_WEB_DEPS})
add_library(nlohmann_json::nlohmann_json ALIAS mf_web_nlohmann)
add_library(mf_web_fmt INTERFACE)
target_include_directories(mf_web_fmt SYSTEM INTERFACE ${MF_WEB_DEPS})
target_compile_definitions(mf_web_fmt INTERFACE FMT_HEADER_ONLY=1)
add_library(fmt::fmt ALIAS mf_web_fmt)
add_library(mf_web_spdlog INTERFACE)
target_link_libraries(mf_web_spdlog INTERFACE mf_web_fmt)
add_library(spdlog::spdlog ALIAS mf_web_spdlog)
add_library(mf_web_stb INTERFACE)
target_include_directories(mf_web_stb SYSTEM INTERFACE ${MF_WEB_DEPS})

# The content is preloaded into the program's file system at /assets.
set(MF_ASSETS_AT /assets)

# The game reports bad content and bad saves by exceptions that it catches: WebAssembly's own
# exceptions (Chromium 95, Firefox 100, Safari 15.2 and later), where emscripten's JavaScript ones
# would send every call that may throw through a JavaScript trampoline.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# Each library is built for size unless it sets MF_WEB_FAST (the drawing code, built for speed).
# One -O flag only: emcc given two keeps -Os whatever follows it.
add_compile_options("$<IF:$<BOOL:$<TARGET_PROPERTY:MF_WEB_FAST>>,-O2;-msimd128,-Os>")
add_link_options(-Os)
# Float to integer conversions without range checks around each (the rasteriser makes several
# a row) and byte and short sign extension: every browser with the features above has these.
add_compile_options(-mnontrapping-fptoint -msign-ext)
add_link_options(-mnontrapping-fptoint -msign-ext)
# Two C++20 pieces the toolchain's libc++ 13 keeps elsewhere (coroutines) or lacks (bit_cast).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/backends/web/compat)
# clang 14 names the experimental header it finds through that folder deprecated.
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Coroutines hand over to the next one by a tail call (symmetric transfer), which WebAssembly
# allows with its tail-call feature (Chromium 112 and later, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
