# The web build's libraries, under the names the desktop build finds them by. SDL2, SDL2_image,
# SDL2_ttf, FreeType and Box2D are the web copies scripts/web-deps.sh built into
# SIPTOSS_WEB_PREFIX; JSON, fmt, spdlog and CLI11 are the system's headers, used header-only;
# OpenAL is the browser's, through Emscripten. The build is single-threaded.
if(DEFINED ENV{SIPTOSS_WEB_PREFIX})
  set(SIPTOSS_WEB_PREFIX "$ENV{SIPTOSS_WEB_PREFIX}" CACHE PATH "Where scripts/web-deps.sh installed the web libraries" FORCE)
endif()
if(NOT EXISTS "${SIPTOSS_WEB_PREFIX}/lib/cmake/SDL2")
  message(FATAL_ERROR "No web libraries in '${SIPTOSS_WEB_PREFIX}': build them with scripts/web-deps.sh "
                      "and set SIPTOSS_WEB_PREFIX to the folder it prints (scripts/web.sh does both)")
endif()
list(APPEND CMAKE_PREFIX_PATH "${SIPTOSS_WEB_PREFIX}")
list(APPEND CMAKE_FIND_ROOT_PATH "${SIPTOSS_WEB_PREFIX}")

# Only from the prefix: Emscripten's own folder has an SDL2 package that would download its port.
set(web_packages PATHS "${SIPTOSS_WEB_PREFIX}/lib/cmake" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_package(SDL2 REQUIRED CONFIG ${web_packages})
# SDL2_image reads PNG with its own stb_image, though its package file still asks for libpng.
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG ${web_packages})
find_package(SDL2_ttf REQUIRED CONFIG ${web_packages})
find_package(box2d REQUIRED CONFIG ${web_packages})
add_library(SDL2_image::SDL2_image ALIAS SDL2_image::SDL2_image-static)
add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)

# The system's include folder holds the host's C library too, so only these libraries' own
# folders are put on the path, through links in the build folder.
set(web_headers "${CMAKE_BINARY_DIR}/system-headers")
foreach(folder nlohmann fmt spdlog CLI)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup.sh")
  endif()
  file(MAKE_DIRECTORY "${web_headers}")
  file(CREATE_LINK "/usr/include/${folder}" "${web_headers}/${folder}" SYMBOLIC)
endforeach()
function(siptoss_header_library name)
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} INTERFACE "${web_headers}")
  target_compile_definitions(${name} INTERFACE ${ARGN})
endfunction()
siptoss_header_library(nlohmann_json::nlohmann_json)
siptoss_header_library(fmt::fmt FMT_HEADER_ONLY)
siptoss_header_library(spdlog::spdlog SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
siptoss_header_library(CLI11::CLI11)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# The game catches exceptions from the JSON and command-line parsers.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Coroutines come from the compiler's experimental header (backends/web/compat); the compiler
# is Debian's clang 14 for good, so its note that a later one drops them is beside the point.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/backends/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Tools the build runs under node (the sound synthesiser) read their code synchronously.
set(SIPTOSS_NODE_TOOL_OPTIONS -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1)

# The page: index.html, the game's code (siptoss.js, siptoss.wasm) and its data file
# (siptoss.data, loaded by siptoss.data.js): the assets, and the fonts where the desktop finds
# them, cut down to the characters the game shows.
set(SIPTOSS_WEB_SITE "${CMAKE_BINARY_DIR}/site")
function(siptoss_web_page target)
  set(page ${CMAKE_SOURCE_DIR}/backends/web)
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  set(font_files
    dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf dejavu/DejaVuSans-Oblique.ttf dejavu/DejaVuSans-BoldOblique.ttf
    droid/DroidSansFallbackFull.ttf nanum/NanumGothic.ttf nanum/NanumGothicBold.ttf)
  list(TRANSFORM font_files PREPEND "${fonts}/" OUTPUT_VARIABLE font_outputs)
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp
       ${CMAKE_SOURCE_DIR}/assets/data/*.json)
  add_custom_command(OUTPUT ${font_outputs}
                     COMMAND ${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.sh ${fonts} ${texts}
                     DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/subset-fonts.sh ${texts}
                     COMMENT "Cutting the fonts down to the game's characters")

  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/* ${CMAKE_SOURCE_DIR}/assets/data/*)
  set(data "${SIPTOSS_WEB_SITE}/siptoss.data")
  add_custom_command(OUTPUT ${data} ${data}.js
                     COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${data} --js-output=${data}.js
                             --preload ${CMAKE_BINARY_DIR}/assets@/assets ${fonts}@/usr/share/fonts/truetype
                            
                     DEPENDS ${font_outputs} ${assets} siptoss_synth
                     COMMENT "Packing the game's data for the page")
  add_custom_target(siptoss_web_data ALL DEPENDS ${data} ${data}.js
                                                 ${SIPTOSS_WEB_SITE}/index.html)
  add_custom_command(OUTPUT ${SIPTOSS_WEB_SITE}/index.html
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/index.html ${SIPTOSS_WEB_SITE}/index.html
                     DEPENDS ${page}/index.html)
  add_dependencies(siptoss_web_data siptoss_assets)

  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SIPTOSS_WEB_SITE}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sUSE_SDL=0 -lidbfs.js
    "SHELL:--pre-js ${page}/page.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/page.js)
  add_dependencies(${target} siptoss_web_data)
endfunction()
