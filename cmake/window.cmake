# The window front end: SDL2 for the window and its input, OpenGL 3.3 core for
# the scene, and Dear ImGui's draw lists and fonts for the UI canvases. It is a
# library of its own so that the runtime and its tests build without a display.
find_package(SDL2 REQUIRED CONFIG)
find_package(OpenGL REQUIRED COMPONENTS OpenGL)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)

# platform/'s glob takes these sources too; they belong here only.
get_target_property(platform_sources platform SOURCES)
list(FILTER platform_sources EXCLUDE REGEX "/platform/window/")
set_property(TARGET platform PROPERTY SOURCES ${platform_sources})

file(GLOB window_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/window/*.cpp)
add_library(busdrive_window STATIC ${window_sources})
target_include_directories(busdrive_window PUBLIC ${CMAKE_SOURCE_DIR})
# Debian's libimgui.a holds the OpenGL 3 back end, whose loader needs libdl.
target_link_libraries(busdrive_window PUBLIC platform SDL2::SDL2 OpenGL::OpenGL
                      PkgConfig::IMGUI ${CMAKE_DL_LIBS})
