# One libFuzzer program per .cpp in fuzz/ (fuzz/csv_fuzz.cpp -> fuzz_csv_fuzz); clang only.
file(GLOB BD_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
foreach(src ${BD_FUZZ_SOURCES})
  get_filename_component(stem ${src} NAME_WE)
  add_executable(fuzz_${stem} ${src})
  target_compile_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${stem} PRIVATE -fsanitize=fuzzer,address,undefined)
  bd_link_game(fuzz_${stem})
endforeach()
