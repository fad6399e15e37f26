# cmake -DROOT=<source dir> -P CheckLayers.cmake: fails when a source file includes a header of
# a folder above its own. Each entry: a folder, then the folders it must not include.
set(rules
    "nrbf|cheats;engine;core;player;services;characters;board;ui;app;backends"
    "engine|cheats;core;player;services;characters;board;ui;app;backends"
    "core|cheats;player;services;characters;board;ui;app;backends"
    "player|cheats;services;characters;board;ui;app;backends"
    "services|cheats;characters;board;ui;app;backends"
    "characters|cheats;board;ui;app;backends"
    "board|cheats;ui;app;backends"
    "ui|cheats;app"
    "cheats|app")
set(bad "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(REMOVE_AT parts 0)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(f IN LISTS files)
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      foreach(above IN LISTS parts)
        if(line MATCHES "\"${above}/")
          file(RELATIVE_PATH rel ${ROOT} ${f})
          string(APPEND bad "  ${rel}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "includes that point up the layers:\n${bad}")
endif()
message(STATUS "layers: every include points down")
