# The game's two libraries, alike for every system (the top CMakeLists.txt and tools/web/web.cmake
# include this file; STB_INCLUDE_DIR and QUARZEL_WARNINGS are set before).
#
# quarzel_base: the folders that know nothing of the game (math, util, gfx, sound, and platform without
# its backends). Its sources see an include folder of the build tree that holds links to these five
# folders alone, so an include of app/, level/, entities/, weapons/ or frontend/ in them fails to compile.
#
# quarzel_core: the rest of src/ but the backends and the entry points, on top of the base.
#
# Neither gets an SDL include path, and SDL's own include guard is predefined, so an SDL include in them
# compiles to nothing and any use of SDL fails to compile.
set(QUARZEL_BASE_FOLDERS math util gfx sound platform)
set(QUARZEL_BASE_INCLUDE_DIR ${CMAKE_BINARY_DIR}/base_include)
file(MAKE_DIRECTORY ${QUARZEL_BASE_INCLUDE_DIR})
set(QUARZEL_BASE_SOURCES)
foreach(folder ${QUARZEL_BASE_FOLDERS})
  if(NOT IS_SYMLINK ${QUARZEL_BASE_INCLUDE_DIR}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${QUARZEL_BASE_INCLUDE_DIR}/${folder} SYMBOLIC)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  list(APPEND QUARZEL_BASE_SOURCES ${sources})
endforeach()
# The backends of SDL and the browser are built by the programs that use them.
list(FILTER QUARZEL_BASE_SOURCES EXCLUDE REGEX "/src/platform/(sdl|web)/")

add_library(quarzel_base STATIC ${QUARZEL_BASE_SOURCES})
# The base itself includes through the links; what links the base includes through src/ (no program sees
# the same header by two paths).
target_include_directories(quarzel_base PRIVATE ${QUARZEL_BASE_INCLUDE_DIR})
target_include_directories(quarzel_base INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_options(quarzel_base PRIVATE ${QUARZEL_WARNINGS})
target_compile_definitions(quarzel_base PRIVATE SDL_h_)
target_include_directories(quarzel_base SYSTEM PRIVATE ${STB_INCLUDE_DIR})
if(WIN32)
  target_link_libraries(quarzel_base PUBLIC shell32)  # the command line in UTF-16
endif()
# The music's Ogg Vorbis decoder is the single-file stb_vorbis of the same package, compiled once as C; its
# own code is not held to our warnings.
target_sources(quarzel_base PRIVATE ${PROJECT_SOURCE_DIR}/src/sound/stb_vorbis_impl.c)
if(QUARZEL_SANITIZE OR QUARZEL_FUZZ)
  # Reading a broken file's set-up, it shifts negative numbers and turns floats too large into ints before
  # it refuses the file: the undefined-behaviour checks are off for its code, the memory checks stay on.
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/sound/stb_vorbis_impl.c PROPERTIES COMPILE_OPTIONS
                                                                                  "-w;-fno-sanitize=undefined")
else()
  set_source_files_properties(${PROJECT_SOURCE_DIR}/src/sound/stb_vorbis_impl.c PROPERTIES COMPILE_OPTIONS -w)
endif()

file(GLOB_RECURSE QUARZEL_CORE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/*.cpp)
list(REMOVE_ITEM QUARZEL_CORE_SOURCES ${QUARZEL_BASE_SOURCES})
list(FILTER QUARZEL_CORE_SOURCES EXCLUDE REGEX "/src/platform/(sdl|web)/")
list(FILTER QUARZEL_CORE_SOURCES EXCLUDE REGEX "/src/app/main(_web)?\\.cpp$")
add_library(quarzel_core STATIC ${QUARZEL_CORE_SOURCES})
target_include_directories(quarzel_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_compile_options(quarzel_core PRIVATE ${QUARZEL_WARNINGS})
target_compile_definitions(quarzel_core PRIVATE SDL_h_ QUARZEL_VERSION="${PROJECT_VERSION}")
target_include_directories(quarzel_core SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(quarzel_core PUBLIC quarzel_base)

if(QUARZEL_FUZZ)
  # libFuzzer is steered by the edges it sees: the loaders in both libraries must be instrumented too, not
  # only the fuzz targets. Programs that link them without libFuzzer find the hooks in the sanitizers'
  # runtime (fuzz builds are sanitizer builds).
  target_compile_options(quarzel_base PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(quarzel_core PRIVATE -fsanitize=fuzzer-no-link)
endif()
