# The splash and the rewarded clip are painted and encoded at build time by tools/clipgen into
# ${BD_GENERATED_ASSETS}/video/ (nothing generated is committed), where "video/splash.mp4" resolves
# through the asset search roots.
bd_tool(clipgen LIBS PkgConfig::AV)

set(BD_CLIP_FILES ${BD_GENERATED_ASSETS}/video/splash.mp4 ${BD_GENERATED_ASSETS}/video/reward.mp4)
add_custom_command(
  OUTPUT ${BD_CLIP_FILES}
  COMMAND clipgen ${BD_GENERATED_ASSETS}/video
  DEPENDS clipgen
  COMMENT "Painting and encoding the clips"
  VERBATIM)
add_custom_target(bd_clips DEPENDS ${BD_CLIP_FILES})
add_dependencies(bd_app bd_clips)
