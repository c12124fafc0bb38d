# The game's sound clips are synthesised at build time by tools/soundgen into
# ${CMAKE_BINARY_DIR}/generated_assets/sounds/ (nothing generated is committed). The app adds that
# folder as an asset search root through BD_GENERATED_ASSETS, so "sounds/hit1.wav" resolves there.
bd_tool(soundgen)

# Every clip soundgen writes (soundgen --list prints the same names).
set(BD_SOUND_CLIPS boost jump hit1 hit2 hit3 homerun destroy2 clear over2 setup pause select new turn bgm)
set(BD_SOUND_FILES "")
foreach(name ${BD_SOUND_CLIPS})
  list(APPEND BD_SOUND_FILES ${BD_GENERATED_ASSETS}/sounds/${name}.wav)
endforeach()

add_custom_command(
  OUTPUT ${BD_SOUND_FILES}
  COMMAND soundgen ${BD_GENERATED_ASSETS}/sounds
  DEPENDS soundgen
  COMMENT "Synthesising the sound clips"
  VERBATIM)
add_custom_target(bd_sounds DEPENDS ${BD_SOUND_FILES})

add_dependencies(bd_app bd_sounds)
# Clips resolve through the asset search roots.
target_link_libraries(engine_audio PUBLIC engine_assets)
