# Warnings on everywhere; the tree builds clean with them.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wno-missing-field-initializers)
if(WIN32)
    # COM and Win32 headers cast function pointers in their own macros.
    add_compile_options(-Wno-cast-function-type)
endif()
