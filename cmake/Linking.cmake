# How the desktop programs are linked, for a lighter start: the loader maps and relocates less.
# Each function and object in its own section, so the linker drops the ones nothing calls (the
# unused halves of the header-only libraries and of the game's own code); the relative
# relocations of the position-independent executable packed into a table a few hundred bytes
# long rather than one entry each.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-Wl,--gc-sections -Wl,-z,pack-relative-relocs)
