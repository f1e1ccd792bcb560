# Common compile settings for every target of the project.
add_compile_options(-Wall -Wextra)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Unique symbols would make the plug-in impossible to unload, and its static
  # destructor (which writes the cookie files) would then run only at exit.
  add_compile_options(-fno-gnu-unique)
endif()
if(VEK_WERROR)
  add_compile_options(-Werror)
endif()
if(VEK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
