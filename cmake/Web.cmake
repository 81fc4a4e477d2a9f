# The browser build's side of the configuration: Emscripten's toolchain, with SDL2 and
# its companions, Box2D and SQLite built for WebAssembly by scripts/web-deps into a
# prefix that CMAKE_PREFIX_PATH (and CMAKE_FIND_ROOT_PATH) names.
#
# SDL2_image decodes PNG and JPEG itself there (stb_image), but its package still asks
# for libpng and libjpeg; nothing of theirs is linked.
foreach(lib PNG::PNG JPEG::JPEG)
  if(NOT TARGET ${lib})
    add_library(${lib} INTERFACE IMPORTED)
  endif()
endforeach()

# The libraries exist only as static ones there; the names the desktop build links are
# made to stand for them.
foreach(lib SDL2 SDL2_image SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# EM_ASM's inline JavaScript names its arguments $0, $1...
add_compile_options(-Wno-dollar-in-identifier-extension)

# C++ exceptions as WebAssembly's own (the JSON and file code catches some); no threads.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# libc++ of this Emscripten has coroutines only under their old experimental name; the
# folder holds a <coroutine> of the standard's shape over the compiler's builtins.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/platform/web/include)

# Where the assets of a desktop build are (scripts/web builds them first); they are
# packed into the page's data file.
set(LD_WEB_ASSETS "" CACHE PATH "The built assets to pack (a desktop build's <build>/assets)")
