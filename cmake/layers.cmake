# Shared compile settings for our own targets: warnings on, and sanitizers when asked.
add_library(whisker_options INTERFACE)
target_compile_options(whisker_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow
                                                 -Wnon-virtual-dtor -Wold-style-cast)
# g++ 12 reports -Wrestrict and -Wmaybe-uninitialized inside libstdc++'s own string and optional
# code once the optimiser inlines it; both are known false positives of that compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(whisker_options INTERFACE
    $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict -Wno-maybe-uninitialized>)
endif()
if(WHISKER_SANITIZE)
  target_compile_options(whisker_options INTERFACE -fsanitize=address,undefined
                                                   -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(whisker_options INTERFACE -fsanitize=address,undefined)
endif()

# A layer is one static library made of every source below its folders.
function(whisker_layer name)
  set(sources)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A layer whose folders are still empty builds from one blank file, so the link graph holds.
    set(blank ${CMAKE_CURRENT_BINARY_DIR}/${name}_blank.cpp)
    file(WRITE ${blank} "")
    set(sources ${blank})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC whisker_options)
endfunction()
