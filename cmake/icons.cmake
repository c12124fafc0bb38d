# The UI's icons are SVG files of our own (assets/ui/icons/*.svg), rasterised at build time with
# rsvg-convert (Debian's librsvg2-bin, installed by scripts/setup.sh) into
# ${BD_GENERATED_ASSETS}/ui/icons/<name>.png, where "ui/icons/play.png" resolves through the asset
# search roots. Nothing rasterised is committed. An icon is drawn at 128 px a side (the logo at its
# own width and height); the UI scales them to their rectangles.
find_program(BD_RSVG_CONVERT rsvg-convert)
file(GLOB BD_ICON_SVGS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/ui/icons/*.svg)
if(NOT BD_RSVG_CONVERT)
  message(WARNING "rsvg-convert not found (run scripts/setup.sh): the UI is drawn without its icons")
else()
  set(BD_ICON_FILES "")
  foreach(svg ${BD_ICON_SVGS})
    get_filename_component(stem ${svg} NAME_WLE)
    set(out ${BD_GENERATED_ASSETS}/ui/icons/${stem}.png)
    if(stem STREQUAL "logo")
      set(size_args -w 1024 -h 512)
    else()
      set(size_args -w 128 -h 128)
    endif()
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${BD_GENERATED_ASSETS}/ui/icons
      COMMAND ${BD_RSVG_CONVERT} ${size_args} -o ${out} ${svg}
      DEPENDS ${svg}
      COMMENT "Rasterising icon ${stem}"
      VERBATIM)
    list(APPEND BD_ICON_FILES ${out})
  endforeach()
  add_custom_target(bd_icons DEPENDS ${BD_ICON_FILES})
  add_dependencies(bd_app bd_icons)
endif()
