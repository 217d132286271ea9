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
siptoss_header_library(siptoss_fmt FMT_HEADER_ONLY)
siptoss_header_library(spdlog::spdlog_header_only SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
siptoss_header_library(CLI11::CLI11)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_OPTIONS "-lopenal")

# Optimised for size: a phone downloads and compiles the code on every first visit.
add_compile_options(-Os)
add_link_options(-Os)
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
# (siptoss.data, loaded by siptoss.data.js): the assets but the sounds, and the fonts where the
# desktop finds them, cut down to the characters the game shows. The sounds are not downloaded:
# the page makes them after the first frame with the game's own synthesiser, in a worker
# (siptoss-sounds.js, siptoss-sounds.wasm). Beside them: the manifest that makes the page
# installable, its icons (the game's logo, drawn from its SVG), and the offline worker (sw.js);
# index.html and sw.js are stamped last with the build's version (tools/web/stamp-site.mjs).
set(SIPTOSS_WEB_SITE "${CMAKE_BINARY_DIR}/site")
function(siptoss_web_page target)
  set(page ${CMAKE_SOURCE_DIR}/backends/web)
  set(tools ${CMAKE_SOURCE_DIR}/tools/web)
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  set(font_files
    dejavu/DejaVuSans.ttf dejavu/DejaVuSans-Bold.ttf dejavu/DejaVuSans-Oblique.ttf dejavu/DejaVuSans-BoldOblique.ttf
    droid/DroidSansFallbackFull.ttf nanum/NanumGothic.ttf nanum/NanumGothicBold.ttf)
  list(TRANSFORM font_files PREPEND "${fonts}/" OUTPUT_VARIABLE font_outputs)
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*.cpp ${CMAKE_SOURCE_DIR}/game/*.cpp
       ${CMAKE_SOURCE_DIR}/assets/data/*.json)
  add_custom_command(OUTPUT ${font_outputs}
                     COMMAND ${tools}/subset-fonts.sh ${fonts} ${texts}
                     DEPENDS ${tools}/subset-fonts.sh ${texts}
                     COMMENT "Cutting the fonts down to the game's characters")

  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sprites/* ${CMAKE_SOURCE_DIR}/assets/data/*)
  set(data "${SIPTOSS_WEB_SITE}/siptoss.data")
  add_custom_command(OUTPUT ${data} ${data}.js
                     COMMAND ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager ${data} --js-output=${data}.js
                             --preload ${CMAKE_BINARY_DIR}/assets@/assets ${fonts}@/usr/share/fonts/truetype
                             --exclude "${CMAKE_BINARY_DIR}/assets/sounds/*"
                     DEPENDS ${font_outputs} ${assets}
                     COMMENT "Packing the game's data for the page")

  # The sounds the page makes, as the game names them.
  get_directory_property(sound_files DIRECTORY ${CMAKE_SOURCE_DIR}/tools/synth DEFINITION SIPTOSS_SOUND_FILES)
  list(TRANSFORM sound_files PREPEND "\"sounds/" OUTPUT_VARIABLE sound_names)
  list(TRANSFORM sound_names APPEND "\"")
  list(JOIN sound_names ", " sound_names)
  set(made_sounds "${CMAKE_BINARY_DIR}/made-sounds.js")
  file(CONFIGURE OUTPUT ${made_sounds} CONTENT "Module.soundsMadeHere = [${sound_names}];\n")

  add_executable(siptoss_sound_worker ${tools}/SoundWorker.cpp)
  target_link_libraries(siptoss_sound_worker PRIVATE siptoss_synth_core)
  set_target_properties(siptoss_sound_worker PROPERTIES OUTPUT_NAME siptoss-sounds SUFFIX ".js"
                                                        RUNTIME_OUTPUT_DIRECTORY "${SIPTOSS_WEB_SITE}")
  target_link_options(siptoss_sound_worker PRIVATE --no-entry -sENVIRONMENT=worker -sALLOW_MEMORY_GROWTH=1
                      -sFORCE_FILESYSTEM=1 "SHELL:--pre-js ${tools}/sound-worker.js")
  set_property(TARGET siptoss_sound_worker APPEND PROPERTY LINK_DEPENDS ${tools}/sound-worker.js)

  find_program(SIPTOSS_RSVG rsvg-convert REQUIRED)
  set(logo ${CMAKE_SOURCE_DIR}/assets/sprites/ui/logo.svg)
  set(icons)
  # The logo (5:3) across seven eighths of a square on the boot screen's cream.
  foreach(size 192 512)
    math(EXPR w "${size} * 7 / 8")
    math(EXPR h "${w} * 3 / 5")
    math(EXPR left "(${size} - ${w}) / 2")
    math(EXPR top "(${size} - ${h}) / 2")
    set(icon ${SIPTOSS_WEB_SITE}/icon-${size}.png)
    add_custom_command(OUTPUT ${icon}
                       COMMAND ${SIPTOSS_RSVG} -w ${w} -h ${h} --page-width ${size} --page-height ${size}
                               --left ${left} --top ${top} -b "#fff4e0" ${logo} -o ${icon}
                       DEPENDS ${logo}
                       COMMENT "Drawing the page's ${size} px icon" VERBATIM)
    list(APPEND icons ${icon})
  endforeach()
  add_custom_command(OUTPUT ${SIPTOSS_WEB_SITE}/manifest.webmanifest
                     COMMAND ${CMAKE_COMMAND} -E copy_if_different ${page}/manifest.webmanifest ${SIPTOSS_WEB_SITE}/
                     DEPENDS ${page}/manifest.webmanifest)
  add_custom_target(siptoss_web_data ALL DEPENDS ${data} ${data}.js ${icons} ${SIPTOSS_WEB_SITE}/manifest.webmanifest)
  add_dependencies(siptoss_web_data siptoss_assets)

  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${SIPTOSS_WEB_SITE}")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1
    -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2 -sUSE_SDL=0 -lidbfs.js
    "SHELL:--pre-js ${made_sounds}" "SHELL:--pre-js ${page}/page.js")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page}/page.js ${made_sounds})
  add_dependencies(${target} siptoss_web_data)

  # Last, when anything of the page has changed: the version stamped into the page and its
  # offline worker. Quick, so it runs on every build.
  add_custom_target(siptoss_web_stamp ALL
                    COMMAND node ${tools}/stamp-site.mjs ${SIPTOSS_WEB_SITE} ${page}
                    COMMENT "Stamping the page with the build's version")
  add_dependencies(siptoss_web_stamp ${target} siptoss_sound_worker siptoss_web_data)
endfunction()
