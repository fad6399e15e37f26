# Batched compiles. Each target's sources are compiled in batches of MF_UNITY_BATCH files, one
# translation unit a batch: the standard library, json and GoogleTest headers are parsed, and
# their templates compiled, once a batch rather than once a file, which cuts a clean build (and
# CI) to about a third. -DMF_UNITY=OFF compiles file by file, for the quickest rebuild of one file.
option(MF_UNITY "Compile each target's sources in batches" ON)
set(MF_UNITY_BATCH 16 CACHE STRING "Source files a batch holds")
set(CMAKE_UNITY_BUILD ${MF_UNITY})
set(CMAKE_UNITY_BUILD_BATCH_SIZE ${MF_UNITY_BATCH})
# Files that give an internal name another file of their target also uses (or whose headers
# clash with another's) are compiled on their own. A new such file shows as "redefinition of" a
# name in a batched build (scripts/test and scripts/web then build file by file and say so): add
# it here, or give the name its file's own prefix.
set(MF_OWN_UNIT
  engine/render/DrawList.cpp engine/render/Tessellator.cpp engine/DataFolder.cpp
  engine/SaveWriter.cpp player/RecordCodec.cpp characters/DmgItem.cpp characters/CharacterAnim.cpp
  characters/FxItem.cpp ui/UiArt.cpp ui/EffectArt.cpp ui/GameScene.cpp ui/PopupCollection.cpp
  ui/UI_UnlockLevel.cpp ui/Loader.cpp)
list(TRANSFORM MF_OWN_UNIT PREPEND ${CMAKE_SOURCE_DIR}/)
set_source_files_properties(${MF_OWN_UNIT} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
