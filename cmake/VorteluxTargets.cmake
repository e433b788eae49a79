# Warnings for the project's own code (not for JUCE).
add_library(vortelux_warnings INTERFACE)
target_compile_options(vortelux_warnings INTERFACE -Wall -Wextra -Wshadow -Wno-missing-field-initializers)

# One library per code folder: every .cpp below the folder, headers found from the repository root.
# A folder without sources yet gives an interface library, so that its users link the same name.
function(vortelux_add_folder_library name folder)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${folder}/*.cpp")
    foreach(pattern IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE vortelux_warnings)
    else()
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}")
        target_link_libraries(${name} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()
