# Course segments are written as ASCII sheets (assets/map_src/<group>.<index>.txt, format in
# tools/segc/sheet.h) and compiled at build time by tools/segc into segment templates under
# ${BD_GENERATED_ASSETS}/map/ (nothing generated is committed), where "map/2.3" resolves through the
# asset search roots. segc also checks every sheet (entry bands, a lane through) and fails the build
# on a bad one.
bd_tool(segc)

file(GLOB BD_SEGMENT_SHEETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/map_src/*.txt)
set(BD_SEGMENT_FILES "")
foreach(sheet ${BD_SEGMENT_SHEETS})
  get_filename_component(stem ${sheet} NAME_WLE)
  set(out ${BD_GENERATED_ASSETS}/map/${stem}.json)
  add_custom_command(
    OUTPUT ${out}
    COMMAND segc ${BD_GENERATED_ASSETS}/map ${sheet}
    DEPENDS segc ${sheet}
    COMMENT "Compiling segment ${stem}"
    VERBATIM)
  list(APPEND BD_SEGMENT_FILES ${out})
endforeach()
add_custom_target(bd_segments DEPENDS ${BD_SEGMENT_FILES})
add_dependencies(bd_app bd_segments)
