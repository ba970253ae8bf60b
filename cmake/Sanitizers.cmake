# RZ_SANITIZE is a comma list for -fsanitize= (native builds only).
set(RZ_SANITIZE "" CACHE STRING "sanitizers for the native build, e.g. address,undefined")
if(RZ_SANITIZE AND NOT WIN32)
    add_compile_options(-fsanitize=${RZ_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=${RZ_SANITIZE})
endif()
