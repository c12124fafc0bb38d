# Every library comes from Debian's packages; scripts/setup.sh installs them.
find_package(PkgConfig REQUIRED)
find_package(glm REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED stb)
pkg_check_modules(AV REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

# Bullet: module mode (the package's own config files are broken on Debian 12).
find_package(Bullet REQUIRED MODULE)
add_library(bd_bullet INTERFACE)
target_include_directories(bd_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bd_bullet INTERFACE ${BULLET_LIBRARIES})

add_library(bd_stb INTERFACE)
target_include_directories(bd_stb SYSTEM INTERFACE ${STB_INCLUDE_DIRS})
