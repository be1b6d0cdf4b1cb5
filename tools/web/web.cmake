# The browser build: the game for Emscripten, with the web backend (src/platform/web) instead of SDL's, and
# the content pack packed into the page's data file. Configured by tools/web/build through Emscripten's
# CMake toolchain; the top CMakeLists.txt includes this file and stops there, so none of the desktop's
# programs, tools and tests are part of it.
set(QUARZEL_WEB_PACK "" CACHE PATH "The content pack the page loads (a folder made by the content_pack target)")
if(NOT IS_DIRECTORY "${QUARZEL_WEB_PACK}")
  message(FATAL_ERROR "QUARZEL_WEB_PACK must name the content pack (tools/web/build makes one)")
endif()
get_filename_component(QUARZEL_WEB_PACK "${QUARZEL_WEB_PACK}" ABSOLUTE)

# WebAssembly's vector instructions (every browser since 2023 has them) take a tenth off a frame; they
# change no result: floating point stays as exact as without them.
add_compile_options(-msimd128)
find_path(STB_INCLUDE_DIR stb_image_write.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH
          REQUIRED)

# The base and core libraries as on the desktop (all of src/ but the backends of other systems and the
# entry points).
include(${PROJECT_SOURCE_DIR}/src/libraries.cmake)

set(WEB_DIR ${PROJECT_SOURCE_DIR}/src/platform/web)
file(GLOB QUARZEL_WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
add_executable(quarzel ${PROJECT_SOURCE_DIR}/src/app/main_web.cpp ${QUARZEL_WEB_SOURCES})
set_target_properties(quarzel PROPERTIES SUFFIX ".js")
target_compile_options(quarzel PRIVATE ${QUARZEL_WARNINGS})
target_link_libraries(quarzel PRIVATE quarzel_core)
target_link_options(quarzel PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -lidbfs.js
  "SHELL:--js-library ${WEB_DIR}/library_quarzel.js"
  "SHELL:--pre-js ${WEB_DIR}/pre.js"
  "SHELL:--preload-file ${QUARZEL_WEB_PACK}@/data"
  "SHELL:--exclude-file *.stamp")
set_property(TARGET quarzel APPEND PROPERTY LINK_DEPENDS
             ${WEB_DIR}/library_quarzel.js ${WEB_DIR}/pre.js ${QUARZEL_WEB_PACK}/.stamp)
# The page beside the program.
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/index.html
                   COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/index.html ${CMAKE_CURRENT_BINARY_DIR}/index.html
                   DEPENDS ${WEB_DIR}/index.html)
add_custom_target(web_page ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/index.html)
add_dependencies(quarzel web_page)
