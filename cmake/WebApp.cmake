# The browser build's program: the game without the desktop's command line (app/WebMain.cpp is
# its entry point), with the content and the fonts preloaded into its file system. The page
# files under web/ are copied beside it by scripts/web.
set(MF_WEB_SOURCES ${MF_APP_SOURCES})
list(FILTER MF_WEB_SOURCES EXCLUDE REGEX "/app/main\\.cpp$")
add_executable(game ${MF_WEB_SOURCES})
# The program's own files (the harness's, each with its small helpers) are compiled one by one.
set_target_properties(game PROPERTIES UNITY_BUILD OFF)
target_link_libraries(game PRIVATE mf_game mf_backend_null mf_backend_web)
target_compile_definitions(game PRIVATE MF_VERSION="${PROJECT_VERSION}")
set(MF_WEB_FONTS /usr/share/fonts/truetype/dejavu)
foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
  if(NOT EXISTS ${MF_WEB_FONTS}/${font})
    message(FATAL_ERROR "${MF_WEB_FONTS}/${font} is missing: run scripts/setup")
  endif()
endforeach()
target_link_options(game PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sTOTAL_STACK=1048576
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${MF_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${MF_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_target_properties(game PROPERTIES SUFFIX ".js")
